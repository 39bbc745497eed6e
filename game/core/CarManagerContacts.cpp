// The car hub's side of the course: trigger and contact handlers, checkpoints and their limit increases, the
// fall, the finish sequence, the rearrangement stop and the tilt button.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/drive/FlowCalls.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"
#include "game/world/CheckPointFlag.h"
#include "game/world/FinishTarget.h"
#include "game/world/StacksParent.h"

using engine::PlayerPrefs;
using engine::Ref;
using engine::Vec3;

namespace {

// A missing sound manager or a sound without a source is passed over silently, so callers need no
// check of their own.
void PlaySound(SoundType t) {
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(t)) a->Play();
}

void StopSound(SoundType t) {
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(t)) a->Stop();
}

/// The course's layers and the trains' layer number.
struct Layers {
  int tyre, platform, unlit, finishLine;
  static constexpr int kTrain = 22;
  static const Layers& Get() {
    // The names are looked up on the first call only. The contact handlers run on every physics
    // step and reuse the stored numbers.
    static const Layers l{engine::LayerMask::NameToLayer("Tyre"), engine::LayerMask::NameToLayer("Platform"),
                          engine::LayerMask::NameToLayer("Unlit"), engine::LayerMask::NameToLayer("FinishLine")};
    return l;
  }
};

// Null without a HUD or a task bar, and each caller has its own fallback for that.
Taskbar* Bar() {
  UIManager* hud = UIManager::Instance();
  return hud ? hud->Taskbar.Get() : nullptr;
}

TyrePopUp* PopUp() {
  UIManager* hud = UIManager::Instance();
  return hud ? hud->TyrePopUpObj.Get() : nullptr;
}

void SetActive(const Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* go = o.Get()) go->SetActive(on);
}

// Call this after the limits have changed, since raising a limit does not update the build buttons
// by itself.
void RefreshBuildButtons() {
  if (UIManager* hud = UIManager::Instance()) {
    hud->ButtonOnLimitEnabler(UIManager::limitType::Platform);
    hud->ButtonOnLimitEnabler(UIManager::limitType::Tyre);
    hud->ButtonOnLimitEnabler(UIManager::limitType::Weight);
  }
}

}  // namespace

// ---- Triggers

void CarManager::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* o = other->gameObject();
  const Layers& L = Layers::Get();
  // The finish is recognised by layer and stands apart from the tag chain below, so one collider
  // can count as the finish and also match a tag.
  if (o->layer() == L.finishLine) StartCoroutine(Finish());

  if (o->CompareTag("CheckPoint")) {
    OnCheckPointTriggered();
    CheckPointTriggeredObj = o;
    // Dropping the tag makes the checkpoint count once, even when several colliders of the car
    // pass through it or the car rolls back.
    o->SetTag("Untagged");
    Invoke("IncreaseCheckPointsLimit2", 1.0f);
    Invoke("PrefSetter", 0.2f);
    // Re-arms StopCarOneTime for this checkpoint. Together with CheckPointTriggeredObj it also
    // lets RollingIntoRearrangement hold until the stop is made.
    IsCarExitFromRearrangement = false;
  } else if (o->CompareTag("FloorCheck")) {
    // A car in the player's hand may touch the floor trigger without failing the level.
    if (!FallingDown && !inHand) {
      FallingDown = true;
      Falling();
      if (UIManager* hud = UIManager::Instance()) hud->Invoke("LevelFailPanelEnabler", 1.5f);
    }
  } else if (o->CompareTag("Water")) {
    if (CameraFollower* cam = MainCam.Get()) {
      cam->Damping = 0.02f;
      cam->DampingRot = 0.2f;
    }
    if (engine::GameObject* ripple = RippleEffect.Get()) {
      const Vec3 closest = other->ClosestPoint(transform()->position());
      // The ripple appears at the water's closest point to the car along x, at a fixed height, and
      // keeps its own z.
      ripple->transform()->SetPosition({closest.x, -0.02f, ripple->transform()->position().z});
      ripple->SetActive(true);
    }
  }
}

// Catches a car that was already inside the floor trigger while in hand, for which no new enter
// event comes. Falling sets FallingDown, so the next steps do nothing.
void CarManager::OnTriggerStay(engine::Collider* other) {
  if (other && other->gameObject()->CompareTag("FloorCheck") && !FallingDown && !inHand) Falling();
}

// ---- Contacts

void CarManager::OnCollisionEnter(const engine::Collision& c) {
  if (IsSlope(c.gameObject)) SlopeBool = true;
}

