/*
 * Drives the level camera between a start view, a framed close view of the car being built, and
 * following Target. StartSetter turns the camera's pose into an offset from Target, then enters
 * the build view on a retry or schedules Starter, which picks an intro coroutine. GettingReady
 * normally hands over to MoveBack, which returns to the close view and lets FixedUpdate follow
 * again. PositionBool decides who writes the position: FixedUpdate while it is true, tweens after
 * the intro or ZoomOut has cleared it. FrameBuildView fits the close view to the car's size, and
 * moves the live offset too while m_buildView is set.
 */
#include "game/camera/CameraFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;
using engine::Vec3;

GAPCAR_REFLECT(CameraFollower, engine::Behaviour) {
  t.Field("Target", &CameraFollower::Target);
  t.Field("TargetRot", &CameraFollower::TargetRot);
  t.Field("offset", &CameraFollower::offset);
  t.Field("offsetZoomedIN", &CameraFollower::offsetZoomedIN);
  t.Field("PrevOffset", &CameraFollower::PrevOffset);
  t.Field("Damping", &CameraFollower::Damping);
  t.Field("DampingRot", &CameraFollower::DampingRot);
  t.Field("MinLimit", &CameraFollower::MinLimit);
  t.Field("MaxLimit", &CameraFollower::MaxLimit);
  t.Field("PositionBool", &CameraFollower::PositionBool);
  t.Field("PositionFallBool", &CameraFollower::PositionFallBool);
  t.Field("PositionAtPlaceBool", &CameraFollower::PositionAtPlaceBool);
  t.Field("RotateBool", &CameraFollower::RotateBool);
  t.Field("RightSide", &CameraFollower::RightSide);
  t.Field("isOffsetIncreased", &CameraFollower::isOffsetIncreased);
  t.Field("isTestRot", &CameraFollower::isTestRot);
  t.Field("ZoomBool", &CameraFollower::ZoomBool);
  t.Field("TargetTop", &CameraFollower::TargetTop);
  t.Field("StartingAngle", &CameraFollower::StartingAngle);
  t.Field("StartingAngles", &CameraFollower::StartingAngles);
  t.Field("StartingAngleIndex", &CameraFollower::StartingAngleIndex);
  t.Field("StartingCameraParentPos", &CameraFollower::StartingCameraParentPos);
  t.Field("StartingCameraParentRot", &CameraFollower::StartingCameraParentRot);
  t.Field("Difference", &CameraFollower::Difference);
  t.Field("CamRotinit", &CameraFollower::CamRotinit);
  t.Field("CameraTargets", &CameraFollower::CameraTargets);
  t.Field("CameraParent", &CameraFollower::CameraParent);
  t.Field("CameraGrandParent", &CameraFollower::CameraGrandParent);
  t.Field("ZoomedInCameraTarget", &CameraFollower::ZoomedInCameraTarget);
  t.Field("ZoomedOutCameraTarget", &CameraFollower::ZoomedOutCameraTarget);
  t.Field("ParticleConfetti", &CameraFollower::ParticleConfetti);
  t.Field("BuildFrame", &CameraFollower::BuildFrame);
  // Names registered here are looked up as text: "Starter" and "ZoomToggle" are the same strings
  // this class passes to Invoke and CancelInvoke, so a rename has to change both places.
  t.Method("StartGettingReady", &CameraFollower::StartGettingReady);
  t.Method("ZoomToggle", &CameraFollower::ZoomToggle);
  t.Method("ZoomSlide", &CameraFollower::ZoomSlide);
  t.Method("MoveBack", &CameraFollower::MoveBack);
  t.Method("OffsetIncreaser", &CameraFollower::OffsetIncreaser);
  t.Method("OffsetDecreaser", &CameraFollower::OffsetDecreaser);
  t.Method("OffsetDecreaser2", &CameraFollower::OffsetDecreaser2);
  t.Method("OffsetChanger", &CameraFollower::OffsetChanger);
  // The cast picks the overload without arguments; the bare name stands for three functions and
  // would not compile here.
  t.Method("OffsetCalculator", static_cast<void (CameraFollower::*)()>(&CameraFollower::OffsetCalculator));
  t.Method("OffsetZoomOut", &CameraFollower::OffsetZoomOut);
  t.Method("ZoomAnglesSetters", &CameraFollower::ZoomAnglesSetters);
  t.Method("Starter", &CameraFollower::Starter);
}

