// The drive phase of the car hub: Go, the speed ramp, the per-step motion toward the course's goal, slopes,
// spline levels, the tyre spinners and smoke, and the stuck and upside-down checks.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Spinner.h"
#include "engine/tween/SplineFollower.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/drive/FlowCalls.h"
#include "game/drive/Util.h"
#include "game/drive/wheel.h"
#include "game/flow/SoundsManager.h"
#include "game/parts/Platform.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/UIManager.h"

using engine::Ref;
using engine::Vec3;

namespace {

void StopSound(SoundType t) {
  if (SoundsManager* s = SoundsManager::Instance())
    if (engine::AudioSource* a = s->Sound(t)) a->Stop();
}

/// The number in a tyre slot's name ("TyrePos12" → 12); 0 when the name carries none.
int SlotNumberOf(const TyrePosition* slot) {
  if (!slot) return 0;
  const std::string& n = slot->gameObject()->name();
  constexpr std::string_view kPrefix = "TyrePos";
  if (n.size() <= kPrefix.size() || n.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
  int value = 0;
  for (size_t i = kPrefix.size(); i < n.size(); ++i) {
    if (n[i] < '0' || n[i] > '9') return 0;
    value = value * 10 + (n[i] - '0');
  }
  return value;
}

/// Degrees in [0, 360).
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

}  // namespace

// ---- Go

void CarManager::Go() {
  flowcalls::SaveBuild();
  for (const Ref<engine::Rigidbody>& rb : RigidbodiesToDisable)
    if (engine::Rigidbody* b = rb.Get()) engine::Destroy(b);
  HoldStill(false);
  StartCoroutine(CarMove());

  if (isinTestingMode) {
    for (const Ref<engine::GameObject>& o : TablesToDisappear)
      if (o) o->SetActive(false);
    for (const Ref<engine::GameObject>& o : TablesToAppear)
      if (o) o->SetActive(true);
  }

  if (CameraSwitchBool) {
    const int k = int(ActivePlatforms.size());
    if (engine::Transform* angle = GoAngle.Get()) {
      angle->Translate({0.3f * float(k), 0, 0}, true);
      if (engine::Transform* parent = CameraParent.Get()) parent->SetPositionAndRotation(angle->position(), angle->rotation());
    }
    if (CameraFollower* cam = MainCam.Get()) cam->OffsetChanger(k);
  }
}

engine::Routine CarManager::CarMove() {
  GoBool = true;
  co_await engine::WaitForSeconds(0.5f);
  MoveBool = true;
  if (CameraFollower* cam = MainCam.Get()) cam->PositionBool = true;
  co_await engine::WaitForFixedUpdate{};
  co_await engine::WaitForSeconds(0.15f);
}

// ---- Tyre survey and smoke

void CarManager::TyrePosCalculator(bool DontCall) {
  if (TyrePosCalculatorBool) return;
  TyrePosCalculatorBool = true;
  TempTyrepos.clear();
  for (const Ref<::Tyre>& t : ActiveTyres)
    if (t) TempTyrepos.push_back(SlotNumberOf(t->currentTyrePos.Get()));
  if (TempTyrepos.empty()) {
    MinTyrePos = MaxTyrePos = 0;
  } else {
    MinTyrePos = *std::min_element(TempTyrepos.begin(), TempTyrepos.end());
    MaxTyrePos = *std::max_element(TempTyrepos.begin(), TempTyrepos.end());
  }
  MinTyre = nullptr;
  MaxTyre = nullptr;
  for (const Ref<::Tyre>& t : ActiveTyres) {
    if (!t) continue;
    const int n = SlotNumberOf(t->currentTyrePos.Get());
    if (n == MinTyrePos && !MinTyre) MinTyre = t;
    if (n == MaxTyrePos && !MaxTyre) MaxTyre = t;
  }
  if (!DontCall) ParticleEffectSmokeFunc();
}

void CarManager::TyrePosCalculatorCaller() {
  TyrePosCalculator(true);
  // No press of Go is under way at a rebuild: the next press must survey the car as the player leaves it.
  TyrePosCalculatorBool = false;
}

void CarManager::ParticleEffectSmokeFunc() {
  ::Tyre* tyre = MinTyre.Get();
  if (!tyre) return;
  const size_t kind = size_t(TyreType);
  if (kind >= tyre->tyreMeshesSkids.size()) {
    spdlog::warn("{}: Tyre.tyreMeshesSkids has no entry for tyre kind {}", tyre->gameObject()->Path(), kind);
    return;
  }
  const TyreMeshesSkids& skids = tyre->tyreMeshesSkids[kind];
  ParticleEffectSmokeLeft = skids.ParticleEffectSmokeLeft;
  ParticleEffectSmokeRight = skids.ParticleEffectSmokeRight;
  for (const Ref<engine::ParticleSystem>* smoke : {&ParticleEffectSmokeLeft, &ParticleEffectSmokeRight})
    if (engine::ParticleSystem* ps = smoke->Get()) {
      ps->transform()->SetParent(tyre->transform(), true);
      ps->transform()->SetLocalRotation(engine::Quat::Identity());
    }
}

// ---- Each frame: the middle marker (the camera only)

void CarManager::Update() {
  if (CameraSwitchBool && MoveBool)
    if (CameraFollower* cam = MainCam.Get()) {
      const auto* camera = cam->GetComponent<engine::Camera>();
      if (Util::IsVisibleFrom(MiddleObj.Get(), camera) && !AtMiddleBool) {
        cam->PositionBool = false;
        AtMiddleBool = true;
      }
    }
}

// ---- Each fixed step, before the motion: speed factors, slopes, the speed ramp

void CarManager::DriveFactorsStep() {
  if (!isTriangularMesh) {
    if (PlatformTouchingGround) {
      PlatformTouchingGround = false;
      SpeedFactor2 = 1.2f;
    } else {
      SpeedFactor2 = 2.4f;
    }
  }
  if (Slope) SlopeMeshColliderSetter(SlopeBool);

  // Tim counts the fixed steps since the move began, in seconds: the ramp is the same at every frame rate and on
  // every retry.
  if (MoveBool) {
    if (Tim <= 2.0f) SpeedSlowFactor = startValue + std::clamp(Tim, 0.0f, 1.0f) * (endValue - startValue);
    Tim += engine::Time::fixedDeltaTime();
  } else {
    Tim = 0;
    SpeedSlowFactor = startValue;
  }
}

// ---- Slopes

bool CarManager::SlopeConditionChecker() const {
  const int platforms = int(ActivePlatforms.size());
  if (platforms >= 4) return false;
  const int needed = 2 + platforms;
  if (int(ActiveTyres.size()) < needed) return true;
  return int(TyreType) < int(SlopeTyreRule);
}

void CarManager::SlopeMeshColliderSetter(bool check) {
  engine::PhysicMaterialPtr material;
  if (check && (SlopeConditionChecker() || !MoveBool)) material = ZeroFriction;
  for (const Ref<engine::GameObject>& s : Slopes)
    if (s)
      if (auto* mesh = s->GetComponent<engine::MeshCollider>())
        if (mesh->sharedMaterial() != material) mesh->SetSharedMaterial(material);
}

bool CarManager::IsSlope(const engine::GameObject* o) const {
  return o && std::any_of(Slopes.begin(), Slopes.end(), [o](const Ref<engine::GameObject>& s) { return s.Get() == o; });
}

// ---- Constraints, spinners and small operations

void CarManager::RigidbodyConstraintDisabler() {
  engine::Rigidbody* body = Body();
  if (!body) return;
  using C = engine::RigidbodyConstraints;
  C c = C::None;
  if (!hitByTrain) {
    c = C::FreezeRotationX | C::FreezeRotationY;
    if (!isNotFreezingPosZ) c = c | C::FreezePositionZ;
  }
  if (body->constraints() != c) body->SetConstraints(c);
}

void CarManager::TyresRotatorEnabler() {
  for (const Ref<engine::Spinner>& s : TyreRotators)
    if (engine::Spinner* spinner = s.Get(); spinner && !spinner->enabled()) spinner->SetEnabled(true);
}

void CarManager::TyreRotatorDisabler() {
  for (const Ref<engine::Spinner>& s : TyreRotators)
    if (engine::Spinner* spinner = s.Get()) spinner->SetEnabled(false);
}

void CarManager::splineReached() {
  if (engine::SplineFollower* f = CarSpline.Get()) f->StopFollowing();
  splineReachedBool = true;
}

void CarManager::ForceAdder() {
  if (engine::Rigidbody* body = Body())
    body->AddForceAtPosition({0, 10, 0}, transform()->position() + Vec3{float(ActivePlatforms.size() + 1), 0, 0},
                             engine::ForceMode::Impulse);
}

void CarManager::PositionDisabler() {
  if (CameraFollower* cam = MainCam.Get()) cam->PositionBool = false;
}

void CarManager::goButtonHolderDisabler() {
  if (UIManager* hud = UIManager::Instance())
    if (GoButtonHolder* go = hud->goButtonHolder.Get()) go->PointerDownBool = false;
  StopSound(SoundType::MotorRunning);
  MoveBool = false;
}

void CarManager::FailPanel() {
  if (UIManager* hud = UIManager::Instance()) hud->LevelFailPanelEnabler();
}

// ---- Each fixed step: the motion

void CarManager::SettleBuild() {
  // The tables' slide-in ends where a retry puts them at once, to the last bit: the course is the same however the
  // level was reached.
  if (CameraFollower* cam = MainCam.Get()) cam->TablesInPlace();
  // A part still bouncing from its placement would keep resizing its collider on frames during the drive.
  for (const Ref<::Platform>& p : ActivePlatforms)
    if (p) engine::DOTween::Complete(p->transform());
  for (const Ref<::Tyre>& t : ActiveTyres)
    if (::Tyre* tyre = t.Get()) {
      engine::DOTween::Complete(tyre->transform());
      // A tyre whose suspension has not started yet takes its rest position now, from its seat, rather than at a
      // moment set by when it was put on.
      if (::wheel* w = tyre->_wheel.Get(); w && !w->StartEffect) {
        w->CancelInvoke("Starter");
        w->CancelInvoke("StartEffectEnabler");
        w->Starter();
        w->StartEffectEnabler();
      }
    }
  for (const Ref<::Weight>& w : ActiveWeights)
    if (::Weight* weight = w.Get()) {
      engine::DOTween::Complete(weight->transform());
      // A weight's settling second would otherwise end mid-drive, at a step set by how soon Go followed it.
      if (!weight->TimeSpent) {
        weight->CancelInvoke("TimeSpender");
        weight->TimeSpender();
      }
    }
}

void CarManager::HoldStill(bool hold) {
  m_held = hold;
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->SetIsKinematic(hold);
  if (!hold) {
    SettleBuild();
    // The drive starts from rest, however long the build took, and from a simulation that remembers nothing of
    // the steps before (set up at the next step, once the parts have joined the body).
    body->SetVelocity({});
    body->SetAngularVelocity({});
    m_restartPhysics = true;
  }
}

void CarManager::FixedUpdate() {
  if (m_restartPhysics) {
    m_restartPhysics = false;
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) world->Restart();
  }
  if (m_held) {
    if (MoveBool) {
      HoldStill(false);
    } else if (engine::Rigidbody* body = Body(); body && !body->isKinematic()) {
      body->SetIsKinematic(true);  // a glide of the build (PlatformSmoothMove) let it go
    }
  }
  DriveFactorsStep();
  if (GoBool && !StuckStartBool)
    if (CameraFollower* cam = MainCam.Get()) {
      const auto* camera = cam->GetComponent<engine::Camera>();
      if (camera && camera->enabled() && Util::IsVisibleFrom(MainPart.Get(), camera)) {
        StuckStartBool = true;
        m_stuckRoutine = StartCoroutine(StuckChecker(true));
      }
    }

