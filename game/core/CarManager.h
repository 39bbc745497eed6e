#pragma once
// The car hub: the level designer's set-up of the car (limits, part pools, slots, course references), the state
// of the build (parts on the car, the selection, the counters on the build buttons) and of the drive. Nearly
// every other component reads or writes these fields through CarManager::Instance().
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/core/Enums.h"

namespace engine {
class Button;
class Rigidbody;
class Renderer;
class Outline;
class Spinner;
class ParticleSystem;
class SplineFollower;
}  // namespace engine

class Platform;
class PlatformPosition;
class PlatformMesh;
class Tyre;
class TyrePosition;
class Weight;
class WeightPosition;
class MainPart;
class CarBuilt;
class PrefsManager;
class CameraFollower;
class CheckPointFlag;

class CarManager : public engine::Singleton<CarManager> {
 public:
  /// Argument of LimitChecker (ordered differently from UIManager::limitType).
  enum class Limiter : int32_t { Platform = 1, Tyre = 2, Weight = 3 };
  /// Body design; Mesh1 is the alternative body.
  enum class platformtype : int32_t { Mesh0 = 0, Mesh1 = 1, Mesh2 = 2, Mesh3 = 3, Mesh4 = 4, Mesh5 = 5, Mesh6 = 6, Mesh7 = 7 };
  enum class weighttype : int32_t { Mesh0 = 0, Mesh1 = 1 };

  /// The mass a platform adds to the car.
  static constexpr float weightAmount = 2.5f;
  /// How much the camera's panning range grows per platform.
  static constexpr float kCameraLimitPerPlatform = 0.4f;

  // ---- Level set-up (designer).
  LevelType levelType = LevelType::Simple;
  bool SplineLevel = false;
  bool isNonTableLevel = false;
  bool MultiGapLevel = false;
  bool CameraSwitchBool = false;
  bool isLongLengthLevel = false;
  bool isHurdleNoSoundLevel = false;
  bool isinTestingMode = false;
  bool isBouncyEnabled = false;
  bool isReversing = false;
  bool isUsingSwapButton = false;
  tyretype SlopeTyreRule = tyretype::smallDesign1;
  int32_t TyreLimit = 0;
  /// Counts the main body as one platform.
  int32_t PlatformLimit = 1;
  int32_t WeightLimit = 0;
  int32_t fixedStartTyreLimit = 0;
  int32_t fixedStartPlatformLimit = 0;
  int32_t fixedStartweightLimit = 0;
  std::vector<int32_t> CheckPointTyres;
  std::vector<int32_t> CheckPointPlatforms;
  std::vector<int32_t> CheckPointWeights;
  std::vector<tyreTypes2> CheckpointTyreStyles;
  /// Tyre kinds the pop-up offers at level start, with their quotas.
  std::vector<tyreTypes2> TyreTypes2;
  tyreEnumDesign TyreDesign = tyreEnumDesign::Design1;
  int32_t KeyIndex = 0;
  engine::Ref<engine::Transform> Target;
  engine::Ref<engine::Transform> CameraParent;
  engine::Ref<engine::Transform> CameraTarget;
  engine::Ref<engine::Renderer> MiddleObj;
  engine::Ref<engine::Renderer> MainPart;
  engine::Ref<engine::GameObject> Slope;
  std::vector<engine::Ref<engine::GameObject>> Slopes;
  engine::PhysicMaterialPtr ZeroFriction;
  engine::PhysicMaterialPtr SomeFriction;
  engine::Ref<engine::GameObject> RippleEffect;
  /// Where tyres and weights of a deleted platform are put back.
  engine::Ref<engine::Transform> TyreParent;
  engine::Ref<engine::Transform> WeightParent;
  engine::Ref<engine::Transform> CarPositioner;
  std::vector<engine::Ref<engine::Transform>> Tables;
  std::vector<engine::Ref<engine::GameObject>> TablesToDisappear;
  std::vector<engine::Ref<engine::GameObject>> TablesToAppear;
  /// One flag per checkpoint (its component comes with the course).
  std::vector<engine::Ref<CheckPointFlag>> Flags;
  std::vector<engine::Ref<engine::GameObject>> CheckPointsObj;
  std::vector<engine::Ref<engine::GameObject>> reArrangementAreas;
  /// Pools (all inactive at start) and slots, in order of use.
  std::vector<engine::Ref<::Platform>> Platforms;
  std::vector<engine::Ref<PlatformPosition>> PlatformPositions;
  /// A tyre's TyreID is its index here.
  std::vector<engine::Ref<::Tyre>> Tyres;
  std::vector<engine::Ref<::Weight>> Weights;
  std::vector<engine::Ref<WeightPosition>> WeightPositions;
  platformtype PlatformType = platformtype::Mesh0;
  tyretype TyreType = tyretype::smallDesign1;
  weighttype WeightType = weighttype::Mesh0;
  engine::Ref<engine::Transform> GoAngle;