namespace {

/// The ratio above which a tall phone screen gets the wider field of view.
constexpr float kTallScreenRatio = 1.8f;
constexpr float kTallScreenFieldOfView = 65.0f;
/// Where the close view's rig sits relative to the rig's parent.
constexpr Vec3 kZoomedInLocal{0.366f, 1.416f, -1.659f};

// Blends two rotations linearly and rescales the result. q and -q are the same rotation, so a
// negative dot product flips b to take the shorter way round. Normalising is needed because the
// blend is shorter than a unit: halfway between rotations 90 degrees apart its length is about
// 0.92.
engine::Quat NLerp(engine::Quat a, engine::Quat b, float t) {
  if (engine::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* go = o.Get()) go->SetActive(on);
}

/// Calls a build-saving operation of PrefsManager by name, so the camera works with whichever of them the
/// flow provides.
void CallPrefsManager(const char* method, engine::MethodArg arg = {}) {
  PrefsManager* prefs = PrefsManager::Instance();
  if (!prefs) return;
  const engine::TypeInfo* type = prefs->GetTypeInfo();
  const engine::MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  // A missing operation is logged and skipped, so a misspelled name shows up only as this warning
  // at run time, not as a build error.
  if (!m) {
    spdlog::warn("PrefsManager has no operation {}; the build was not saved or removed", method);
    return;
  }
  m->call(prefs, arg);
}

// The running level's number, or the saved "LevelID" when the scene has no LevelManager.
int LevelIndex() {
  if (LevelManager* lm = LevelManager::Instance()) return lm->LevelID;
  return PlayerPrefs::GetInt("LevelID");
}

}  // namespace

// Prefers the camera registered with CarManager and falls back to the engine's main camera. The
// result is null when neither carries this component, so callers have to check it.
CameraFollower* CameraFollower::Main() {
  CarManager* hub = CarManager::Instance();
  if (hub && hub->MainCam) return hub->MainCam.Get();
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->GetComponent<CameraFollower>() : nullptr;
}

// The index comes from saved preferences and may not match this level's list, so it is clamped:
// with three views, 7 gives the last and -1 the first. An empty list falls back to StartingAngle,
// which may be null.
engine::Transform* CameraFollower::CurrentStartView() const {
  if (StartingAngles.empty()) return StartingAngle.Get();
  const size_t i = size_t(std::clamp(StartingAngleIndex, 0, int(StartingAngles.size()) - 1));
  return StartingAngles[i].Get();
}


void CameraFollower::OnEnable() {
  if (m_removed) return;
  if (engine::FindObjectsOfType<CameraFollower>().size() > 1) {
    // A second rig (a level template over a scene that already has one): the first keeps the camera.
    m_removed = true;
    // The listener and camera go together with this component, so the scene is left with one of
    // each from the rigs. m_removed makes Start return early as well, so the extra rig schedules
    // no intro.
    if (auto* listener = GetComponent<engine::AudioListener>()) engine::Destroy(listener);
    if (auto* cam = GetComponent<engine::Camera>()) engine::Destroy(cam);
    engine::Destroy(this);
    return;
  }
  StartSetter();
}

void CameraFollower::Start() {
  if (m_removed) return;
  StartSetter();
  // Set only after StartSetter, so both the first OnEnable and Start count as the beginning of the
  // level. Later enables skip the intro branch.
  m_levelStarted = true;
}

