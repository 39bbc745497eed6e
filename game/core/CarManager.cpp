/*
 * Builds and strips the car from pools of parts. An adder takes the first inactive part of a pool,
 * puts it in a free slot, links part and slot to each other, lists it as active and refreshes the
 * HUD. Deleting goes through the outlined object: ObjDeleter finds its kind and the matching
 * remover undoes those links and deactivates the part, which returns it to the pool. Awake settles
 * skins before Start loads the stored limits, and both must be done before the limit checks write
 * button states and remaining counts.
 */
#include "game/core/CarManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Outline.h"
#include "engine/tween/Spinner.h"
#include "engine/tween/SplineFollower.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarBuilt.h"
#include "game/core/ReArrangmentAreaScript.h"
#include "game/drive/wheel.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/MainPart.h"
#include "game/parts/Platform.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightPosition.h"
#include "game/services/RemoteConfigManager.h"
#include "game/services/SecondaryAdsManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Taskbar.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"
#include "game/world/CheckPointFlag.h"

using engine::PlayerPrefs;
using engine::Ref;

GAPCAR_REFLECT(CarManager, engine::Behaviour) {
  // Level set-up.
  t.Field("levelType", &CarManager::levelType);
  t.Field("SplineLevel", &CarManager::SplineLevel);
  t.Field("isNonTableLevel", &CarManager::isNonTableLevel);
  t.Field("MultiGapLevel", &CarManager::MultiGapLevel);
  t.Field("CameraSwitchBool", &CarManager::CameraSwitchBool);
  t.Field("isLongLengthLevel", &CarManager::isLongLengthLevel);
  t.Field("isHurdleNoSoundLevel", &CarManager::isHurdleNoSoundLevel);
  t.Field("isinTestingMode", &CarManager::isinTestingMode);
  t.Field("isBouncyEnabled", &CarManager::isBouncyEnabled);
  t.Field("isReversing", &CarManager::isReversing);
  t.Field("isUsingSwapButton", &CarManager::isUsingSwapButton);
  t.Field("SlopeTyreRule", &CarManager::SlopeTyreRule);
  t.Field("TyreLimit", &CarManager::TyreLimit);
  t.Field("PlatformLimit", &CarManager::PlatformLimit);
  t.Field("WeightLimit", &CarManager::WeightLimit);
  t.Field("fixedStartTyreLimit", &CarManager::fixedStartTyreLimit);
  t.Field("fixedStartPlatformLimit", &CarManager::fixedStartPlatformLimit);
  t.Field("fixedStartweightLimit", &CarManager::fixedStartweightLimit);
  t.Field("CheckPointTyres", &CarManager::CheckPointTyres);
  t.Field("CheckPointPlatforms", &CarManager::CheckPointPlatforms);
  t.Field("CheckPointWeights", &CarManager::CheckPointWeights);
  t.Field("CheckpointTyreStyles", &CarManager::CheckpointTyreStyles);
  t.Field("TyreTypes2", &CarManager::TyreTypes2);
  t.Field("TyreDesign", &CarManager::TyreDesign);
  t.Field("KeyIndex", &CarManager::KeyIndex);
  t.Field("Target", &CarManager::Target);
  t.Field("CameraParent", &CarManager::CameraParent);
  t.Field("CameraTarget", &CarManager::CameraTarget);
  t.Field("MiddleObj", &CarManager::MiddleObj);
  t.Field("MainPart", &CarManager::MainPart);
  t.Field("Slope", &CarManager::Slope);
  t.Field("Slopes", &CarManager::Slopes);
  t.Field("ZeroFriction", &CarManager::ZeroFriction);
  t.Field("SomeFriction", &CarManager::SomeFriction);
  t.Field("RippleEffect", &CarManager::RippleEffect);
  t.Field("TyreParent", &CarManager::TyreParent);
  t.Field("WeightParent", &CarManager::WeightParent);
  t.Field("CarPositioner", &CarManager::CarPositioner);
  t.Field("Tables", &CarManager::Tables);
  t.Field("TablesToDisappear", &CarManager::TablesToDisappear);
  t.Field("TablesToAppear", &CarManager::TablesToAppear);
  t.Field("Flags", &CarManager::Flags);
  t.Field("CheckPointsObj", &CarManager::CheckPointsObj);
  t.Field("reArrangementAreas", &CarManager::reArrangementAreas);
  t.Field("Platforms", &CarManager::Platforms);
  t.Field("PlatformPositions", &CarManager::PlatformPositions);
  t.Field("Tyres", &CarManager::Tyres);
  t.Field("Weights", &CarManager::Weights);
  t.Field("WeightPositions", &CarManager::WeightPositions);
  t.Field("PlatformType", &CarManager::PlatformType);
  t.Field("TyreType", &CarManager::TyreType);
  t.Field("WeightType", &CarManager::WeightType);
  t.Field("GoAngle", &CarManager::GoAngle);
  // Build state.
  t.Field("TyrePositions", &CarManager::TyrePositions);
  t.Field("ActivePlatforms", &CarManager::ActivePlatforms);
  t.Field("ActiveTyres", &CarManager::ActiveTyres);
  t.Field("ActiveWeights", &CarManager::ActiveWeights);
  t.Field("PlatformCount", &CarManager::PlatformCount);
  t.Field("WeightCount", &CarManager::WeightCount);
  t.Field("TyreAdderCounter", &CarManager::TyreAdderCounter);
  t.Field("currentOutlinedObj", &CarManager::currentOutlinedObj);
  t.Field("CurrentTyreIndex", &CarManager::CurrentTyreIndex);
  t.Field("PrevTyreIndex", &CarManager::PrevTyreIndex);
  t.Field("TyreRotators", &CarManager::TyreRotators);
  t.Field("RigidbodiesToDisable", &CarManager::RigidbodiesToDisable);
  t.Field("PlatformMeshParents", &CarManager::PlatformMeshParents);
  t.Field("MinTyre", &CarManager::MinTyre);
  t.Field("MaxTyre", &CarManager::MaxTyre);
  t.Field("MinTyrePos", &CarManager::MinTyrePos);
  t.Field("MaxTyrePos", &CarManager::MaxTyrePos);
  t.Field("TempTyrepos", &CarManager::TempTyrepos);
  t.Field("TyrePosCalculatorBool", &CarManager::TyrePosCalculatorBool);
  t.Field("ParticleEffectSmokeLeft", &CarManager::ParticleEffectSmokeLeft);
  t.Field("ParticleEffectSmokeRight", &CarManager::ParticleEffectSmokeRight);
  t.Field("inHand", &CarManager::inHand);
  t.Field("CarUnSetBool", &CarManager::CarUnSetBool);
  t.Field("MediumTyreNotToShowButton2", &CarManager::MediumTyreNotToShowButton2);
  t.Field("isTriangularMesh", &CarManager::isTriangularMesh);
  t.Field("gameStartedFirstTime", &CarManager::gameStartedFirstTime);
  t.Field("_MainPart", &CarManager::_MainPart);
  t.Field("_CarBuilt", &CarManager::_CarBuilt);
  t.Field("MainCam", &CarManager::MainCam);
  t.Field("ParticleConfetti", &CarManager::ParticleConfetti);
  t.Field("CarSpline", &CarManager::CarSpline);
  t.Field("Temp", &CarManager::Temp);
  t.Field("RearrangementAreaObj", &CarManager::RearrangementAreaObj);
  t.Field("CheckPointTriggeredObj", &CarManager::CheckPointTriggeredObj);
  t.Field("gameKey", &CarManager::gameKey);
  // Drive state.
  t.Field("GoBool", &CarManager::GoBool);
  t.Field("MoveBool", &CarManager::MoveBool);
  t.Field("StuckBool", &CarManager::StuckBool);
  t.Field("StuckStartBool", &CarManager::StuckStartBool);
  t.Field("FallingDown", &CarManager::FallingDown);
  t.Field("Fell", &CarManager::Fell);
  t.Field("OnetimeFall", &CarManager::OnetimeFall);
  t.Field("OnetimeSound", &CarManager::OnetimeSound);
  t.Field("UpForceApplied", &CarManager::UpForceApplied);
  t.Field("AtMiddleBool", &CarManager::AtMiddleBool);
  t.Field("SlopeBool", &CarManager::SlopeBool);
  t.Field("splineStartBool", &CarManager::splineStartBool);
  t.Field("splineReachedBool", &CarManager::splineReachedBool);
  t.Field("OnMovingTable", &CarManager::OnMovingTable);
  t.Field("isCarSwinging", &CarManager::isCarSwinging);
  t.Field("hitByTrain", &CarManager::hitByTrain);
  t.Field("isNotFreezingPosZ", &CarManager::isNotFreezingPosZ);
  t.Field("TyreTouchingGround", &CarManager::TyreTouchingGround);
  t.Field("PlatformTouchingGround", &CarManager::PlatformTouchingGround);
  t.Field("BallForceApplied", &CarManager::BallForceApplied);
  t.Field("FallSoundPlayed", &CarManager::FallSoundPlayed);
  t.Field("OutsideRearrangementArea", &CarManager::OutsideRearrangementArea);
  t.Field("IsCarExitFromRearrangement", &CarManager::IsCarExitFromRearrangement);
  t.Field("SpeedSlowFactor", &CarManager::SpeedSlowFactor);
  t.Field("SpeedFactor2", &CarManager::SpeedFactor2);
  t.Field("Tim", &CarManager::Tim);
  t.Field("startValue", &CarManager::startValue);
  t.Field("endValue", &CarManager::endValue);
  t.Field("oldPos", &CarManager::oldPos);
  // Gift.
  t.Field("giftPannelName", &CarManager::giftPannelName);
  t.Field("giftClaimPannelName", &CarManager::giftClaimPannelName);
  t.Field("showRewardPannel", &CarManager::showRewardPannel);
  t.Field("giftType", &CarManager::giftType);
  t.Field("tyreSpriteNumber", &CarManager::tyreSpriteNumber);
  t.Field("bodySpriteNumber", &CarManager::bodySpriteNumber);
  t.Field("weightSpriteNumber", &CarManager::weightSpriteNumber);
  t.Field("StartingGiftVal", &CarManager::StartingGiftVal);
  t.Field("EndingGiftVal", &CarManager::EndingGiftVal);

  // Start schedules some of these methods through Invoke with the same strings, so a renamed entry
  // must be renamed at its callers as well.
  t.Method("AnalyticsEventCaller", &CarManager::AnalyticsEventCaller);
  t.Method("PlatformMeshParentSetter", &CarManager::PlatformMeshParentSetter);
  t.Method("RigidbodyConstraintEnabler", &CarManager::RigidbodyConstraintEnabler);
  t.Method("PlatformAdder", &CarManager::PlatformAdder);
  // The cast picks the overload without parameters; the bare name would be ambiguous, because a
  // second overload takes the slot to fill.
  t.Method("TyreAdder", static_cast<void (CarManager::*)()>(&CarManager::TyreAdder));
  t.Method("WeightAdder", static_cast<void (CarManager::*)()>(&CarManager::WeightAdder));
  t.Method("ObjDeleter", &CarManager::ObjDeleter);
  t.Method("AllLimitsChecker", &CarManager::AllLimitsChecker);
  t.Method("PlatformAvailableForTyreChecker", &CarManager::PlatformAvailableForTyreChecker);
  t.Method("TyreIDsStarter", &CarManager::TyreIDsStarter);
  t.Method("TyreIDsSetter", &CarManager::TyreIDsSetter);
  t.Method("IncreaseReArragementAreaSize", &CarManager::IncreaseReArragementAreaSize);
  t.Method("MeshSwitcher", &CarManager::MeshSwitcher);
  t.Method("TyreMeshColliderSetter", &CarManager::TyreMeshColliderSetter);
  // Drive.
  t.Method("Go", &CarManager::Go);
  t.Method("TyrePosCalculator", &CarManager::TyrePosCalculator);
  t.Method("TyrePosCalculatorCaller", &CarManager::TyrePosCalculatorCaller);
  t.Method("ParticleEffectSmokeFunc", &CarManager::ParticleEffectSmokeFunc);
  t.Method("SlopeMeshColliderSetter", &CarManager::SlopeMeshColliderSetter);
  t.Method("RigidbodyConstraintDisabler", &CarManager::RigidbodyConstraintDisabler);
  t.Method("TyresRotatorEnabler", &CarManager::TyresRotatorEnabler);
  t.Method("TyreRotatorDisabler", &CarManager::TyreRotatorDisabler);
  t.Method("splineReached", &CarManager::splineReached);
  t.Method("ForceAdder", &CarManager::ForceAdder);
  t.Method("PositionDisabler", &CarManager::PositionDisabler);
  t.Method("goButtonHolderDisabler", &CarManager::goButtonHolderDisabler);
  // Contacts, checkpoints and the finish.
  t.Method("OnCheckPointTriggered", &CarManager::OnCheckPointTriggered);
  t.Method("PrefSetter", &CarManager::PrefSetter);
  t.Method("IncreaseCheckPointsLimit2", &CarManager::IncreaseCheckPointsLimit2);
  t.Method("IncreasingLimitsOnCheckPoint", &CarManager::IncreasingLimitsOnCheckPoint);
  t.Method("CheckPointHandler", &CarManager::CheckPointHandler);
  t.Method("CheckPointLimitsSetter", &CarManager::CheckPointLimitsSetter);
  t.Method("Falling", &CarManager::Falling);
  t.Method("FinishCaller", &CarManager::FinishCaller);
  t.Method("Finish2", &CarManager::Finish2);
  t.Method("StopCarOneTime", &CarManager::StopCarOneTime);
  t.Method("ChangeCam", &CarManager::ChangeCam);
  t.Method("TyreTouchingGroundDisabler", &CarManager::TyreTouchingGroundDisabler);
  t.Method("addForceOnPlatform", &CarManager::addForceOnPlatform);
}

