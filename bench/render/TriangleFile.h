#pragma once
// The triangles of one rendered frame, handed from the figures bench to the bare GL program: the camera's
// world-to-clip matrix (column-major) and three world-space corners per triangle. Little-endian floats after
// an 8-byte tag and a vertex count; both programs run on the same machine.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

struct Triangles {
  float worldToClip[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<float> positions;  ///< x, y, z per corner
};

inline constexpr char kTriangleTag[8] = {'G', 'C', 'T', 'R', 'I', 'S', '0', '1'};

inline bool WriteTriangles(const std::string& path, const Triangles& t) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const auto count = uint32_t(t.positions.size() / 3);
  bool ok = std::fwrite(kTriangleTag, 8, 1, f) == 1 && std::fwrite(&count, 4, 1, f) == 1 &&
            std::fwrite(t.worldToClip, sizeof(t.worldToClip), 1, f) == 1 &&
            (count == 0 || std::fwrite(t.positions.data(), 12, count, f) == count);
  return std::fclose(f) == 0 && ok;
}

inline bool ReadTriangles(const std::string& path, Triangles& t, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open";
    return false;
  }
  char tag[8] = {};
  uint32_t count = 0;
  bool ok = std::fread(tag, 8, 1, f) == 1 && std::memcmp(tag, kTriangleTag, 8) == 0 && std::fread(&count, 4, 1, f) == 1 &&
            std::fread(t.worldToClip, sizeof(t.worldToClip), 1, f) == 1 && count % 3 == 0 && count < (1u << 26);
  if (ok) {
    t.positions.resize(size_t(count) * 3);
    ok = count == 0 || std::fread(t.positions.data(), 12, count, f) == count;
  }
  std::fclose(f);
  if (!ok) error = "not a triangle file of this version";
  return ok;
}

}  // namespace bench
