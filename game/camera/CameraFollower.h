#pragma once
// The main camera's controller: the level intro, the close build view, zooming out to the start view and
// back, sideways panning, following the car at every fixed step and the fall view. The camera sits in a rig
// camera → parent → grandparent; the grandparent is the camera-target rig the intro moves.
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Geometry.h"
#include "engine/tween/Tween.h"

class CameraFollower : public engine::MonoBehaviour {
 public:
  /// Followed: the car hub's CameraTarget, taken at set-up.
  engine::Ref<engine::Transform> Target;
  /// Looked at while rotating (falls).
  engine::Ref<engine::Transform> TargetRot;
  /// Camera position − target position while following.
  engine::Vec3 offset{};
  /// The offset of the close build view.
  engine::Vec3 offsetZoomedIN{};
  /// The offset saved before the close view was set up.
  engine::Vec3 PrevOffset{};
  float Damping = 5.0f;
  float DampingRot = 1.0f;
  /// The range of offset.x for panning.
  float MinLimit = 0, MaxLimit = 0;
  bool PositionBool = false;
  bool PositionFallBool = false;
  bool PositionAtPlaceBool = false;
  bool RotateBool = false;
  bool RightSide = false;
  bool isOffsetIncreased = false;
  bool isTestRot = false;
  bool ZoomBool = false;
  engine::Vec3 TargetTop{};
  /// The level's start view, and one per checkpoint.
  engine::Ref<engine::Transform> StartingAngle;
  std::vector<engine::Ref<engine::Transform>> StartingAngles;
  int32_t StartingAngleIndex = 0;
  /// The close view (world position and Euler angles).
  engine::Vec3 StartingCameraParentPos{};
  engine::Vec3 StartingCameraParentRot{};
  /// Start view position − close view position.
  engine::Vec3 Difference{};
  engine::Quat CamRotinit{};
  engine::Ref<engine::Transform> CameraTargets;
  engine::Ref<engine::Transform> CameraParent;
  engine::Ref<engine::Transform> CameraGrandParent;
  engine::Ref<engine::GameObject> ZoomedInCameraTarget;
  engine::Ref<engine::GameObject> ZoomedOutCameraTarget;
  engine::Ref<engine::GameObject> ParticleConfetti;
  /// The part of the screen (viewport fractions: x, y, width, height) the build view shows the whole car in,
  /// whatever its length: keeping the close view's angles, the camera centres the car in this frame and backs
  /// away along its view axis (never nearer than the rig's close view) until the car fits. Empty: the close
  /// view stays where the rig puts it.
  engine::Rect BuildFrame{};

  /// The intro routine; `CameraBool` replays it after a checkpoint.
  engine::Routine GettingReady(bool CameraBool);
  /// Starts GettingReady (content and other components call it by name).
  void StartGettingReady(bool CameraBool);
  engine::Routine GettingReady2();
  void ZoomToggle();
  void ZoomSlide();
  void MoveBack(float speed);
  void OffsetIncreaser();
  void OffsetDecreaser();
  void OffsetDecreaser2();
  void OffsetChanger(int Count);
  void OffsetCalculator();
  void OffsetCalculator(engine::Vec3 Deduction);
  void OffsetCalculator(engine::Transform* T);
  void OffsetZoomOut();
  void ZoomAnglesSetters();
  /// The fresh-attempt start, 0.04 s after set-up.
  void Starter();

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;

  /// The car hub's camera controller, else the main camera's.
  static CameraFollower* Main();
  /// The current start view (StartingAngles at StartingAngleIndex, clamped).
  engine::Transform* CurrentStartView() const;
  /// The car hub's tables where their slide-in ends (a retry puts them there at once).
  void TablesInPlace();

 private:
  void StartSetter();
  void CloseViewSetUp();
  void ZoomOut();
  void ZoomIn();
  void SetZoomButtonInteractable(bool on);
  /// Re-frames the close view for the car as it is now (see BuildFrame); moves the followed offset with it
  /// while the build view is up.
  void FrameBuildView();
  bool m_removed = false;
  // The level's start (the retry set-up or the intro) runs once per load; later enables only re-frame.
  bool m_levelStarted = false;
  bool m_fallTopSet = false;
  // The close view as the rig gives it, before any framing.
  engine::Vec3 m_designCloseOffset{};
  // The camera follows the close view (the build view): framing moves it.
  bool m_buildView = false;
  // The car's box (relative to the target) the close view was last framed for.
  engine::Vec3 m_framedMin{}, m_framedMax{};
  bool m_framed = false;
  // How far the framing moved the followed view sideways: the panning range [MinLimit, MaxLimit] moves with it.
  float m_panShift = 0;
};
