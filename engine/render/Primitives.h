#pragma once
/// Procedural meshes, registered with MeshLibrary under their names. A bare name gives the standard size;
/// a name with arguments bakes other sizes into the mesh (so rounding is not stretched by object scale):
///   "Box"            1 × 1 × 1                      "Box(sx,sy,sz)"
///   "RoundedBox"     1 × 1 × 1, radius 0.1          "RoundedBox(sx,sy,sz,radius)"
///   "Cylinder"       radius 0.5, height 2, along y  "Cylinder(radius,height)"
///   "Capsule"        radius 0.5, height 2, along y  "Capsule(radius,height)"
///   "Cone"           radius 0.5, height 1, along y  "Cone(radius,height)"
///   "Sphere"         radius 0.5                     "Sphere(radius)"
///   "Plane"          10 × 10 in x-z, facing up      "Plane(sx,sz,cells)"
///   "Quad"           1 × 1 in x-y, facing -z (towards a camera looking along +z)
///   "Tyre"           diameter 1, width 0.4, axle along x, tread lugs, light rim  "Tyre(diameter,width)"
/// Model files: "models/NAME.obj" (or any path ending in .obj) under assets/, read with tinyobjloader.
/// Every mesh is centred on its origin (Plane and Quad lie in it); front faces wind clockwise seen from
/// outside, matching MeshData::RecalculateNormals.
#include <filesystem>
#include <string>

#include "engine/core/MeshData.h"

namespace engine {

struct Primitives {
  static MeshPtr Box(Vec3 size = {1, 1, 1});
  static MeshPtr RoundedBox(Vec3 size = {1, 1, 1}, float radius = 0.1f, int segments = 4);
  static MeshPtr Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 32);
  static MeshPtr Sphere(float radius = 0.5f, int segments = 32);
  static MeshPtr Plane(float sizeX = 10, float sizeZ = 10, int cells = 20);
  static MeshPtr Quad();
  static MeshPtr Tyre(float diameter = 1.0f, float width = 0.4f);
  /// Reads a Wavefront OBJ file; nullptr with `error` set (file and line) on failure.
  static MeshPtr LoadObj(const std::filesystem::path& file, std::string* error = nullptr);
  /// The MeshLibrary provider: answers the names above, nullptr otherwise.
  static MeshPtr FromName(const std::string& name);
};

}  // namespace engine