// Runs from OnEnable and again from Start, so each step must bear repeating. It also runs when the
// component is re-enabled mid-level, where it takes the camera's current pose as the new base for
// offset and the panning limits.
void CameraFollower::StartSetter() {
  engine::Transform* self = transform();
  // The rig is the grandparent when there is one, else the parent. A camera without a parent keeps
  // the CameraTargets it was given.
  if (engine::Transform* p = self->parent()) CameraTargets = p->parent() ? p->parent() : p;
  CarManager* hub = CarManager::Instance();
  if (hub) Target = hub->CameraTarget;
  CamRotinit = self->rotation();

  // The width test avoids dividing by zero. A 1080 by 2400 screen has ratio 2.22 and gets the
  // wider view; 1080 by 1920 gives 1.78 and keeps its own.
  if (engine::Screen::width() > 0 &&
      float(engine::Screen::height()) / float(engine::Screen::width()) > kTallScreenRatio)
    if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = kTallScreenFieldOfView;

  // Once the single view has been added the list is no longer empty, so the second run does not
  // add it twice.
  if (StartingAngles.empty() && StartingAngle) StartingAngles.push_back(StartingAngle);
  StartingAngleIndex = PlayerPrefs::GetInt("StartingAngleIndex");

  StartingCameraParentPos = self->position();
  StartingCameraParentRot = self->eulerAngles();
  // Without a Target the world origin stands in, here and in the other offset calculations, so
  // offset is then simply a world position.
  const Vec3 target = Target ? Target->position() : Vec3{};
  offset = self->position() - target;
  DampingRot = 1;
  if (gameObject()->CompareTag("MainCamera")) PositionBool = true;
  // The panning range shrinks to the current sideways offset; OffsetIncreaser and OffsetDecreaser
  // have no room until MaxLimit is raised above MinLimit.
  MinLimit = MaxLimit = offset.x;
  m_panShift = 0;

  // A trigger that swings the camera disables and re-enables this component mid-drive: that must not replay
  // the intro, whose fresh-attempt branch clears the saved build.
  if (!m_levelStarted) {
    if (PrefsManager::RetryCounter != 0) {
      // With a checkpoint stored, the close view is not prepared here.
      if (!PlayerPrefs::HasKey("CheckPoint")) CloseViewSetUp();
      TablesInPlace();
      m_buildView = true;  // a retry starts in the build view, without the intro
    } else {
      // OnEnable and Start both get here on a fresh level; cancelling first leaves one pending
      // Starter instead of two intros.
      CancelInvoke("Starter");
      Invoke("Starter", 0.04f);
    }
  }
  if (engine::Transform* view = CurrentStartView()) Difference = view->position() - StartingCameraParentPos;
}

// Puts the tables at once where the intro's slide would end: local z 0 and no rotation, with x and
// y kept.
void CameraFollower::TablesInPlace() {
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  for (const engine::Ref<engine::Transform>& t : hub->Tables) {
    engine::Transform* table = t.Get();
    if (!table) continue;
    Vec3 p = table->localPosition();
    table->SetLocalPosition({p.x, p.y, 0});
    table->SetLocalRotation(engine::Quat::Identity());
  }
}

// Chooses how the level opens: the test rotation, a multi-gap level with its tables already in
// place, a fresh attempt that clears the saved build and plays the intro, or a restart (CameraZoom
// is 1) that skips it. GettingReady gets false here, so a stored checkpoint makes it stop before
// it moves anything.
void CameraFollower::Starter() {
  CarManager* hub = CarManager::Instance();
  if (isTestRot) {
    if (engine::Transform* rig = CameraTargets.Get()) rig->SetLocalEulerAngles({rig->localEulerAngles().x, 0, 0});
    StartCoroutine(GettingReady2());
    return;
  }
  if (hub && hub->MultiGapLevel) {
    StartCoroutine(GettingReady(false));
    TablesInPlace();
  } else if (PlayerPrefs::GetInt("CameraZoom") != 1) {
    CallPrefsManager("ActiveThingsChecker");
    CallPrefsManager("BuildPrefsDeleter", true);
    StartCoroutine(GettingReady(false));
  } else {
    // A restart has no intro: the build view is up at once, and what waits for it (a tutorial run again) must
    // not wait for an intro that never plays. With a checkpoint stored, the rearrangement area's intro raises it.
    TablesInPlace();
    if (!PlayerPrefs::HasKey("CheckPoint"))
      if (UIManager* hud = UIManager::Instance()) hud->ScreenTapBool = true;
  }
}

void CameraFollower::ZoomAnglesSetters() {
  engine::Transform* rig = CameraTargets.Get();
  if (!rig) return;
  engine::Transform* parent = rig->parent();
  // A retry calls this from both OnEnable and Start; removing the earlier markers keeps a single
  // pair.
  if (engine::GameObject* old = ZoomedOutCameraTarget.Get()) engine::Destroy(old);
  if (engine::GameObject* old = ZoomedInCameraTarget.Get()) engine::Destroy(old);
  engine::GameObject* out = engine::GameObject::Create("ZoomedOutCameraTargets", gameObject()->scene());
  engine::GameObject* in = engine::GameObject::Create("ZoomedInCameraTarget", gameObject()->scene());
  // Both markers become siblings of the rig, so the local positions set below are in the same
  // space as the rig's own. They must therefore be set after the parenting.
  out->transform()->SetParent(parent, false);
  in->transform()->SetParent(parent, false);
  out->transform()->SetLocalPosition(rig->localPosition());
  in->transform()->SetLocalPosition(kZoomedInLocal);
  ZoomedOutCameraTarget = out;
  ZoomedInCameraTarget = in;
}