  if (!MoveBool) {
    UpForceApplied = false;
    return;
  }

  engine::Transform* car = transform();
  if (isTriangularMesh) {
    if (!TyreTouchingGround) return;
  } else if (PlatformType == platformtype::Mesh0) {
    const float z = Wrap360(car->localEulerAngles().z);
    if (z > 150.0f && z < 200.0f) {
      FailPanel();
      MoveBool = false;
    }
  }

  RigidbodyConstraintDisabler();

  if (ActiveTyres.empty()) {
    if (isReversing) TyresRotatorEnabler();
    return;
  }

  if (FallingDown) {
    FallingDown = false;
    StuckBool = true;
    FailPanel();
    return;
  }

  engine::Rigidbody* body = Body();
  if (!body) return;
  const Vec3 p = car->position();

  if (!SplineLevel) {
    TyresRotatorEnabler();
    const Vec3 q = Target ? Target->position() + Vec3{3, 3, 0} : p;
    const Vec3 n = engine::MoveTowards(p, q, SpeedSlowFactor * SpeedFactor2);
    if (StuckBool) return;
    if (OnMovingTable) {
      car->SetPosition({n.x, p.y, n.z});
      return;
    }
    car->SetLocalEulerAngles({0, 0, car->localEulerAngles().z});
    body->MovePosition({n.x, p.y, n.z});
    if (engine::GameObject* temp = Temp.Get()) {
      const float k = float(ActivePlatforms.size() + 1);
      engine::Transform* tt = temp->transform();
      if (tt->parent() != car) tt->SetParent(car, false);
      tt->SetLocalPosition({0.25f * k, -0.1f * k, 0});
      if (!isTriangularMesh && !UpForceApplied) {
        UpForceApplied = true;
        body->AddForceAtPosition({0, 0.25f, 0}, tt->position(), engine::ForceMode::VelocityChange);
      }
    }
    return;
  }