void CarManager::OnCollisionStay(const engine::Collision& c) {
  const Layers& L = Layers::Get();
  const engine::GameObject* o = c.gameObject;
  if (!o) return;
  // The first contact decides which part of the car counts as touching. Without contacts the layer
  // stays -1 and no own part is assumed.
  const engine::Collider* own = c.contactCount() > 0 ? c.contacts[0].thisCollider : nullptr;
  const int ownLayer = own ? own->gameObject()->layer() : -1;
  const bool otherIsCar = o->layer() == L.tyre || o->layer() == L.platform;
  if (ownLayer == L.tyre) {
    if (otherIsCar) {
      // Re-armed: the flag drops only after a second without ground contact.
      CancelInvoke("TyreTouchingGroundDisabler");
      Invoke("TyreTouchingGroundDisabler", 1.0f);
    } else {
      // Ground contact cancels a pending drop of the flag, so short hops under a second leave
      // TyreTouchingGround set.
      CancelInvoke("TyreTouchingGroundDisabler");
      TyreTouchingGround = true;
    }
  }
  if (o->layer() == L.unlit && ownLayer == L.platform) PlatformTouchingGround = true;
  // Set again on every step of contact, so leaving one slope piece while still resting on another
  // clears the flag only until the next step.
  if (IsSlope(o)) SlopeBool = true;
  // The push repeats on each physics step for as long as the train touches the car. hitByTrain is
  // set first because the driving constraints depend on it: after a train none are left.
  if (c.collider && c.collider->gameObject()->layer() == Layers::kTrain && c.contactCount() > 0) {
    hitByTrain = true;
    RigidbodyConstraintDisabler();
    if (engine::Rigidbody* body = Body()) body->AddRelativeForce(c.contacts[0].normal * 1500.0f);
  }
}

void CarManager::OnCollisionExit(const engine::Collision& c) {
  const Layers& L = Layers::Get();
  const engine::GameObject* o = c.gameObject;
  if (!o) return;
  // Parting from another part of the car says nothing about the ground. Parting from anything else
  // starts the one-second countdown, which OnCollisionStay cancels if a tyre lands again in time.
  if (o->layer() != L.tyre && o->layer() != L.platform) {
    CancelInvoke("TyreTouchingGroundDisabler");
    Invoke("TyreTouchingGroundDisabler", 1.0f);
  }
  if (IsSlope(o)) SlopeBool = false;
}

void CarManager::TyreTouchingGroundDisabler() { TyreTouchingGround = false; }

// ---- Checkpoints

void CarManager::OnCheckPointTriggered() {
  PlayerPrefs::SetInt("levelFailCount", 1);
  UIManager* hud = UIManager::Instance();
  if (hud) hud->ScreenTapBool = false;
  if (InventoryUIManager* inventory = InventoryUIManager::Instance())
    if (engine::AudioSource* a = inventory->checkPointSound.Get()) a->Play();
  Taskbar* bar = Bar();
  if (bar) bar->TaskComplete();
  CameraFollower* cam = MainCam.Get();
  // Read before the index is overwritten below, because the flag to raise belongs to the
  // checkpoint just reached, not to the next one.
  const int i = cam ? cam->StartingAngleIndex : 0;
  if (i >= 0 && size_t(i) < Flags.size())
    if (CheckPointFlag* flag = Flags[size_t(i)].Get()) {
      flag->gameObject()->SetActive(true);
      flag->FlagRotator();
    }
  // The task bar's count wins. Without a bar the old index moves on by one, so index 0 becomes 1.
  const int passed = bar ? bar->TaskCompleteCount : i + 1;
  if (cam) cam->StartingAngleIndex = passed;
  PlayerPrefs::SetInt("StartingAngleIndex", passed);
}

void CarManager::PrefSetter() {
  engine::GameObject* cp = CheckPointTriggeredObj.Get();
  // A trigger that is gone or already hidden is left alone, so a repeated call stores nothing.
  if (!cp || !cp->activeSelf()) return;
  for (size_t i = 0; i < CheckPointsObj.size(); ++i)
    if (CheckPointsObj[i].Get() == cp) {
      // The stored value is the zero-based place in CheckPointsObj. An object not in that list is
      // hidden without storing an index.
      PlayerPrefs::SetInt("CheckPoint", int(i));
      break;
    }
  cp->SetActive(false);
}

// Gives the delayed call by name a function without arguments.
void CarManager::IncreaseCheckPointsLimit2() { IncreasingLimitsOnCheckPoint(false); }

