#pragma once
/// Triangle meshes as plain data, shared by rendering (draws them) and physics (mesh colliders).
/// Content names meshes ("Box", "Cylinder", "models/tyre.obj"); modules register providers that make them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{}, extents{};
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const;
  void Encapsulate(Vec3 p);
  static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;      // optional, per vertex
  std::vector<uint32_t> indices;  // triangles
  Bounds bounds;
  /// Bumped when the data changes, so GPU buffers and collision shapes rebuild.
  uint64_t version = 1;

  void RecalculateBounds();
  void RecalculateNormals();
};

using MeshPtr = std::shared_ptr<MeshData>;

/// Named meshes. A provider answers names it knows (nullptr otherwise); results are cached by name.
struct MeshLibrary {
  using Provider = std::function<MeshPtr(const std::string& name)>;
  static void AddProvider(Provider p);
  /// nullptr when no provider knows the name.
  static MeshPtr Find(const std::string& name);
  static void Add(const std::string& name, MeshPtr mesh);
};

/// Meshes in content are their names.
template <>
struct FieldCodec<MeshPtr> {
  static std::string Name() { return "mesh"; }
  static bool Read(MeshPtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { ctx.Error("expected a mesh name, got " + engine::JsonExcerpt(j)); return false; }
    v = MeshLibrary::Find(j.get<std::string>());
    if (!v) { ctx.Error("unknown mesh \"" + j.get<std::string>() + "\""); return false; }
    return true;
  }
  static nlohmann::json Write(const MeshPtr& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
};

}  // namespace engine
