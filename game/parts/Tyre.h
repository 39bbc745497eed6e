#pragma once
// A pooled tyre: its kind (mesh, collider size and material), and picking it up, dragging it and dropping it
// into a tyre slot.
#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/PhysicMaterial.h"
#include "game/core/Enums.h"

namespace engine {
class Spinner;
class CapsuleCollider;
class BoxCollider;
class ParticleSystem;
class Outline;
}  // namespace engine

class TyrePosition;
class TyreHighlight;
class wheel;

/// The skid and smoke pieces of one tyre kind.
struct TyreMeshesSkids {
  engine::Ref<engine::GameObject> Mesh;
  engine::Ref<engine::Transform> SkidMarkPoint1;
  engine::Ref<engine::Transform> SkidMarkPoint2;
  engine::Ref<engine::ParticleSystem> ParticleEffectSmokeLeft;
  engine::Ref<engine::ParticleSystem> ParticleEffectSmokeRight;
};

template <>
struct engine::FieldCodec<TyreMeshesSkids> {
  static std::string Name() { return "TyreMeshesSkids"; }
  static bool Read(TyreMeshesSkids& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const TyreMeshesSkids& v);
};

class Tyre : public engine::MonoBehaviour {
 public:
  // Designer.
  engine::PhysicMaterialPtr _Bouncy;
  /// By tyretype.
  std::vector<TyreMeshesSkids> tyreMeshesSkids;
  engine::Ref<engine::Spinner> TyreRotate;
  /// By tyretype.
  std::vector<engine::PhysicMaterialPtr> TyrePhysics;
  /// By tyretype; each carries a capsule collider that gives the size of that kind.
  std::vector<engine::Ref<engine::GameObject>> TyreMeshes;
  tyreEnumDesign TyreEnumDesign = tyreEnumDesign::Design1;
  tyreEnumSize TyreEnumSize = tyreEnumSize::small;

  // Run time.
  /// Its index in the car's tyre pool.
  int TyreID = 0;
  engine::Ref<TyrePosition> currentTyrePos;
  /// The slot it would drop into.
  engine::Ref<TyrePosition> TargetTyrePos;
  bool inHand = false;
  std::vector<engine::Ref<TyreHighlight>> TyreHighlighters;
  /// Its current tyretype.
  int CurrTyreIndex = 0;
  bool CurrTyreIndexBool = false;
  bool SoundBool = false;
  bool BouncyBool = false;
  float minX = 0;
  /// Set while a drag may be in progress.
  std::optional<float> lastMousePoint;
  int UILayer = 0;
  engine::Ref<engine::CapsuleCollider> capCol;
  engine::Ref<engine::CapsuleCollider> _wheelCollider;
  engine::Ref<::wheel> _wheel;

  /// Shows kind `tyreIndex`, sizes the capsule and the wheel from it and stores the kind under the TyreID key.
  void TyreSetter(int tyreIndex);
  /// TyreSetter with the car's tyre kind.
  void SetTyre();
  /// Ends a drag: settles on the target slot (or back on its own); `ignore` when the drag ended over the UI.
  void TouchUpFunc(bool ignore);
  void TyrePhysicsSetter(bool check);
  void TyrePhysicsSetter(bool check, int index);
  void BouncyPhysicMaterialApplier();
  void BouncyPhysicMaterialRemover();
  void BouncyPhysicMaterialApplierCaller();
  void LayerIgnoreDisabler();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void ShowMarker(TyrePosition* s);
  void HideMarkers();
};
