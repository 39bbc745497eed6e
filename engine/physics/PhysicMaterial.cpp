/*
 * Combines the surface values of two touching materials, looks named materials up in the current
 * physics world and converts materials to and from JSON. In content a string is a library name, an
 * object is a separate material and null is no material; writing chooses the name only while the
 * library holds that very object. The library functions keep no state of their own: without a
 * current world Find gives null and Add does nothing, so names resolve only while a world exists.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The enum values can't be compared directly, because Multiply is 1 and Minimum is 2 while
// Multiply must win over Minimum.
int Priority(PhysicMaterialCombine c) {
  switch (c) {
    case PhysicMaterialCombine::Average: return 0;
    case PhysicMaterialCombine::Minimum: return 1;
    case PhysicMaterialCombine::Multiply: return 2;
    case PhysicMaterialCombine::Maximum: return 3;
  }
  return 0;
}

// Takes the enum's number from 0 to 3 or its exact, case-sensitive name. On false, `out` is left
// as it was.
bool ReadCombine(const nlohmann::json& v, PhysicMaterialCombine& out) {
  if (v.is_number_integer()) {
    int i = v.get<int>();
    if (i < 0 || i > 3) return false;
    out = PhysicMaterialCombine(i);
    return true;
  }
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  if (s == "Average") out = PhysicMaterialCombine::Average;
  else if (s == "Multiply") out = PhysicMaterialCombine::Multiply;
  else if (s == "Minimum") out = PhysicMaterialCombine::Minimum;
  else if (s == "Maximum") out = PhysicMaterialCombine::Maximum;
  else return false;
  return true;
}

// These spellings must match the ones ReadCombine accepts, or a written material could not be read
// back.
const char* CombineName(PhysicMaterialCombine c) {
  switch (c) {
    case PhysicMaterialCombine::Average: return "Average";
    case PhysicMaterialCombine::Multiply: return "Multiply";
    case PhysicMaterialCombine::Minimum: return "Minimum";
    case PhysicMaterialCombine::Maximum: return "Maximum";
  }
  return "Average";
}

}  // namespace

float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine ruleA, PhysicMaterialCombine ruleB) {
  // Equal priorities mean equal rules, so swapping the two surfaces gives the same result. With
  // 0.6 under Average and 0.2 under Minimum, Minimum wins and the result is 0.2, not 0.4.
  PhysicMaterialCombine rule = Priority(ruleA) >= Priority(ruleB) ? ruleA : ruleB;
  switch (rule) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

const PhysicMaterial& PhysicMaterial::Default() {
  static const PhysicMaterial m{"Default"};
  return m;
}

PhysicMaterialPtr PhysicMaterialLibrary::Find(const std::string& name) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->FindMaterial(name) : nullptr;
}

void PhysicMaterialLibrary::Add(PhysicMaterialPtr material) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddMaterial(std::move(material));
}

// Fills `out` key by key: missing keys keep the value it came with, and a failure leaves the keys
// read so far changed.
bool ReadPhysicMaterial(const nlohmann::json& j, PhysicMaterial& out, std::string& problem) {
  if (!j.is_object()) {
    problem = ": expected a material object, got " + j.dump();
    return false;
  }
  for (auto& [key, v] : j.items()) {
    // Picks the field to write for a numeric key; null sends the key on to the other branches.
    float* number = key == "dynamicFriction" ? &out.dynamicFriction
                    : key == "staticFriction" ? &out.staticFriction
                    : key == "bounciness"     ? &out.bounciness
                                              : nullptr;
    if (number) {
      if (!v.is_number() || v.get<float>() < 0) {
        problem = "/" + key + ": expected a number of at least 0, got " + v.dump();
        return false;
      }
      *number = v.get<float>();
    } else if (key == "frictionCombine" || key == "bounceCombine") {
      if (!ReadCombine(v, key == "frictionCombine" ? out.frictionCombine : out.bounceCombine)) {
        problem = "/" + key + ": expected Average, Multiply, Minimum or Maximum, got " + v.dump();
        return false;
      }
    } else if (key == "name") {
      if (!v.is_string()) {
        problem = "/name: expected a string, got " + v.dump();
        return false;
      }
      out.name = v.get<std::string>();
    } else {
      problem = "/" + key + ": not a material property (dynamicFriction, staticFriction, bounciness, frictionCombine, "
                            "bounceCombine, name)";
      return false;
    }
  }
  // The loop checks just the lower limit, which is all friction has. A bounciness of 1.5 gets
  // through it and is refused here.
  if (out.bounciness > 1) {
    problem = "/bounciness: must be between 0 and 1";
    return false;
  }
  return true;
}

bool FieldCodec<PhysicMaterialPtr>::Read(PhysicMaterialPtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (j.is_string()) {
    // The pointer is the library's own object, so a later change to that material reaches everyone
    // who named it.
    v = PhysicMaterialLibrary::Find(j.get<std::string>());
    if (!v) {
      ctx.Error("unknown physic material \"" + j.get<std::string>() + "\" (materials are named in project.json under "
                "physics.materials)");
      return false;
    }
    return true;
  }
  // Parsing into a fresh object means a bad value can't leave a half-read material in `v`.
  auto m = std::make_shared<PhysicMaterial>();
  std::string problem;
  if (!ReadPhysicMaterial(j, *m, problem)) {
    ctx.Error("physic material" + problem);
    return false;
  }
  v = std::move(m);
  return true;
}

nlohmann::json FieldCodec<PhysicMaterialPtr>::Write(const PhysicMaterialPtr& v) {
  if (!v) return nullptr;
  // Compares pointers, not names: a separate material that merely shares a library name is written
  // out in full, as its name alone would read back as the library's material.
  if (!v->name.empty() && PhysicMaterialLibrary::Find(v->name) == v) return v->name;
  return {{"name", v->name},
          {"dynamicFriction", v->dynamicFriction},
          {"staticFriction", v->staticFriction},
          {"bounciness", v->bounciness},
          {"frictionCombine", CombineName(v->frictionCombine)},
          {"bounceCombine", CombineName(v->bounceCombine)}};
}

}  // namespace engine