namespace {

// Removes just the first entry that refers to p and keeps the order of the rest. A p that is not
// in the list changes nothing; a null p matches the first empty reference.
template <class T>
void EraseRef(std::vector<Ref<T>>& v, const T* p) {
  auto it = std::find_if(v.begin(), v.end(), [p](const Ref<T>& r) { return r.Get() == p; });
  if (it != v.end()) v.erase(it);
}

// Gives -1 when p is not listed, which PlatformRemoved uses to skip both the shifting and the
// erase.
template <class T>
int IndexOfRef(const std::vector<Ref<T>>& v, const T* p) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].Get() == p) return int(i);
  return -1;
}

// A scene without a HUD counts as no tutorial level.
bool IsTutorialLevel() {
  UIManager* hud = UIManager::Instance();
  return hud && hud->isTutorialLevel;
}

/// The first guided tutorial is in the scene.
bool TutorialPresent() { return Tutorial::Instance() != nullptr; }

// An unset label is passed over, as is an unset button below, so the limit checks also work with a
// HUD that lacks some of them.
void SetText(const Ref<engine::Text>& t, int value) {
  if (engine::Text* text = t.Get()) text->SetText(std::to_string(value));
}

void SetInteractable(const Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.Get()) button->SetInteractable(on);
}

}  // namespace