  if (!splineStartBool) {
    splineStartBool = true;
    if (engine::SplineFollower* f = CarSpline.Get()) f->StartFollowing();
  }
  if (!splineReachedBool) {
    // The follower places the car; gravity must not pile up speed for the moment it lets go.
    body->SetVelocity({});
    return;
  }
  if (!Target) return;
  const Vec3 n = engine::MoveTowards(p, Target->position(), engine::Time::fixedDeltaTime());
  body->MovePosition({n.x, p.y, n.z});
}

// ---- The stuck check

engine::Routine CarManager::StuckChecker(bool firstTime) {
  // Counted in fixed steps, so a car is judged stuck after the same drive at every frame rate.
  co_await engine::WaitForFixedUpdate{};
  if (!firstTime) co_return;
  oldPos = transform()->position();
  int ticks = 0;
  do {
    if (!StuckBool && MoveBool) ++ticks;
    co_await engine::WaitForFixedUpdate{};
  } while (ticks < kStuckTicks);
  const Vec3 d = transform()->position() - oldPos;
  if (d.x > -0.1f && d.x < 0.1f && d.y < 0.1f && !isCarSwinging) {
    StuckBool = true;
    FailPanel();
  } else {
    // A car that stood while it swung is judged again: stuck once the swing is over, it must still fail.
    m_stuckRoutine = StartCoroutine(StuckChecker(true));
  }
}