  // ---- Build state.
  /// Every tyre slot of the car in numbering order.
  std::vector<engine::Ref<TyrePosition>> TyrePositions;
  /// Parts on the car, in the order added.
  std::vector<engine::Ref<::Platform>> ActivePlatforms;
  std::vector<engine::Ref<::Tyre>> ActiveTyres;
  std::vector<engine::Ref<::Weight>> ActiveWeights;
  /// Platforms on the car counting the main body.
  int32_t PlatformCount = 1;
  int32_t WeightCount = 0;
  /// Cursor into the tyre pool for the rebuild.
  int32_t TyreAdderCounter = 0;
  /// The selected part's outline.
  engine::Ref<engine::Outline> currentOutlinedObj;
  int32_t CurrentTyreIndex = 0;
  int32_t PrevTyreIndex = 0;
  std::vector<engine::Ref<engine::Spinner>> TyreRotators;
  std::vector<engine::Ref<engine::Rigidbody>> RigidbodiesToDisable;
  std::vector<engine::Ref<::PlatformMesh>> PlatformMeshParents;
  engine::Ref<::Tyre> MinTyre;
  engine::Ref<::Tyre> MaxTyre;
  int32_t MinTyrePos = 0;
  int32_t MaxTyrePos = 0;
  std::vector<int32_t> TempTyrepos;
  bool TyrePosCalculatorBool = false;
  engine::Ref<engine::ParticleSystem> ParticleEffectSmokeLeft;
  engine::Ref<engine::ParticleSystem> ParticleEffectSmokeRight;
  bool inHand = false;
  bool CarUnSetBool = false;
  bool MediumTyreNotToShowButton2 = false;
  bool isTriangularMesh = false;
  bool gameStartedFirstTime = false;
  engine::Ref<::MainPart> _MainPart;
  engine::Ref<::CarBuilt> _CarBuilt;
  engine::Ref<CameraFollower> MainCam;
  engine::Ref<engine::GameObject> ParticleConfetti;
  engine::Ref<engine::SplineFollower> CarSpline;
  engine::Ref<engine::GameObject> Temp;
  /// The car's rearrangement point: the sensor tagged "ReArrangementCol".
  engine::Ref<engine::Transform> RearrangementAreaObj;
  engine::Ref<engine::GameObject> CheckPointTriggeredObj;
  engine::Ref<engine::GameObject> gameKey;

  // ---- Drive state.
  bool GoBool = false, MoveBool = false, StuckBool = false, StuckStartBool = false, FallingDown = false, Fell = false,
       OnetimeFall = false, OnetimeSound = false, UpForceApplied = false, AtMiddleBool = false, SlopeBool = false,
       splineStartBool = false, splineReachedBool = false, OnMovingTable = false, isCarSwinging = false,
       hitByTrain = false, isNotFreezingPosZ = false, TyreTouchingGround = false, PlatformTouchingGround = false,
       BallForceApplied = false, FallSoundPlayed = false, OutsideRearrangementArea = false,
       IsCarExitFromRearrangement = false;
  float SpeedSlowFactor = 0, SpeedFactor2 = 0, Tim = 0;
  float startValue = 0.001f, endValue = 0.012f;
  engine::Vec3 oldPos{};

  // ---- Gift of the level.
  std::string giftPannelName = "SurpriseBg";
  std::string giftClaimPannelName = "ClaimRewadPanel";
  bool showRewardPannel = false;
  RewardType giftType = RewardType::Body;
  int32_t tyreSpriteNumber = 0, bodySpriteNumber = 0, weightSpriteNumber = 0;
  float StartingGiftVal = 0, EndingGiftVal = 0;

  // ---- Start-up.
  void Awake() override;
  void Start() override;
  /// The level-start analytics event (called by name 4 s after level start).
  void AnalyticsEventCaller();
  /// PlatformMeshParents ← every PlatformMesh of the scene.
  void PlatformMeshParentSetter();
  /// Build-phase constraints: x position, x and y rotation frozen.
  void RigidbodyConstraintEnabler();

  // ---- Adding, removing and limiting parts.
  /// Makes Obj the selection: only its outline is on.
  void ObjSelected(engine::Outline* Obj);
  void PlatformAdder(float duration);
  /// The player adds a tyre at the first free slot.
  void TyreAdder();
  /// The rebuild puts the next marked pool tyre on `tyrePosition`.
  void TyreAdder(TyrePosition* tyrePosition);
  void WeightAdder();
  void WeightAdder(WeightPosition* weightPosition);
  /// Deletes the selected part; `checker` when the player pressed delete.
  void ObjDeleter(bool checker);
  void TyreRemoved();
  void TyreRemoved(::Tyre* T);
  void WeightRemoved();
  void PlatformRemoved();
  /// T1 glides to where T2 is (the car body is kinematic meanwhile).
  engine::Routine PlatformSmoothMove(engine::Transform* T1, engine::Transform* T2);
  void TyrePosTriggeredTyreDisabler(::Tyre* tyre);
  void PlatformWeightHandler(bool weightHandle);
  void LimitChecker(Limiter Check);
  void AllLimitsChecker();
  void PlatformAvailableForTyreChecker();
  /// Re-seats the tyres on the slots of a new body design.
  engine::Routine TyreReplacer();
  void TyreReplacerHelper(::Tyre* _Tyre);
  /// The tyre pop-up's design button that adds tyres of `t`'s kind (nullptr without a pop-up).
  engine::Button* DesignButtonOf(const ::Tyre* t) const;
  void TyreIDsStarter();
  void TyreIDsSetter();
  /// Resizes every rearrangement area for the car's length.
  void IncreaseReArragementAreaSize();
  /// The body switch (the HUD's swap button).
  void MeshSwitcher();
  /// The kind's physic material on every tyre on the car (none when `check` is false).
  void TyreMeshColliderSetter(bool check);