void CameraFollower::CloseViewSetUp() {
  ZoomAnglesSetters();
  // Keeps the wider offset so that OffsetDecreaser2 can restore it when the build area is left.
  PrevOffset = offset;
  isOffsetIncreased = true;
  engine::Transform* rig = CameraTargets.Get();
  engine::GameObject* in = ZoomedInCameraTarget.Get();
  if (!rig || !in) return;
  // Where the camera would be with the whole rig moved to the close-view point (same rotation and scale):
  // the camera keeps its place relative to the rig.
  const Vec3 camera = in->transform()->position() + (transform()->position() - rig->position());
  const Vec3 target = Target ? Target->position() : Vec3{};
  // m_designCloseOffset stays as the unframed reference, while FrameBuildView overwrites
  // offsetZoomedIN with the fitted result. Fitting from the reference each time keeps corrections
  // from piling up.
  offsetZoomedIN = m_designCloseOffset = camera - target;
  StartingCameraParentPos = camera;
  StartingCameraParentRot = transform()->eulerAngles();
  // Forces a new fit even if the car's box is unchanged, since the view it was fitted to has just
  // been replaced.
  m_framed = false;
  FrameBuildView();
}

void CameraFollower::StartGettingReady(bool CameraBool) { StartCoroutine(GettingReady(CameraBool)); }

// Plays the intro: fly to the start view, slide the tables in, then return to the close view.
// Without a stored checkpoint it runs whatever CameraBool says; with one, it runs only when
// CameraBool is true.
engine::Routine CameraFollower::GettingReady(bool CameraBool) {
  // The component can be destroyed while the coroutine is suspended; this reference is what later
  // steps test before touching members again.
  engine::Ref<CameraFollower> self(this);
  co_await engine::WaitForSeconds(0.1f);
  if (!PlayerPrefs::HasKey("CheckPoint"))
    CameraBool = true;
  else if (!CameraBool)
    co_return;

  PositionBool = false;
  RotateBool = false;
  // Cleared before CloseViewSetUp, because FrameBuildView would otherwise add its correction to
  // the live offset as well.
  m_buildView = false;
  CloseViewSetUp();
  UIManager* hud = UIManager::Instance();
  if (hud) SetActive(hud->EverythingElse, false);

  if (engine::Transform* view = CurrentStartView()) {
    engine::DOKill(transform());
    // The move ends 0.9 s from here and the turn at 0.8 s, both inside the 1.0 s wait that
    // follows.
    engine::DOMove(transform(), view->position(), 0.4f).SetDelay(0.5f);
    engine::DORotate(transform(), view->eulerAngles(), 0.3f).SetDelay(0.5f).OnComplete([] {
      UIManager* h = UIManager::Instance();
      if (h && !h->ScreenTapBool) h->ScreenTapZoomInButtonEnabler();
    });
  }

  co_await engine::WaitForSeconds(1.0f);
  if (!self) co_return;
  CarManager* hub = CarManager::Instance();
  if (hub && !hub->isHurdleNoSoundLevel && StartingAngleIndex == 0 && LevelIndex() == 0)
    if (SoundsManager* sounds = SoundsManager::Instance())
      if (engine::AudioSource* slide = sounds->Sound(SoundType::TableSliding)) slide->PlayDelayed(0.9f);

  if (StartingAngleIndex == 0 && hub) {
    // Copied because the loop suspends between tables; a change to the hub's list meanwhile would
    // invalidate the iteration.
    std::vector<engine::Ref<engine::Transform>> tables = hub->Tables;
    for (const engine::Ref<engine::Transform>& t : tables) {
      if (engine::Transform* table = t.Get()) {
        engine::DOLocalMoveZ(table, 0, 1.4f).SetDelay(0.5f).SetEase(engine::Ease::InOutBack);
        engine::DOLocalRotate(table, {0, 0, 0}, 1.4f).SetDelay(0.5f).SetEase(engine::Ease::InOutBack);
      }
      // Starts each table one physics step after the previous one, giving a slight ripple.
      co_await engine::WaitForFixedUpdate{};
      if (!self) co_return;
    }
  }

  // Fetched again, since the hub may have gone during the waits.
  hub = CarManager::Instance();
  if (hub && hub->isLongLengthLevel) {
    co_await engine::WaitForSeconds(1.0f);
    if (!self) co_return;
    if (engine::Transform* parent = CameraParent.Get()) {
      engine::DOLocalMove(parent, StartingCameraParentPos, 3.75f).SetEase(engine::Ease::Linear);
      // The turn lasts 3.9 s against 3.75 s for the move, so following is switched on only after
      // both are done.
      engine::DOLocalRotate(parent, StartingCameraParentRot, 3.9f).OnComplete([self] {
        if (UIManager* h = UIManager::Instance()) h->gameObject()->SetActive(true);
        if (self) self->PositionBool = true;
      });
    }
  } else {
    // A table's slide takes 0.5 s of delay plus 1.4 s, so even the last one has settled before the
    // camera returns.
    co_await engine::WaitForSeconds(2.0f);
    if (!self) co_return;
    hud = UIManager::Instance();
    // A set ScreenTapBool means the build view has already been raised, as MoveBack does at its
    // end, so the flag is consumed instead of moving back a second time.
    if (hud && hud->ScreenTapBool)
      hud->ScreenTapBool = false;
    else
      MoveBack(1);
  }
}