// Start fills the cached reference; the lookup serves calls that come before that.
engine::Rigidbody* CarManager::Body() const {
  if (engine::Rigidbody* b = m_body.Get()) return b;
  return GetComponent<engine::Rigidbody>();
}

// ---- Start-up

void CarManager::Awake() {
  _CarBuilt = GetComponent<CarBuilt>();
  PrefsManager* prefs = PrefsManager::Instance();
  const std::string weightKey = prefs ? prefs->currentWeightPref : std::string("currentWeightPref");
  if (PlayerPrefs::HasKey(weightKey)) WeightType = static_cast<weighttype>(PlayerPrefs::GetInt(weightKey));
  LoadChosenSkins(prefs);
  // Follows the tyre kind, so it has to come after the stored skin has been applied.
  CurrentTyreIndex = static_cast<int32_t>(TyreType);
  // The body is the car's own child; its object is not yet active while the car's root wakes.
  _MainPart = GetComponentInChildren<::MainPart>(true);
  // Searches the whole scene when the body does not hang under the car.
  if (!_MainPart) _MainPart = engine::FindObjectOfType<::MainPart>();
  // Without checkpoint styles the tyre increases are dropped too, so LoadStoredLimits later
  // subtracts 0 from the stored tyre limit.
  if (CheckpointTyreStyles.empty()) CheckPointTyres.clear();
}

// Each stored number is checked against its range before it is cast to an enum. A number out of
// range is logged and the level's own setting stays, so an old or damaged entry cannot select a
// kind that does not exist.
void CarManager::LoadChosenSkins(const PrefsManager* prefs) {
  // The tyre and body chosen in the inventory stay for every later level and start. The body's design comes
  // before the body wakes, so it takes that design's own tyre slots. A tyre skin is a tyre kind: its design
  // dresses the level's tyres, whose sizes stay the level's.
  const std::string tyreKey = prefs ? prefs->currentTyrePref : std::string("currentTyrePref");
  const std::string bodyKey = prefs ? prefs->currentBodyPref : std::string("currentBodyPref");
  if (PlayerPrefs::HasKey(tyreKey)) {
    const int k = PlayerPrefs::GetInt(tyreKey);
    if (k >= 0 && k < kTyreKinds) {
      TyreType = static_cast<tyretype>(k);
      // Kinds are numbered design by design, kTyreSizes to a design, so the integer division
      // yields the design and drops the size. If kTyreSizes were 3, kind 7 would give design 7 / 3
      // = 2.
      TyreDesign = static_cast<tyreEnumDesign>(k / kTyreSizes);
    } else {
      spdlog::error("{}: the stored tyre skin \"{}\" = {} is no tyre kind (0 to {}); the level's tyres are kept",
                    gameObject()->Path(), tyreKey, k, kTyreKinds - 1);
    }
  }
  if (PlayerPrefs::HasKey(bodyKey)) {
    const int k = PlayerPrefs::GetInt(bodyKey);
    const ::MainPart* body = GetComponentInChildren<::MainPart>(true);
    // The body holds one tyreRef entry per design, so the list's length is the upper bound. With
    // no body the bound is 0 and any stored number is refused.
    const int designs = body ? int(body->tyreRef.size()) : 0;
    if (k >= 0 && k < designs) {
      PlatformType = static_cast<platformtype>(k);
    } else {
      spdlog::error("{}: the stored body skin \"{}\" = {} is no body design of this car (0 to {}); the level's body is kept",
                    gameObject()->Path(), bodyKey, k, designs - 1);
    }
  }
}

void CarManager::Start() {
  if (PlayerPrefs::GetString("Country") == "Russia") {
    if (SecondaryAdsManager* ads = SecondaryAdsManager::instance.Get()) {
      ads->HideBanner();
      ads->ShowBanner();
    }
  }
  SpeedFactor2 = 2.4f;
  m_body = GetComponent<engine::Rigidbody>();
  HoldStill(true);

  engine::GameObject* temp = engine::GameObject::Create("Temp", gameObject()->scene());
  if (engine::GameObject* parent = engine::GameObject::Find("TempParent"))
    temp->transform()->SetParent(parent->transform(), false);
  else
    spdlog::error("{}: the level has no object named \"TempParent\"", gameObject()->Path());
  Temp = temp;

  // Like the missing parent above, a missing sensor is logged and the set-up goes on with the
  // reference unset, so users of it must check for null.
  if (engine::GameObject* sensor = engine::GameObject::FindWithTag("ReArrangementCol"))
    RearrangementAreaObj = sensor->transform();
  else
    spdlog::error("{}: the level has no object tagged \"ReArrangementCol\"", gameObject()->Path());

  engine::Input::SetMultiTouchEnabled(false);
  // Has to run before AllLimitsChecker below, which compares the counts with these limits and
  // writes the results to the HUD.
  LoadStoredLimits();
  OutsideRearrangementArea = true;

  // Continuous detection sweeps the body along its path between two physics steps, so a fast car
  // does not pass through thin colliders.
  if (engine::Rigidbody* body = Body()) body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
  Invoke("RigidbodyConstraintEnabler", 0.5f);

  PlatformMeshParentSetter();

  if (engine::Camera* cam = engine::Camera::main()) MainCam = cam->GetComponent<CameraFollower>();
  if (!MainCam) spdlog::error("{}: the main camera has no CameraFollower", gameObject()->Path());
  SpeedSlowFactor = startValue;
  CarSpline = GetComponent<engine::SplineFollower>();

  // Made from the prefab just for levels that switch cameras and bring no angle object of their
  // own.
  if (CameraSwitchBool && !GoAngle) {
    if (engine::GameObject* angle = engine::Instantiate(engine::PrefabRef{"GoAngle"}, transform()))
      GoAngle = angle->transform();
  }

  AllLimitsChecker();
  // Relies on MainCam having been looked up above; without a follower the confetti reference is
  // left as it was.
  if (CameraFollower* cam = MainCam.Get()) ParticleConfetti = cam->ParticleConfetti;

  // Walks the whole pools, spare parts included, so a part added later needs no entry of its own.
  // A part without a Rigidbody leaves an empty reference in the list, which readers have to skip.
  for (const Ref<::Tyre>& t : Tyres)
    if (t) RigidbodiesToDisable.push_back(t->GetComponent<engine::Rigidbody>());
  for (const Ref<::Platform>& p : Platforms)
    if (p) RigidbodiesToDisable.push_back(p->GetComponent<engine::Rigidbody>());

  // The areas are sized once here for the starting car; adding or deleting a platform repeats it.
  IncreaseReArragementAreaSize();
  // With a threshold of 0 the body does not fall asleep while the car stands still, so physics
  // keeps simulating it and its contacts.
  if (engine::Rigidbody* body = Body()) body->SetSleepThreshold(0);
  Invoke("AnalyticsEventCaller", 4.0f);
  // After every start of the level, when the HUD has shown the checkpoint bar.
  Invoke("CheckPointLimitsSetter", 0.0f);
}