void CarManager::IncreasingLimitsOnCheckPoint(bool /*calledOnStart*/) {
  Taskbar* bar = Bar();
  // The count is one ahead of the list index: with 2 tasks complete k is 1, the second entry.
  // Without a bar k is -1 and no limit rises.
  const int k = (bar ? bar->TaskCompleteCount : 0) - 1;
  auto within = [k](const std::vector<int32_t>& list) { return !list.empty() && k >= 0 && size_t(k) < list.size(); };
  if (within(CheckPointTyres)) {
    TyreLimit += CheckPointTyres[size_t(k)];
    if (size_t(k) < CheckpointTyreStyles.size())
      if (TyrePopUp* popup = PopUp()) popup->CheckPointHandler(CheckpointTyreStyles[size_t(k)]);
  }
  if (within(CheckPointPlatforms)) PlatformLimit += CheckPointPlatforms[size_t(k)];
  if (within(CheckPointWeights)) WeightLimit += CheckPointWeights[size_t(k)];
  // A value already stored is kept, so a later checkpoint raises the limits in memory but does not
  // overwrite these keys.
  if (!PlayerPrefs::HasKey("TyreLimit")) PlayerPrefs::SetInt("TyreLimit", TyreLimit);
  if (!PlayerPrefs::HasKey("PlatformLimit")) PlayerPrefs::SetInt("PlatformLimit", PlatformLimit);
  if (!PlayerPrefs::HasKey("WeightLimit")) PlayerPrefs::SetInt("WeightLimit", WeightLimit);
  AllLimitsChecker();
  RefreshBuildButtons();
}

void CarManager::CheckPointHandler(int index) {
  const int m = index + 1;
  // Raises a limit step by step, but only while it is below the total due at this checkpoint. With
  // base 2, increases {1, 2} and index 1 the total is 5: a limit of 2 goes to 3, then 5, while one
  // already at 5 stays. The result tells whether the list has an entry for idx, not whether the
  // limit moved, so the tyre style reaches the pop-up either way.
  auto raise = [m](int32_t& limit, int32_t base, const std::vector<int32_t>& L, int idx) {
    if (idx >= int(L.size())) return false;
    int32_t target = base;
    for (int j = 0; j < std::min(m, int(L.size())); ++j) target += L[size_t(j)];
    if (limit < target) limit += L[size_t(idx)];
    return true;
  };
  for (int idx = 0; idx < m; ++idx) {
    if (raise(TyreLimit, fixedStartTyreLimit, CheckPointTyres, idx) && size_t(idx) < CheckpointTyreStyles.size())
      if (TyrePopUp* popup = PopUp()) popup->CheckPointHandler(CheckpointTyreStyles[size_t(idx)]);
    raise(PlatformLimit, fixedStartPlatformLimit, CheckPointPlatforms, idx);
    raise(WeightLimit, fixedStartweightLimit, CheckPointWeights, idx);
  }
  AllLimitsChecker();
  RefreshBuildButtons();
}

void CarManager::CheckPointLimitsSetter() {
  Taskbar* bar = Bar();
  if (!bar || !bar->gameObject()->activeInHierarchy()) return;
  // Each pass adds at most one zero to a list that is too short. With 3 checkpoints and 3 tasks, a
  // list of 1 entry reaches 3 after two passes and the third adds nothing.
  for (size_t task = 0; task < bar->Tasks.size(); ++task)
    for (std::vector<int32_t>* list : {&CheckPointWeights, &CheckPointPlatforms, &CheckPointTyres})
      if (list->size() < CheckPointsObj.size()) list->push_back(0);
}

// ---- The fall

void CarManager::Falling() {
  // Several triggers and obstacles can report the same fall; only the first report gets past this
  // line.
  if (Fell) return;
  UIManager* hud = UIManager::Instance();
  if (hud) SetActive(hud->EverythingElse, false);
  Fell = true;
  TyreRotatorDisabler();
  if (CameraFollower* cam = MainCam.Get()) {
    cam->RotateBool = true;
    cam->PositionBool = false;
    cam->PositionFallBool = true;
  }
  // Only table levels silence the motor here.
  if (!isNonTableLevel && !OnetimeFall) {
    OnetimeFall = true;
    StopSound(SoundType::MotorRunning);
  }
  FallingDown = true;
  if (hud) hud->Invoke("LevelFailPanelEnabler", 0.5f);
}

// ---- The finish

