/*
 * Derives bounds and normals from vertex data and finds meshes by name. Find asks the cache first,
 * then the providers in the order they were added, and caches the first mesh returned. All callers
 * share that mesh, so changing its data affects each of them.
 */
#include "engine/core/MeshData.h"

#include <map>
#include <mutex>

namespace engine {

bool Bounds::Contains(Vec3 p) const {
  Vec3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

void Bounds::Encapsulate(Vec3 p) {
  // The existing box always counts, so a default one still includes the origin.
  Vec3 mn = min(), mx = max();
  mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
  mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  *this = FromMinMax(mn, mx);
}

void MeshData::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  Vec3 mn = positions[0], mx = positions[0];
  for (Vec3 p : positions) {
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
  }
  bounds = Bounds::FromMinMax(mn, mx);
}

void MeshData::RecalculateNormals() {
  normals.assign(positions.size(), Vec3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
    Vec3 n = Cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in a
    // shared vertex's normal.
    for (int k = 0; k < 3; ++k) normals[indices[i + size_t(k)]] += n;
  }
  for (auto& n : normals) n = n.Normalized();
  ++version;
}

namespace {
struct Lib {
  std::vector<MeshLibrary::Provider> providers;
  std::map<std::string, MeshPtr> cache;
};
Lib& lib() {
  static Lib l;
  return l;
}
}  // namespace

void MeshLibrary::AddProvider(Provider p) { lib().providers.push_back(std::move(p)); }

MeshPtr MeshLibrary::Find(const std::string& name) {
  auto& l = lib();
  if (auto it = l.cache.find(name); it != l.cache.end()) return it->second;
  for (auto& p : l.providers)
    if (MeshPtr m = p(name)) {
      if (m->name.empty()) m->name = name;
      // Only hits are stored; a provider added later can still answer a name that failed before.
      l.cache[name] = m;
      return m;
    }
  return nullptr;
}

void MeshLibrary::Add(const std::string& name, MeshPtr mesh) {
  if (mesh && mesh->name.empty()) mesh->name = name;
  lib().cache[name] = std::move(mesh);
}

}  // namespace engine