// Runs by name four seconds after Start. With a task bar, a RetryCounter above 0 turns the event
// from started into retried and the bar supplies the completed count; without a bar the count sent
// is 0.
void CarManager::AnalyticsEventCaller() {
  RemoteConfigManager* analytics = RemoteConfigManager::Instance();
  if (!analytics) {
    spdlog::warn("level-start analytics event skipped: no RemoteConfigManager in the scene");
    return;
  }
  const int level = PlayerPrefs::GetInt("LevelID");
  UIManager* hud = UIManager::Instance();
  ::Taskbar* bar = hud ? hud->Taskbar.Get() : nullptr;
  if (bar) {
    LevelState state = PrefsManager::RetryCounter > 0 ? LevelState::Retried : LevelState::Started;
    analytics->SendLevelEvent(level, bar->TaskCompleteCount, state);
  } else {
    analytics->SendLevelEvent(level, 0, LevelState::Started);
  }
}

void CarManager::PlatformMeshParentSetter() {
  // The list is filled anew from a scene search, so without the clear a second call would list
  // each mesh twice.
  PlatformMeshParents.clear();
  for (::PlatformMesh* m : engine::FindObjectsOfType<::PlatformMesh>()) PlatformMeshParents.push_back(m);
}

void CarManager::RigidbodyConstraintEnabler() {
  using C = engine::RigidbodyConstraints;
  // Leaves movement along Y and Z and rotation about Z free; the other three are locked. Scheduled
  // half a second after Start, which holds the car still first.
  if (engine::Rigidbody* body = Body()) body->SetConstraints(C::FreezePositionX | C::FreezeRotationX | C::FreezeRotationY);
}

// Replaces the level's limits with the stored ones, less what the checkpoint reached last had
// added. A limit without a stored value stays as the level set it.
void CarManager::LoadStoredLimits() {
  UIManager* hud = UIManager::Instance();
  ::Taskbar* bar = hud ? hud->Taskbar.Get() : nullptr;
  // The bar may start after the car: it is made to load this attempt's count before it is read.
  if (bar) bar->LoadStoredCount();
  // Without a bar the count is 0, nothing is subtracted and the stored limits are used as they
  // are.
  const int c = bar ? bar->TaskCompleteCount : 0;
  // Entry c - 1 belongs to checkpoint c; an empty list, a count of 0 or a count past the end gives
  // 0 instead of reading out of bounds. With c = 2, CheckPointTyres {3, 4} and a stored limit of
  // 10, the increase is 4 and TyreLimit becomes 6.
  auto increase = [c](const std::vector<int32_t>& list) {
    return (!list.empty() && c > 0 && size_t(c - 1) < list.size()) ? list[size_t(c - 1)] : 0;
  };
  if (PlayerPrefs::HasKey("TyreLimit")) TyreLimit = PlayerPrefs::GetInt("TyreLimit") - increase(CheckPointTyres);
  if (PlayerPrefs::HasKey("PlatformLimit"))
    PlatformLimit = PlayerPrefs::GetInt("PlatformLimit") - increase(CheckPointPlatforms);
  if (PlayerPrefs::HasKey("WeightLimit")) WeightLimit = PlayerPrefs::GetInt("WeightLimit") - increase(CheckPointWeights);
}

// ---- Selection and adders

void CarManager::ObjSelected(engine::Outline* Obj) {
  // At most one object is the selection. The old outline goes off before the new one goes on, so
  // selecting the same object again leaves it lit; the other order would turn it dark. Passing
  // null just clears the selection.
  if (engine::Outline* old = currentOutlinedObj.Get()) old->SetEnabled(false);
  currentOutlinedObj = Obj;
  if (Obj) Obj->SetEnabled(true);
}

// Keeps the mass in step with the platforms. PlatformAdder calls it with true and PlatformRemoved
// with false; a call without its counterpart would leave the car heavier or lighter by
// weightAmount for good.
void CarManager::PlatformWeightHandler(bool weightHandle) {
  engine::Rigidbody* body = Body();
  if (!body) return;
  body->SetMass(body->mass() + (weightHandle ? weightAmount : -weightAmount));
}