// The intro for isTestRot: hides the whole HUD, slides the tables in, shows the HUD again and then
// swings the rig to a yaw of -180. The rig's pitch is read before the first wait so the final turn
// keeps it.
engine::Routine CameraFollower::GettingReady2() {
  engine::Ref<CameraFollower> self(this);
  UIManager* hud = UIManager::Instance();
  if (hud) hud->gameObject()->SetActive(false);
  PositionBool = false;
  const Vec3 remembered = CameraTargets ? CameraTargets->localEulerAngles() : Vec3{};
  co_await engine::WaitForSeconds(0.1f);
  if (!self) co_return;
  if (SoundsManager* sounds = SoundsManager::Instance())
    if (engine::AudioSource* slide = sounds->Sound(SoundType::TableSliding)) slide->PlayDelayed(0.4f);
  if (CarManager* hub = CarManager::Instance()) {
    std::vector<engine::Ref<engine::Transform>> tables = hub->Tables;
    for (const engine::Ref<engine::Transform>& t : tables) {
      if (engine::Transform* table = t.Get()) {
        engine::DOLocalMove(table, {0, 0, 0}, 1.4f).SetEase(engine::Ease::InOutBack);
        engine::DOLocalRotate(table, {0, 0, 0}, 1.4f).SetEase(engine::Ease::InOutBack);
      }
      co_await engine::WaitForFixedUpdate{};
      if (!self) co_return;
    }
  }
  co_await engine::WaitForSeconds(2.0f);
  if (!self) co_return;
  hud = UIManager::Instance();
  if (hud) hud->gameObject()->SetActive(true);
  if (engine::Transform* rig = CameraTargets.Get()) engine::DOLocalRotate(rig, {remembered.x, -180, 0}, 0.75f);
}

void CameraFollower::FixedUpdate() {
  if (CarManager* hub = CarManager::Instance(); hub && hub->MoveBool) m_buildView = false;
  // Runs before the position is written, so a changed offset takes effect in the same step.
  FrameBuildView();
  engine::Transform* self = transform();
  const float dt = engine::Time::fixedDeltaTime();
  const Vec3 target = Target ? Target->position() : Vec3{};
  if (PositionBool) {
    if (RightSide) {
      // In this mode offset.y is a world height, not a distance from Target, so the camera stays
      // level while the car rises or drops. There is no smoothing.
      self->SetPosition({target.x + offset.x, offset.y, target.z + offset.z});
    } else {
      // The share of the remaining distance covered in one step: Damping 5 with a 0.02 s step
      // gives 0.1. Clamping to 1 prevents overshooting at large Damping.
      const float t = Clamp01(Damping * dt);
      self->SetPosition(engine::Lerp(self->position(), target + offset, t));
    }
  } else {
    if (PositionFallBool) {
      // The point above the car is taken once, on the first falling step, so the camera does not
      // chase the car down.
      if (!m_fallTopSet) {
        m_fallTopSet = true;
        TargetTop = target + Vec3{0.1f, 2, 0};
      }
      DampingRot = 2;
      self->SetPosition(engine::Lerp(self->position(), TargetTop, Clamp01(2 * dt)));
    }
    PositionAtPlaceBool = false;
  }
  if (RotateBool && TargetRot) {
    const Vec3 look = TargetRot->position() - self->position();
    // A target practically at the camera's own position gives no direction to look in, so the
    // rotation is left as it is.
    if (look.SqrLength() > 1e-8f) {
      const engine::Quat want = engine::Quat::LookRotation(look, Vec3::Up());
      self->SetRotation(NLerp(self->rotation(), want, Clamp01(DampingRot * dt)));
    }
  }
}

