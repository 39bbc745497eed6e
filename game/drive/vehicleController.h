#pragma once
// A self-contained arcade car driven from the keyboard (arrows / WASD): Awaker() builds its own physics rig (a
// body with a capsule per wheel mesh, a suspension body on a character joint), then each step pushes, grips and
// turns the body from the inputs. Lights and indicators follow the inputs. No level component calls it; it runs
// only where a scene places it and calls Awaker().
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"

namespace engine {
class Rigidbody;
class Renderer;
class BoxCollider;
struct MeshData;
}  // namespace engine

class vehicleController : public engine::MonoBehaviour {
 public:
  // Designer.
  engine::Ref<engine::GameObject> vehicleBody;
  std::vector<engine::Ref<engine::GameObject>> _wheelsMeshes;
  engine::PhysicMaterialPtr tirePhysicsMat;
  engine::PhysicMaterialPtr bodyPhysicsMat;
  float horsepower = 220;
  float steering = 70;
  float tireGrip = 100;
  float wheelHangDistance = 1;
  bool wheelTiltWithBody = true;
  engine::Vec3 suspensionLengths{0.4f, 0, 0.4f};
  float suspensionTension = 15;
  float tireTrailWidth = 0.5f;
  bool autoCorrectRot = true;
  engine::Ref<engine::Renderer> brakelights, headlights, indicatorLEFT, indicatorRIGHT;
  engine::MaterialPtr brakelightON, brakelightOFF, headlightsON, headlightsOFF, indicatorON, indicatorOFF;
  /// Builds the rig when the controller starts (scenes that place a controller set this).
  bool buildOnStart = false;

  // Run time.
  std::vector<engine::Ref<engine::GameObject>> _colliders;
  engine::Ref<engine::GameObject> physicsBody;
  engine::Ref<engine::Rigidbody> rbody;
  engine::Ref<engine::GameObject> wheels;
  engine::Ref<engine::GameObject> suspensionBody;
  engine::Ref<engine::Rigidbody> jbody;
  engine::Ref<engine::BoxCollider> colSuspension;
  engine::Ref<engine::BoxCollider> colBody;
  float inputX = 0, inputY = 0, xVel = 0, zVel = 0;
  bool touchLB = false, touchLF = false, touchRB = false, touchRF = false;
  int tiresOnGround = 0, FtiresOnGround = 0, BtiresOnGround = 0;
  float airTime = 0, unstableTime = 0;
  bool roofOnGround = false;
  engine::Vec3 defaultCOG{};
  float boundSize = 1;
  bool headsON = true;
  bool brakesON = false, indLeftON = false, indRightON = false;
  float indLtime = 0, indRtime = 0;
  bool speedboostON = false;
  float speedboostLife = 0, speedboostStrength = 0;

  /// Builds the physics rig from the wheel meshes.
  void Awaker();
  /// The wheel's size from its mesh bounds (sets boundSize).
  float getDiameter(const engine::MeshData* mesh);
  void hitSpeedBoost(engine::GameObject* fireTrailL, engine::GameObject* fireTrailR);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  bool HasRig() const;
  void Lights();
};