// Being inactive in the hierarchy is what marks a platform as spare, so the first such entry is
// used. Platform slots are filled in list order, which keeps the car without gaps as long as
// PlatformRemoved frees the rearmost slot.
void CarManager::PlatformAdder(float duration) {
  PlatformWeightHandler(true);
  ::Platform* platform = nullptr;
  for (const Ref<::Platform>& p : Platforms)
    if (p && !p->gameObject()->activeInHierarchy()) {
      platform = p.Get();
      break;
    }
  if (platform) {
    PlatformPosition* slot = nullptr;
    for (const Ref<PlatformPosition>& s : PlatformPositions)
      if (s && !s->isPositionOccupied) {
        slot = s.Get();
        break;
      }
    if (slot) {
      engine::GameObject* go = platform->gameObject();
      // The part's own layer is remembered here and put back when the punch ends. The callback
      // holds a Ref instead of the raw pointer, because the object may be gone by the time the
      // tween completes.
      const int layer = go->layer();
      go->SetLayer(14);
      go->SetActive(true);
      ObjSelected(platform->GetComponent<engine::Outline>());
      Ref<engine::GameObject> ref(go);
      engine::DOPunchScale(platform->transform(), {0.4f, 0.4f, 0.4f}, 0.3f, 10, 1.0f).OnComplete([ref, layer] {
        if (engine::GameObject* g = ref.Get()) g->SetLayer(layer);
      });
      // The occupied flag and the platform's link to its slot go together: PlatformRemoved finds
      // the slot to free through CurrentPlatformPos.
      slot->isPositionOccupied = true;
      platform->CurrentPlatformPos = slot;
      platform->transform()->SetPosition(slot->transform()->position());
      // The order of this list follows the filled slots, and PlatformRemoved depends on it to know
      // which platforms have to move up. Append here; do not insert or sort.
      ActivePlatforms.push_back(platform);
    }
    // A longer car needs a wider panning range. PlatformRemoved takes the same amount back, so the
    // two must use the same constant.
    if (CameraFollower* cam = MainCam.Get()) cam->MaxLimit += kCameraLimitPerPlatform;
  }
  PlatformCount += 1;
  LimitChecker(Limiter::Platform);
  // A further platform can bring further tyre slots, so the tyre button is looked at again after
  // the platform has been placed.
  LimitChecker(Limiter::Tyre);
  IncreaseReArragementAreaSize();
  if (UIManager* hud = UIManager::Instance()) hud->ButtonOnLimitDisabler(UIManager::limitType::Platform, duration);
}

// Switches the tyre's colliders on again when the punch ends, whichever of the two it has. Callers
// that turn them off beforehand rely on this and have no other step that restores them. The
// references let the callback skip a collider destroyed in the meantime.
void CarManager::PunchTyre(::Tyre* t, float strength, float duration, int vibrato) {
  auto* box = t->GetComponent<engine::BoxCollider>();
  auto* cap = t->GetComponent<engine::CapsuleCollider>();
  Ref<engine::BoxCollider> boxRef(box);
  Ref<engine::CapsuleCollider> capRef(cap);
  engine::DOPunchScale(t->transform(), {strength, strength, strength}, duration, vibrato, 1.0f).OnComplete([boxRef, capRef] {
    if (auto* b = boxRef.Get()) b->SetEnabled(true);
    if (auto* c = capRef.Get()) c->SetEnabled(true);
  });
}