namespace {

/// The car's drawn box, relative to `origin`; false when nothing of it is drawn.
bool CarBox(const CarManager& hub, Vec3 origin, Vec3& mn, Vec3& mx) {
  bool any = false;
  for (engine::MeshRenderer* r : hub.gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
    // Hidden parts would enlarge the box and push the camera back for something the player cannot
    // see.
    if (!r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
    const engine::Bounds b = r->bounds();
    const Vec3 lo = b.min() - origin, hi = b.max() - origin;
    // The caller passes mn and mx uninitialised, so the first drawn part has to seed them.
    if (!any) {
      mn = lo;
      mx = hi;
    }
    mn = {std::min(mn.x, lo.x), std::min(mn.y, lo.y), std::min(mn.z, lo.z)};
    mx = {std::max(mx.x, hi.x), std::max(mx.y, hi.y), std::max(mx.z, hi.z)};
    any = true;
  }
  return any;
}

/// The range of a sideways shift that keeps every point's projection p / z within [a, b] (the view's tangent
/// scale folded in): p − b·z ≤ shift ≤ p − a·z.
struct Range {
  // Starts practically unlimited and narrows with each point; lo above hi means no shift suits
  // them all. With p 1, z 4 and limits -0.5 to 0.5, the shift may be from -1 to 3, and mid gives
  // 1, which centres the point.
  float lo = -1e9f, hi = 1e9f;
  void Take(float p, float z, float a, float b) {
    lo = std::max(lo, p - b * z);
    hi = std::min(hi, p - a * z);
  }
  bool ok() const { return lo <= hi; }
  float mid() const { return 0.5f * (lo + hi); }
};

}  // namespace

// Finds the close view that shows the whole car inside BuildFrame: the smallest step back that
// works, then the middle of the allowed sideways and vertical shifts. A BuildFrame without size
// switches the fitting off.
void CameraFollower::FrameBuildView() {
  if (BuildFrame.width <= 0 || BuildFrame.height <= 0 || !Target) return;
  CarManager* hub = CarManager::Instance();
  const engine::Camera* cam = GetComponent<engine::Camera>();
  // Only while the car stands for building; a part in the player's hand is not framed mid-drag.
  if (!hub || !cam || hub->MoveBool || hub->inHand) return;
  const Vec3 target = Target->position();
  Vec3 mn, mx;
  if (!CarBox(*hub, target, mn, mx)) return;
  constexpr float kMoved = 0.01f;
  // The box is measured relative to Target, so a car that moves together with it causes no new
  // fit; only a change of at least 0.01 in a corner does.
  if (m_framed && engine::Distance(mn, m_framedMin) < kMoved && engine::Distance(mx, m_framedMax) < kMoved) return;
  // Recorded before fitting, so a car that fits at no permitted distance is not tried again every
  // step, only once its box changes.
  m_framed = true;
  m_framedMin = mn;
  m_framedMax = mx;

  // In the close view's own axes, from the rig's close view: the camera moves back by d along its view axis,
  // and by s and v sideways and up; every corner of the box must land inside the frame.
  const engine::Quat rot = engine::Quat::Euler(StartingCameraParentRot);
  const Vec3 right = rot * Vec3::Right(), up = rot * Vec3::Up(), fwd = rot * Vec3::Forward();
  const float ty = std::tan(cam->fieldOfView * 0.5f * engine::kDeg2Rad), tx = ty * cam->aspect();
  // BuildFrame is in fractions of the screen; this maps them to slopes from the view axis. 0
  // becomes -tx at the left edge, 0.5 becomes 0 and 1 becomes tx.
  const float ax = (2 * BuildFrame.x - 1) * tx, bx = (2 * BuildFrame.xMax() - 1) * tx;
  const float ay = (2 * BuildFrame.y - 1) * ty, by = (2 * BuildFrame.yMax() - 1) * ty;
  Vec3 corners[8];
  // The three low bits of i select the corner: 5 takes the largest x, the smallest y and the
  // largest z. Subtracting the design offset makes the corners relative to the camera.
  for (int i = 0; i < 8; ++i)
    corners[i] = Vec3{i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z} - m_designCloseOffset;
  const float nearest = cam->nearClipPlane * 2;
  auto fits = [&](float d, Range& h, Range& v) {
    h = Range{};
    v = Range{};
    for (const Vec3& c : corners) {
      const float z = engine::Dot(c, fwd) + d;
      // Points at or behind the camera would make the projection meaningless, so every corner must
      // be at least twice the near plane away.
      if (z < nearest) return false;
      h.Take(engine::Dot(c, right), z, ax, bx);
      v.Take(engine::Dot(c, up), z, ay, by);
    }
    return h.ok() && v.ok();
  };
  // The rig's close view when the car fits there; else the nearest view that shows it whole.
  constexpr float kFarthest = 40;
  Range h, v;
  float lo = 0, hi = 0;
  if (!fits(0, h, v)) {
    if (!fits(kFarthest, h, v)) return;
    hi = kFarthest;
    // Halves the interval, keeping hi at a distance that fits and lo at one that does not. Thirty
    // rounds reduce 40 units to far less than a visible step.
    for (int i = 0; i < 30; ++i) {
      const float d = 0.5f * (lo + hi);
      (fits(d, h, v) ? hi : lo) = d;
    }
    // The last distance probed may have been one that failed, leaving h and v for the wrong
    // distance; this refills them for hi.
    fits(hi, h, v);
  }
  const Vec3 framed = m_designCloseOffset - fwd * hi + right * h.mid() + up * v.mid();
  const Vec3 moved = framed - offsetZoomedIN;
  offsetZoomedIN = framed;
  StartingCameraParentPos = target + framed;
  if (engine::Transform* view = CurrentStartView()) Difference = view->position() - StartingCameraParentPos;
  // The live offset gets only the change since the previous fit, so panning done by the player
  // survives. The panning limits shift by the same x, or the next pan would snap the camera back.
  if (m_buildView) {
    offset += moved;
    m_panShift += moved.x;
  }
}

void CameraFollower::SetZoomButtonInteractable(bool on) {
  if (UIManager* hud = UIManager::Instance())
    if (engine::Button* b = hud->ZoomButton.Get()) b->SetInteractable(on);
}

// Zooming out schedules this same method 2 s later to zoom back in. A call before that cancels the
// pending one, which would otherwise zoom out again.
void CameraFollower::ZoomToggle() {
  if (ZoomBool) {
    CancelInvoke("ZoomToggle");
    ZoomBool = false;
    ZoomIn();
  } else {
    ZoomBool = true;
    ZoomOut();
    Invoke("ZoomToggle", 2.0f);
  }
}

void CameraFollower::ZoomOut() {
  UIManager* hud = UIManager::Instance();
  SetZoomButtonInteractable(false);
  if (hud) SetActive(hud->ExceptZoom, false);
  PositionBool = false;
  m_buildView = false;
  // The pose to come back to, taken before the tween starts; ZoomIn returns here.
  StartingCameraParentPos = transform()->position();
  StartingCameraParentRot = transform()->eulerAngles();
  engine::Transform* view = CurrentStartView();
  if (!view) return;
  engine::DOKill(transform());
  engine::DORotate(transform(), view->eulerAngles(), 0.5f);
  engine::Ref<CameraFollower> self(this);
  engine::DOMove(transform(), view->position(), 0.5f).SetEase(engine::Ease::OutBack).OnComplete([self] {
    if (self) self->SetZoomButtonInteractable(true);
  });
}

void CameraFollower::ZoomIn() {
  UIManager* hud = UIManager::Instance();
  if (hud)
    if (engine::Button* tap = hud->ScreenTapZoomIn.Get()) tap->gameObject()->SetActive(false);
  engine::DOKill(transform());
  engine::DOMove(transform(), StartingCameraParentPos, 0.5f).SetEase(engine::Ease::OutBack);
  engine::Ref<CameraFollower> self(this);
  engine::DORotate(transform(), StartingCameraParentRot, 0.5f).OnComplete([self] {
    if (!self) return;
    if (UIManager* h = UIManager::Instance()) SetActive(h->ExceptZoom, true);
    // Following resumes only at the end, since FixedUpdate would otherwise overwrite the tween's
    // position.
    self->PositionBool = true;
    self->m_buildView = true;
    self->SetZoomButtonInteractable(true);
  });
}

// Ends the start view and gives control back to the player. Only a camera within 0.1 of the start
// view is flown back and given the close offset; anywhere else the finishing step runs at once and
// offset stays.
void CameraFollower::MoveBack(float speed) {
  UIManager* hud = UIManager::Instance();
  if (hud)
    if (GoButtonHolder* go = hud->goButtonHolder.Get()) go->ReArrangementAreaBool = false;
  SetZoomButtonInteractable(false);
  ZoomBool = false;
  // speed divides the durations, so zero or less is replaced by 1. A speed of 2 halves the move
  // from 0.35 s to 0.175 s.
  if (speed <= 0) speed = 1;

  engine::Ref<CameraFollower> self(this);
  auto finish = [self](bool takeOffset) {
    if (!self) return;
    UIManager* h = UIManager::Instance();
    if (h) h->ScreenTapBool = true;
    self->SetZoomButtonInteractable(true);
    if (h) {
      SetActive(h->EverythingElse, true);
      SetActive(h->ExceptZoom, true);
    }
    if (takeOffset) {
      // The panning range stays around the view followed (the framed close view may sit aside).
      self->m_panShift += self->offsetZoomedIN.x - self->offset.x;
      // Must follow the m_panShift line, which needs the old offset.
      self->offset = self->offsetZoomedIN;
    }
    self->PositionBool = true;
    self->m_buildView = true;
    if (h)
      if (engine::Button* tap = h->ScreenTapZoomIn.Get()) tap->gameObject()->SetActive(false);
  };

  engine::Transform* view = CurrentStartView();
  if (view && engine::Distance(transform()->position(), view->position()) < 0.1f) {
    engine::DOKill(transform());
    engine::DOMove(transform(), StartingCameraParentPos, 0.35f / speed);
    engine::DORotate(transform(), StartingCameraParentRot, 0.25f / speed).OnComplete([finish] { finish(true); });
  } else {
    finish(false);
  }
}

// Slider value 0 is the close view and 1 the start view, with a straight line between. offset is
// updated too, so that following holds the chosen place.
void CameraFollower::ZoomSlide() {
  UIManager* hud = UIManager::Instance();
  engine::Slider* slider = hud ? hud->ZoomSlider.Get() : nullptr;
  if (!slider) return;
  const Vec3 p = StartingCameraParentPos + Difference * slider->value();
  transform()->SetPosition(p);
  offset = p - (Target ? Target->position() : Vec3{});
}

void CameraFollower::OffsetIncreaser() {
  // With limits -1 and 2 and a pan shift of 0.5, x stays between -0.5 and 2.5. The max keeps the
  // upper bound from falling below the lower, which std::clamp does not allow.
  offset.x = std::clamp(offset.x + engine::Time::fixedDeltaTime(), MinLimit + m_panShift,
                        std::max(MinLimit, MaxLimit) + m_panShift);
}

void CameraFollower::OffsetDecreaser() {
  offset.x = std::clamp(offset.x - engine::Time::fixedDeltaTime(), MinLimit + m_panShift,
                        std::max(MinLimit, MaxLimit) + m_panShift);
}

void CameraFollower::OffsetDecreaser2() {
  if (CarManager* hub = CarManager::Instance()) hub->OutsideRearrangementArea = true;
  m_buildView = false;
  // Only CloseViewSetUp sets this flag, together with PrevOffset; without it there is no wider
  // offset to go back to.
  if (!isOffsetIncreased) return;
  engine::Transform* rig = CameraTargets.Get();
  engine::GameObject* out = ZoomedOutCameraTarget.Get();
  if (!rig || !out) return;
  engine::Ref<CameraFollower> self(this);
  engine::DOMove(rig, out->transform()->position(), 0.15f).OnComplete([self] {
    if (self) self->offset = self->PrevOffset;
  });
}

void CameraFollower::OffsetChanger(int /*Count*/) {
  RightSide = true;
  m_buildView = false;
  const Vec3 cam = transform()->position();
  const Vec3 target = Target ? Target->position() : Vec3{};
  // Stored in the form the RightSide branch of FixedUpdate reads: x and z relative to Target, y as
  // a world height.
  offset = {cam.x - target.x, cam.y, cam.z - target.z};
  PositionBool = false;
}

void CameraFollower::OffsetCalculator() {
  // Takes the camera's present place as the offset, so following continues from there without a
  // jump.
  offset = transform()->position() - (Target ? Target->position() : Vec3{});
}

void CameraFollower::OffsetCalculator(Vec3 Deduction) {
  offset = Deduction + transform()->position() - (Target ? Target->position() : Vec3{});
  offset.y = transform()->position().y;
  PositionBool = true;
}

void CameraFollower::OffsetCalculator(engine::Transform* T) {
  if (!T) return;
  offset = T->position() - (Target ? Target->position() : Vec3{});
}

void CameraFollower::OffsetZoomOut() { offset.z += 1; }