  // ---- Drive (the car moves only while the Go control is held).
  /// The first press of Go: saves the build, merges the parts into the car body and starts the drive.
  void Go();
  engine::Routine CarMove();
  /// Survey of the occupied tyre slots (once per press of Go): MinTyre / MaxTyre and their slot numbers.
  void TyrePosCalculator(bool DontCall);
  void TyrePosCalculatorCaller();
  /// Takes the smoke of MinTyre's current kind and puts it under that tyre.
  void ParticleEffectSmokeFunc();
  /// Declares the car stuck when 31 driving ticks brought less than 0.1 of progress; re-arms itself otherwise.
  engine::Routine StuckChecker(bool firstTime);
  /// Driving steps without progress before a car is stuck.
  static constexpr int kStuckTicks = 31;
  /// A checkpoint is passed and its rearrangement stop is still ahead: the car rolls on into the area even when
  /// Go is let go, so it always stops where the rebuild happens.
  bool RollingIntoRearrangement() const {
    return CheckPointTriggeredObj && !IsCarExitFromRearrangement && !reArrangementAreas.empty() && !Fell && !StuckBool;
  }
  /// Keeps the car body kinematic where it stands (the build, a rebuild in a rearrangement area), so the drive
  /// starts from the same state however long the player took; let go, the body starts from rest.
  void HoldStill(bool hold);
  bool IsHeldStill() const { return m_held; }
  void SlopeMeshColliderSetter(bool check);
  /// True when the car is too weak for a slope (too few tyres for its length, or too small a tyre kind).
  bool SlopeConditionChecker() const;
  /// Driving constraints: x and y rotation frozen, z position too unless knocked sideways; none after a train.
  void RigidbodyConstraintDisabler();
  void TyresRotatorEnabler();
  void TyreRotatorDisabler();
  /// The spline follower reached the end of its path.
  void splineReached();
  void ForceAdder();
  void PositionDisabler();
  void goButtonHolderDisabler();

  // ---- Contacts, checkpoints and the finish.
  void OnCheckPointTriggered();
  /// 0.2 s after a checkpoint: stores its index and hides its trigger.
  void PrefSetter();
  void IncreaseCheckPointsLimit2();
  /// 1 s after a checkpoint: raises the limits by that checkpoint's increases and stores them once.
  void IncreasingLimitsOnCheckPoint(bool calledOnStart);
  /// The rebuild at stored checkpoint `index`: limits raised as if every checkpoint up to it was passed.
  void CheckPointHandler(int index);
  /// Pads the per-checkpoint increase lists with zeros to one entry per checkpoint.
  void CheckPointLimitsSetter();
  /// The car falls (also called by obstacles): camera turns to watch, failure panel 0.5 s later. Once.
  void Falling();
  engine::Routine Finish();
  void FinishCaller();
  /// The finish target saw the car arrive: the car stops for good and the level-complete panel follows.
  void Finish2();
  /// Waits T seconds and until the carried blocks have settled, then opens the level-complete panel.
  engine::Routine LevelCompletePanelInvoker(float T);
  /// The car entered a rearrangement area: stops it once per checkpoint for rebuilding.
  void StopCarOneTime();
  void ChangeCam();
  void TyreTouchingGroundDisabler();
  /// The tilt button: turns the car 10° about its rearrangement point (or lifts its front).
  void addForceOnPlatform();

  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

  /// The car's own rigid body.
  engine::Rigidbody* Body() const;

 private:
  static constexpr int kTyreKinds = 12, kTyreSizes = 3;
  /// The inventory's stored tyre and body choice, applied when the car wakes.
  void LoadChosenSkins(const PrefsManager* prefs);
  void LoadStoredLimits();
  void PunchTyre(::Tyre* t, float strength, float duration, int vibrato);
  bool IsSlope(const engine::GameObject* o) const;
  void FailPanel();
  void DriveFactorsStep();
  /// What the build leaves running is finished before the car sets off: placement tweens, weights settling.
  void SettleBuild();
  engine::Ref<engine::Rigidbody> m_body;
  bool m_held = false;
  bool m_restartPhysics = false;
  engine::Coroutine m_stuckRoutine;
};
