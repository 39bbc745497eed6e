#pragma once
/// Surface properties of colliders: friction, bounciness and how two touching surfaces combine them.
#include <memory>
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

/// How two touching surfaces combine a value. When the two materials ask for different rules, the one of
/// higher priority wins: Maximum > Multiply > Minimum > Average.
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

/// A shared surface description. Colliders hold it by pointer, so a change applies to every collider using it
/// from the next contact on.
struct PhysicMaterial {
  std::string name;
  /// Friction while sliding.
  float dynamicFriction = 0.6f;
  /// Friction while at rest relative to the other surface.
  float staticFriction = 0.6f;
  /// 0: no bounce; 1: no energy lost.
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  /// Combines one value of two surfaces by the rule of higher priority.
  static float Combine(float a, float b, PhysicMaterialCombine ruleA, PhysicMaterialCombine ruleB);
  /// What a collider without a material uses (0.6, 0.6, 0, average).
  static const PhysicMaterial& Default();
};

using PhysicMaterialPtr = std::shared_ptr<PhysicMaterial>;

/// Named materials of the running engine: those of project.json's "physics.materials" object, plus any added
/// at run time. Content names a material by these names.
struct PhysicMaterialLibrary {
  /// nullptr when no engine runs or the name is unknown.
  static PhysicMaterialPtr Find(const std::string& name);
  /// Adds or replaces the material of `material->name`.
  static void Add(PhysicMaterialPtr material);
};

/// Reads a material object {"dynamicFriction": 0.2, "staticFriction": 0.3, "bounciness": 0,
/// "frictionCombine": "Minimum", "bounceCombine": "Average"}; on a bad value returns false with `problem` set
/// to "/key: what is wrong".
bool ReadPhysicMaterial(const nlohmann::json& j, PhysicMaterial& out, std::string& problem);

/// In content a material is a library name, an inline material object, or null (the default material).
template <>
struct FieldCodec<PhysicMaterialPtr> {
  static std::string Name() { return "physic material"; }
  static bool Read(PhysicMaterialPtr& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const PhysicMaterialPtr& v);
};

}  // namespace engine