engine::Routine CarManager::Finish() {
  // Despite its name, this flag guards the whole finish sequence. Each collider that enters the
  // finish layer starts the routine, but only the first does the work.
  if (!OnetimeSound) {
    flowcalls::PrepareReload();
    PrefsManager::RetryCounterBool = false;
    if (Taskbar* bar = Bar()) bar->TaskComplete();
    OnetimeSound = true;
    if (engine::Transform* target = Target.Get())
      if (auto* finish = target->GetComponent<FinishTarget>()) {
        for (const Ref<engine::GameObject>& p : finish->finishParticles) SetActive(p, true);
        for (const Ref<engine::Animator>& a : finish->StickMen)
          if (engine::Animator* animator = a.Get()) animator->Play("Cheer");
      }
    flowcalls::DeleteBuild(true);
    if (UIManager* hud = UIManager::Instance()) SetActive(hud->EverythingElse, false);
    // The motor keeps sounding while the car rolls on to the target; Finish2 stops it.
    PlaySound(SoundType::MotorRunning);
    StopSound(SoundType::MotorHold);
    PlaySound(SoundType::LevelComplete);
  }
  // The work above does not wait for anything; this one suspension is what makes the function a
  // coroutine.
  co_await engine::NextFrame{};
}

void CarManager::FinishCaller() { StartCoroutine(Finish()); }

void CarManager::Finish2() {
  StartCoroutine(LevelCompletePanelInvoker(0.5f));
  // Set although the car is not stuck: it also makes RollingIntoRearrangement false, so the car
  // cannot be kept rolling after the finish.
  StuckBool = true;
  MoveBool = false;
  TyreRotatorDisabler();
  if (TyrePopUp* popup = PopUp()) popup->PrefsDeleter();
  StopSound(SoundType::MotorRunning);
}

engine::Routine CarManager::LevelCompletePanelInvoker(float T) {
  co_await engine::WaitForSeconds(T);
  if (StacksParent::Instance()) {
    // The instance is fetched anew on each check, because the stacks may disappear during the
    // wait; that ends it too. While StackCounter is not 0 the panel stays closed.
    co_await engine::WaitUntil([] {
      StacksParent* stacks = StacksParent::Instance();
      return !stacks || stacks->StackCounter == 0;
    });
    co_await engine::WaitForSeconds(0.1f);
  }
  if (UIManager* hud = UIManager::Instance()) hud->LevelCompletePanelEnabler();
}

// ---- The rearrangement stop and the tilt button

void CarManager::StopCarOneTime() {
  // One stop per checkpoint: the flag set here is cleared only when OnTriggerEnter meets the next
  // checkpoint.
  if (IsCarExitFromRearrangement) return;
  IsCarExitFromRearrangement = true;
  OutsideRearrangementArea = false;
  UIManager* hud = UIManager::Instance();
  GoButtonHolder* go = hud ? hud->goButtonHolder.Get() : nullptr;
  // Ends the press of Go from the code's side, even if the player's finger is still down.
  if (go) go->PointerDownBool = false;
  StopSound(SoundType::MotorRunning);
  MoveBool = false;
  if (go) go->ReArrangementAreaBool = true;
  // The half second lets the car roll out before ChangeCam makes its body kinematic.
  Invoke("ChangeCam", 0.5f);
}

void CarManager::ChangeCam() {
  // The car has come to rest in the area: it waits there, untouched by time, until Go is held again.
  HoldStill(true);
  Taskbar* bar = Bar();
  const int passed = bar ? bar->TaskCompleteCount : 0;
  CameraFollower* cam = MainCam.Get();
  if (cam) cam->StartingAngleIndex = passed;
  PlayerPrefs::SetInt("StartingAngleIndex", passed);
  if (cam) cam->StartGettingReady(true);
}

void CarManager::addForceOnPlatform() {
  engine::Transform* car = transform();
  if (engine::Transform* pivot = RearrangementAreaObj.Get()) {
    const Vec3 center = pivot->position();
    const engine::Quat turn = engine::Quat::Euler(0, 0, 10);
    // Turns the car's offset from the pivot and adds it back, so the pivot point stays where it
    // is. A car 2 units along x from the pivot ends about 1.97 along x and 0.35 up. Each press
    // adds another 10 degrees.
    car->SetPositionAndRotation(center + turn * (car->position() - center), turn * car->rotation());
    return;
  }
  // Without a pivot the car gets an upward kick at a point that moves out with its length: 3 added
  // platforms plus the main body put it 4 units along x from the car's origin, so a longer car
  // gets a longer lever.
  if (engine::Rigidbody* body = Body())
    body->AddForceAtPosition({0, 2, 0}, car->position() + Vec3{float(ActivePlatforms.size() + 1), 0, 0},
                             engine::ForceMode::Impulse);
}