// Adds a tyre in the first free slot. The slot is searched for only if the pool still has a spare
// tyre, and nothing is placed unless both are found; the HUD is told in either case.
void CarManager::TyreAdder() {
  ::Tyre* tyre = nullptr;
  for (const Ref<::Tyre>& t : Tyres)
    if (t && !t->gameObject()->activeInHierarchy()) {
      tyre = t.Get();
      break;
    }
  TyrePosition* slot = nullptr;
  if (tyre)
    for (const Ref<TyrePosition>& s : TyrePositions)
      if (s && s->IsFree()) {
        slot = s.Get();
        break;
      }
  UIManager* hud = UIManager::Instance();
  if (tyre && slot) {
    tyre->gameObject()->SetActive(true);
    // The tyre becomes a sibling of its slot, not a child. That is why its world position is
    // copied from the slot further down: a local position of zero would put it at the parent's
    // origin.
    tyre->transform()->SetParent(slot->transform()->parent(), false);
    tyre->transform()->SetLocalPosition({});
    // Tyre and slot must point at each other. The removers reach the slot through currentTyrePos
    // and then clear the slot's side, so setting one side alone would leave the slot occupied
    // after a delete.
    tyre->currentTyrePos = slot;
    slot->Tyre = tyre;

    ObjSelected(tyre->GetComponent<engine::Outline>());
    ActiveTyres.push_back(tyre);
    if (hud) {
      hud->TyreAdderBool1 = true;
      hud->TyreAdderBool2 = true;
    }
    // ObjDeleter erases this same reference when the tyre goes, so the list matches the tyres on
    // the car.
    TyreRotators.push_back(tyre->TyreRotate);

    tyre->transform()->SetPosition(slot->transform()->position());
    if (::wheel* w = tyre->_wheel.Get()) w->StartCoroutine(w->WheelStartPosSetter());
    slot->isPositionOccupied = true;

    // The colliders stay off while the scale is punched, since a pulsing collider would push
    // against its neighbours; PunchTyre switches them on again. With the guided tutorial in the
    // scene they are left on throughout.
    if (!TutorialPresent()) {
      if (auto* box = tyre->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
      if (auto* cap = tyre->GetComponent<engine::CapsuleCollider>()) cap->SetEnabled(false);
    }
    PunchTyre(tyre, 0.3f, 0.3f, 10);
    LimitChecker(Limiter::Tyre);
  }
  if (hud) hud->ButtonOnLimitDisabler(UIManager::limitType::Tyre, 0.2f);
}

// Rebuilds one stored tyre in the given slot. TyreAdderCounter is a cursor over the pool, so
// successive calls hand out the marked tyres in pool order. With marks 1, 0, 1 the first call
// takes index 0 and sets the cursor to 1, the second skips index 1, takes 2 and sets it to 3, and
// a third finds none, logs a warning and places nothing.
void CarManager::TyreAdder(TyrePosition* tyrePosition) {
  UIManager* hud = UIManager::Instance();
  if (hud)
    if (TyrePopUp* popup = hud->TyrePopUpObj.Get()) popup->OnetimeClick = true;
  int found = -1;
  // The marks are read by pool index but written by TyreIDsSetter under each tyre's TyreID, so the
  // two numbers have to agree.
  for (int i = std::max(0, TyreAdderCounter); i < int(Tyres.size()); ++i)
    if (PlayerPrefs::GetInt("TyreID" + std::to_string(i)) != 0) {
      found = i;
      break;
    }
  if (found < 0 || !tyrePosition) {
    spdlog::warn("{}: no marked pool tyre left for the rebuild of slot {}", gameObject()->Path(),
                 tyrePosition ? tyrePosition->name() : std::string("(none)"));
    return;
  }
  // Moves on before the entry is checked, so an empty pool entry is not tried again by the next
  // call.
  TyreAdderCounter = found + 1;
  ::Tyre* tyre = Tyres[size_t(found)].Get();
  if (!tyre) return;
  tyre->gameObject()->SetActive(true);
  // Two keys belong to one tyre: "TyreID3" says whether tyre 3 is on the car, and plain "3" holds
  // its kind. The kind is applied before the pop-up is given the tyre at the end of the rebuild.
  const int kind = PlayerPrefs::GetInt(std::to_string(tyre->TyreID));
  tyre->TyreSetter(kind);

  tyre->transform()->SetParent(tyrePosition->transform()->parent(), false);
  tyre->transform()->SetLocalPosition({});
  tyre->transform()->SetPosition(tyrePosition->transform()->position());
  if (::wheel* w = tyre->_wheel.Get()) w->StartCoroutine(w->WheelStartPosSetter());

  tyre->currentTyrePos = tyrePosition;
  tyrePosition->Tyre = tyre;
  tyrePosition->isPositionOccupied = true;

  ObjSelected(tyre->GetComponent<engine::Outline>());
  // Off without the tutorial exception of the other overload; PunchTyre brings the colliders back
  // after 0.2 s.
  if (auto* box = tyre->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  if (auto* cap = tyre->GetComponent<engine::CapsuleCollider>()) cap->SetEnabled(false);
  PunchTyre(tyre, 0.4f, 0.2f, 5);

  if (hud)
    if (TyrePopUp* popup = hud->TyrePopUpObj.Get()) popup->Converter(kind, tyre);
  TyreRotators.push_back(tyre->TyreRotate);
  ActiveTyres.push_back(tyre);

  LimitChecker(Limiter::Tyre);
  if (hud) hud->ButtonOnLimitDisabler(UIManager::limitType::Tyre, 0.02f);
}

// Adds a spare weight in the first slot that is both unoccupied and active, so slots under an
// inactive object are passed over. As with tyres, a weight is placed only when a spare and a slot
// are found.
void CarManager::WeightAdder() {
  ::Weight* weight = nullptr;
  for (const Ref<::Weight>& w : Weights)
    if (w && !w->gameObject()->activeInHierarchy()) {
      weight = w.Get();
      break;
    }
  WeightPosition* slot = nullptr;
  for (const Ref<WeightPosition>& s : WeightPositions)
    if (s && s->gameObject()->activeInHierarchy() && !s->isPositionOccupied) {
      slot = s.Get();
      break;
    }
  if (weight && slot) {
    weight->gameObject()->SetActive(true);
    ActiveWeights.push_back(weight);
    ObjSelected(weight->GetComponent<engine::Outline>());
    engine::DOPunchScale(weight->transform(), {0.4f, 0.4f, 0.4f}, 0.3f, 10, 1.0f);
    // Unlike a tyre, a weight becomes a child of the slot itself, so a local position of zero puts
    // it right on the slot and it follows the slot's movement.
    weight->transform()->SetParent(slot->transform(), false);
    weight->transform()->SetLocalPosition({});
    slot->isPositionOccupied = true;
    slot->Weight = weight;
    // WeightRemoved frees the slot through this link, so it must be set together with the slot's
    // own two fields.
    weight->currentWeightPos = slot;
  }
  WeightCount += 1;
  LimitChecker(Limiter::Weight);
  if (UIManager* hud = UIManager::Instance()) hud->ButtonOnLimitDisabler(UIManager::limitType::Weight, 0.2f);
}

// Same steps for a slot chosen by the caller. Occupancy is not checked here: the caller must pass
// a free slot, or the weight already in it loses its link from the slot.
void CarManager::WeightAdder(WeightPosition* weightPosition) {
  ::Weight* weight = nullptr;
  for (const Ref<::Weight>& w : Weights)
    if (w && !w->gameObject()->activeInHierarchy()) {
      weight = w.Get();
      break;
    }
  if (weight && weightPosition) {
    weight->gameObject()->SetActive(true);
    ActiveWeights.push_back(weight);
    ObjSelected(weight->GetComponent<engine::Outline>());
    engine::DOPunchScale(weight->transform(), {0.4f, 0.4f, 0.4f}, 0.3f, 10, 1.0f);
    weight->transform()->SetParent(weightPosition->transform(), false);
    weight->transform()->SetLocalPosition({});
    weightPosition->isPositionOccupied = true;
    weightPosition->Weight = weight;
    weight->currentWeightPos = weightPosition;
  }
  WeightCount += 1;
  LimitChecker(Limiter::Weight);
  if (UIManager* hud = UIManager::Instance()) hud->ButtonOnLimitDisabler(UIManager::limitType::Weight, 0.0f);
}

// ---- Removers

void CarManager::ObjDeleter(bool checker) {
  // Deletes whatever is outlined, choosing the remover by the component on the object. With
  // checker true, the button that added the tyre also leaves the HUD's list; TyreReplacer passes
  // false, because it has already emptied that list.
  engine::Outline* selected = currentOutlinedObj.Get();
  if (!selected) return;
  engine::GameObject* go = selected->gameObject();
  UIManager::limitType kind;
  if (::Tyre* tyre = go->GetComponent<::Tyre>()) {
    if (checker) TyreReplacerHelper(tyre);
    // The lists are cleaned before TyreRemoved, since its limit check counts ActiveTyres. With a
    // limit of 4 and three tyres, deleting one must show 2 left; erasing afterwards would show 1.
    EraseRef(ActiveTyres, tyre);
    EraseRef(TyreRotators, tyre->TyreRotate.Get());
    // The tyre may be noted at slots other than its own, so each slot's list is searched, at any
    // position in it.
    for (const Ref<TyrePosition>& s : TyrePositions)
      if (s) EraseRef(s->TriggeredTyre, static_cast<const ::Tyre*>(tyre));
    TyreRemoved();
    kind = UIManager::limitType::Tyre;
  } else if (go->GetComponent<::Platform>()) {
    PlatformRemoved();
    kind = UIManager::limitType::Platform;
  } else if (::Weight* weight = go->GetComponent<::Weight>(); weight && !weight->nonDeletable) {
    WeightRemoved();
    kind = UIManager::limitType::Weight;
  } else {
    // A weight marked nonDeletable, or an object of another kind, stays on the car and stays
    // selected, and no HUD button is enabled for it.
    return;
  }
  if (UIManager* hud = UIManager::Instance()) hud->ButtonOnLimitEnabler(kind);
}

// Undoes what TyreAdder linked for the outlined tyre. It leaves ActiveTyres and TyreRotators
// alone; ObjDeleter has erased the tyre from both by then.
void CarManager::TyreRemoved() {
  engine::Outline* selected = currentOutlinedObj.Get();
  ::Tyre* tyre = selected ? selected->GetComponent<::Tyre>() : nullptr;
  if (!tyre) return;
  if (engine::Rigidbody* body = Body()) {
    // Drops any set centre of mass and inertia, so that the body goes back to the values worked
    // out from its colliders. The other removers do the same, because each deleted part changes
    // the car's shape.
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
  }
  LimitChecker(Limiter::Tyre);
  if (TyrePosition* slot = tyre->currentTyrePos.Get()) {
    slot->isPositionOccupied = false;
    TyrePosTriggeredTyreDisabler(tyre);
    slot->Tyre = nullptr;
  } else {
    TyrePosTriggeredTyreDisabler(tyre);
  }
  tyre->TargetTyrePos = nullptr;
  // Outside tutorial levels the pop-up is told the size and design that came off. Both are read
  // while the tyre is still active and linked.
  if (!IsTutorialLevel())
    if (UIManager* hud = UIManager::Instance())
      if (TyrePopUp* popup = hud->TyrePopUpObj.Get()) popup->TyreRemoved(tyre->TyreEnumSize, tyre->TyreEnumDesign);
  selected->SetEnabled(false);
  // Deactivating is what returns the tyre to the pool: TyreAdder looks for the first inactive one.
  tyre->gameObject()->SetActive(false);
  currentOutlinedObj = nullptr;
}

// Takes the tyre from the caller instead of from the selection. ActiveTyres and TyreRotators are
// not touched, so the remaining count written by the limit check is right only if the caller has
// taken T out of ActiveTyres first.
void CarManager::TyreRemoved(::Tyre* T) {
  if (!T) return;
  if (engine::Rigidbody* body = Body()) {
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
  }
  LimitChecker(Limiter::Tyre);
  if (TyrePosition* slot = T->currentTyrePos.Get()) {
    slot->Tyre = nullptr;
    slot->isPositionOccupied = false;
  }
  TyrePosTriggeredTyreDisabler(T);
  T->TargetTyrePos = nullptr;
  if (!IsTutorialLevel())
    if (UIManager* hud = UIManager::Instance())
      if (TyrePopUp* popup = hud->TyrePopUpObj.Get()) popup->TyreRemoved(T->TyreEnumSize, T->TyreEnumDesign);
  if (engine::Outline* selected = currentOutlinedObj.Get()) {
    selected->SetEnabled(false);
    selected->gameObject()->SetActive(false);
    currentOutlinedObj = nullptr;
  }
}

void CarManager::TyrePosTriggeredTyreDisabler(::Tyre* tyre) {
  for (const Ref<TyrePosition>& s : TyrePositions) {
    // The empty check has to come first, because front() on an empty vector is undefined. The
    // comparison below covers the front entry alone; ObjDeleter does the search through the whole
    // list.
    if (!s || s->TriggeredTyre.empty()) continue;
    if (s->TriggeredTyre.front().Get() == tyre) s->TriggeredTyre.erase(s->TriggeredTyre.begin());
  }
}

void CarManager::WeightRemoved() {
  engine::Outline* selected = currentOutlinedObj.Get();
  ::Weight* weight = selected ? selected->GetComponent<::Weight>() : nullptr;
  if (!weight) return;
  // A weight leaves its active list here, whereas for tyres ObjDeleter does that step.
  EraseRef(ActiveWeights, weight);
  if (engine::Rigidbody* body = Body()) {
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
  }
  // Guarded so the count does not drop below 0, which would make the HUD offer more weights than
  // the limit allows.
  if (WeightCount > 0) WeightCount -= 1;
  LimitChecker(Limiter::Weight);
  if (WeightPosition* slot = weight->currentWeightPos.Get()) {
    slot->isPositionOccupied = false;
    slot->Weight = nullptr;
  }
  weight->TargetWeightPos = nullptr;
  selected->SetEnabled(false);
  weight->gameObject()->SetActive(false);
  currentOutlinedObj = nullptr;
}

void CarManager::PlatformRemoved() {
  // Deletes the outlined platform and closes the gap it leaves. Take A, B, C, D with B deleted, so
  // k = 1 and n = 4: D's slot is freed, D moves to C's place, C moves to B's, and the list becomes
  // A, C, D in the first three slots.
  engine::Outline* selected = currentOutlinedObj.Get();
  ::Platform* P = selected ? selected->GetComponent<::Platform>() : nullptr;
  if (!P) return;
  PlatformWeightHandler(false);
  if (PlatformCount > 0) PlatformCount -= 1;
  LimitChecker(Limiter::Platform);

  // No tyre may stay noted at the slots of a platform that is about to vanish, or a later use of
  // the pooled platform would start with stale entries.
  for (const Ref<TyrePosition>& s : P->TyrePos)
    if (s) s->TriggeredTyre.clear();

  const int k = IndexOfRef(ActivePlatforms, P);
  const int n = int(ActivePlatforms.size());
  selected->SetEnabled(false);
  P->gameObject()->SetActive(false);
  if (engine::Rigidbody* body = Body()) {
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
    // Leftover speed is dropped, so the lighter car does not drift on after the change.
    body->SetVelocity({});
  }
  // Nothing stands behind the last platform, so it just gives up its own slot. A platform that is
  // not listed also frees its slot but leaves the list alone.
  if (k < 0 || k == n - 1) {
    if (PlatformPosition* slot = P->CurrentPlatformPos.Get()) slot->isPositionOccupied = false;
    if (k >= 0) ActivePlatforms.erase(ActivePlatforms.begin() + k);
  } else {
    // Only the rearmost slot becomes empty, since those behind the gap move up by one. It must be
    // freed before the loop, which overwrites the last platform's CurrentPlatformPos.
    if (::Platform* last = ActivePlatforms[size_t(n - 1)].Get())
      if (PlatformPosition* slot = last->CurrentPlatformPos.Get()) slot->isPositionOccupied = false;
    // Runs from the rear to the front, so each mover reads the slot of the one ahead before that
    // one is given a new slot. In the other direction C would take B's slot first and D would then
    // copy B's slot from C.
    for (int j = n - 2; j >= k; --j) {
      ::Platform* mover = ActivePlatforms[size_t(j + 1)].Get();
      ::Platform* ahead = ActivePlatforms[size_t(j)].Get();
      if (!mover || !ahead || !mover->gameObject()->activeInHierarchy()) continue;
      StartCoroutine(PlatformSmoothMove(mover->transform(), ahead->transform()));
      mover->CurrentPlatformPos = ahead->CurrentPlatformPos;
    }
    // Erased after the loop, whose indexes still count the deleted platform as the place to move
    // into.
    ActivePlatforms.erase(ActivePlatforms.begin() + k);
  }
  if (CameraFollower* cam = MainCam.Get()) cam->MaxLimit -= kCameraLimitPerPlatform;

  P->PlatformDeleted();
  currentOutlinedObj = nullptr;
  // Tyre slots go away with a platform, so the tyre button and label are refreshed once it is
  // inactive.
  LimitChecker(Limiter::Tyre);
  IncreaseReArragementAreaSize();
}

engine::Routine CarManager::PlatformSmoothMove(engine::Transform* T1, engine::Transform* T2) {
  Ref<engine::Rigidbody> body(Body());
  // Kinematic while the platform slides, so forces and contacts do not throw the car about; the
  // end of the tween hands the body back to physics.
  if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(true);
  // Read once at the start, because T2 may be sliding as well during the same shift and the goal
  // must not move with it.
  const engine::Vec3 to = T2->position();
  engine::DOMove(T1, to, 0.25f).OnComplete([body] {
    if (engine::Rigidbody* b = body.Get()) b->SetIsKinematic(false);
  });
  // The routine ends after 0.1 s while the slide takes 0.25 s, so its end does not mean that the
  // platform has arrived.
  co_await engine::WaitForSeconds(0.1f);
}

// ---- Limits

void CarManager::LimitChecker(Limiter Check) {
  // Writes one kind's button state and remaining count to the HUD. Labels are clamped at 0: a
  // limit of 3 with 5 parts on the car shows 0, not -2. Callers change counts and lists first and
  // call this afterwards.
  UIManager* hud = UIManager::Instance();
  if (!hud) return;
  switch (Check) {
    case Limiter::Platform:
      SetInteractable(hud->PlatformButton, PlatformCount < PlatformLimit);
      SetText(hud->PlatformButtonText, std::max(0, PlatformLimit - PlatformCount));
      break;
    case Limiter::Weight:
      if (hud->WeightButton) SetInteractable(hud->WeightButton, WeightCount < WeightLimit);
      if (hud->WeightButtonText) SetText(hud->WeightButtonText, std::max(0, WeightLimit - WeightCount));
      break;
    case Limiter::Tyre: {
      // A tyre can be added only with both a spare in the pool and a free slot. This branch can
      // switch the button on but never off, so calling it does not disable a tyre button. The
      // label uses the length of ActiveTyres, where platforms and weights have counters.
      const bool poolLeft = std::any_of(Tyres.begin(), Tyres.end(), [](const Ref<::Tyre>& t) {
        return t && !t->gameObject()->activeInHierarchy();
      });
      const bool slotFree = std::any_of(TyrePositions.begin(), TyrePositions.end(),
                                        [](const Ref<TyrePosition>& s) { return s && s->IsFree(); });
      if (poolLeft && slotFree) SetInteractable(hud->TyreButton, true);
      SetText(hud->TyreButtonText, std::max(0, TyreLimit - int(ActiveTyres.size())));
      break;
    }
  }
}

void CarManager::AllLimitsChecker() {
  LimitChecker(Limiter::Platform);
  LimitChecker(Limiter::Weight);
  LimitChecker(Limiter::Tyre);
}

// Gives the tyre check a name without parameters, which can be called by name.
void CarManager::PlatformAvailableForTyreChecker() { LimitChecker(Limiter::Tyre); }

// ---- Body switch support

engine::Routine CarManager::TyreReplacer() {
  Ref<CarManager> self(this);
  // Fixed before the loop, because each delete shortens ActiveTyres. With three tyres the loop
  // runs three times and takes the front one each time, while the list goes from 3 to 0; comparing
  // with the live size would stop too early.
  const size_t n = ActiveTyres.size();
  // The tyres come back as the kinds on the car now. The HUD's list of the buttons that added tyres is history
  // (a deleted platform takes its tyres along, a rebuild adds tyres without a button), so it is made anew from
  // the car; the presses below fill it again.
  std::vector<Ref<engine::Button>> again;
  if (UIManager* hud = UIManager::Instance()) {
    // Has to happen while the tyres are still on the car, as the kinds are read from them. A tyre
    // without a matching button is left out and does not come back.
    for (const Ref<::Tyre>& t : ActiveTyres)
      if (engine::Button* b = DesignButtonOf(t.Get())) again.emplace_back(b);
    hud->TyreAddButtons.clear();
  }
  for (size_t i = 0; i < n; ++i) {
    if (!ActiveTyres.empty())
      if (::Tyre* first = ActiveTyres.front().Get()) {
        ObjSelected(first->GetComponent<engine::Outline>());
        ObjDeleter(false);
      }
    co_await engine::WaitForSeconds(0.02f);
    // The car may be destroyed during a wait, so self is checked after each one before a member is
    // used.
    if (!self) co_return;
    AllLimitsChecker();
  }
  for (size_t i = 0; i < again.size(); ++i) {
    co_await engine::WaitForSeconds(0.02f);
    if (!self) co_return;
    if (engine::Button* button = again[i].Get()) button->Press();
    AllLimitsChecker();
  }
}

// Prefers the button whose entry matches both size and design. The loop stops at the shorter of
// the two lists, so neither is read past its end.
engine::Button* CarManager::DesignButtonOf(const ::Tyre* t) const {
  UIManager* hud = UIManager::Instance();
  TyrePopUp* popup = hud ? hud->TyrePopUpObj.Get() : nullptr;
  if (!popup || !t) return nullptr;
  // The pop-up's design button i adds the kind of entry i of TyreTypes2.
  for (size_t i = 0; i < TyreTypes2.size() && i < popup->DesignBtns.size(); ++i)
    if (TyreTypes2[i].TyreEnumSize == t->TyreEnumSize && TyreTypes2[i].TyreEnumDesign == t->TyreEnumDesign)
      return popup->DesignBtns[i].Get();
  // No entry matches exactly, so the number of the size picks the button: a size with value 1
  // takes DesignBtns[1]. A size past the end gives null.
  const size_t bySize = size_t(t->TyreEnumSize);
  return bySize < popup->DesignBtns.size() ? popup->DesignBtns[bySize].Get() : nullptr;
}

// Takes one press out of the HUD's list when a tyre is deleted by hand. Only the first match goes,
// so after two presses of the same button and one delete, one entry remains.
void CarManager::TyreReplacerHelper(::Tyre* _Tyre) {
  UIManager* hud = UIManager::Instance();
  TyrePopUp* popup = hud ? hud->TyrePopUpObj.Get() : nullptr;
  if (!popup || !_Tyre) return;
  const size_t index = size_t(_Tyre->TyreEnumSize);
  if (index >= popup->DesignBtns.size()) return;
  engine::Button* design = popup->DesignBtns[index].Get();
  auto& list = hud->TyreAddButtons;
  auto it = std::find_if(list.begin(), list.end(), [design](const Ref<engine::Button>& b) { return b.Get() == design; });
  if (it != list.end()) list.erase(it);
}

// Writes a 0 for each pool index, so no mark from an earlier save survives.
void CarManager::TyreIDsStarter() {
  for (size_t i = 0; i < Tyres.size(); ++i) PlayerPrefs::SetInt("TyreID" + std::to_string(i), 0);
}

// Marks the tyres now on the car for the later rebuild by TyreAdder. Without the reset first, a
// tyre deleted since the last save would keep its 1 and come back.
void CarManager::TyreIDsSetter() {
  TyreIDsStarter();
  for (const Ref<::Tyre>& t : ActiveTyres)
    if (t) PlayerPrefs::SetInt("TyreID" + std::to_string(t->TyreID), 1);
}

// Areas that are unset or lack the script are skipped. Called at the start and after each change
// in the number of platforms.
void CarManager::IncreaseReArragementAreaSize() {
  for (const Ref<engine::GameObject>& area : reArrangementAreas)
    if (area)
      if (auto* script = area->GetComponent<ReArrangmentAreaScript>()) script->ChangeSize();
}

void CarManager::MeshSwitcher() {
  if (::MainPart* body = _MainPart.Get()) body->Switcher2();
}

// Applies to the tyres on the car alone; spare ones in the pool keep the setting they had.
void CarManager::TyreMeshColliderSetter(bool check) {
  for (const Ref<::Tyre>& t : ActiveTyres)
    if (t) t->TyrePhysicsSetter(check);
}
