/*
 * Makes textures from built-in formulas or image files and hands them out by name. Find looks in
 * the cache, then among the built-ins, then under the assets folder, where it reads only a file's
 * header and leaves the path in pendingFile. Decode later fills the pixels, and ReleasePixels
 * drops them and sets pendingFile again, so a content texture can go round that loop many times.
 * LoadFile and LoadMemory decode at once and bypass the cache.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <cmath>
#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

struct Rgba {
  float r, g, b, a;
};

// Calls pixel(x, y) with y counted from the top and expects channels in 0 to 1; values outside are
// clamped. Rounding to the nearest byte turns 0.82 into 209.
TexturePtr Make(const std::string& name, int w, int h, auto&& pixel) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->width = w;
  t->height = h;
  t->pixels.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = pixel(x, y);
      uint8_t* p = &t->pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = uint8_t(std::lround(Clamp01(c.r) * 255));
      p[1] = uint8_t(std::lround(Clamp01(c.g) * 255));
      p[2] = uint8_t(std::lround(Clamp01(c.b) * 255));
      p[3] = uint8_t(std::lround(Clamp01(c.a) * 255));
    }
  return t;
}

// Smooth value noise that tiles over `period` cells, for the procedural textures.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic, so overflow wraps by definition and the same inputs give the same texture
  // in every run.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float Noise(float x, float y, int period, int seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  // C++ keeps the sign in %, so the extra period is needed: with period 8, cell -1 becomes 7.
  auto w = [period](int v) { return ((v % period) + period) % period; };
  // Smoothed weights have zero slope at cell borders, which hides the grid.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = Hash(w(x0), w(y0), seed), b = Hash(w(x0 + 1), w(y0), seed);
  float c = Hash(w(x0), w(y0 + 1), seed), d = Hash(w(x0 + 1), w(y0 + 1), seed);
  return Lerp(Lerp(a, b, sx), Lerp(c, d, sx), sy);
}

TexturePtr Builtin(const std::string& name) {
  if (name == "White") return Make(name, 4, 4, [](int, int) { return Rgba{1, 1, 1, 1}; });
  if (name == "Checker")
    return Make(name, 64, 64, [](int x, int y) {
      float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.82f;
      return Rgba{v, v, v, 1};
    });
  if (name == "Wood") {
    // Planks along u: grain streaks from stretched noise, darker seams between planks. Grey-scale so a
    // material colour tints it.
    const int w = 256, h = 256, planks = 4;
    return Make(name, w, h, [&](int x, int y) {
      float u = float(x) / w, v = float(y) / h;
      int plank = int(v * planks);
      // Position across the plank, 0 to 1: row 100 of 256 gives 1.5625, so plank 1 at 0.5625.
      float pv = v * planks - float(plank);
      float shift = Hash(plank, 7, 3) * 8;
      float grain = Noise(u * 4 + shift, pv * 24, 4 * 64, plank + 1) * 0.6f +
                    Noise(u * 16 + shift, pv * 60, 16 * 64, plank + 11) * 0.4f;
      float rings = 0.5f + 0.5f * std::sin((pv * 9 + grain * 3) * kPi);
      // Stays within 0.80 to 1.00 before the seams darken it.
      float tone = 0.86f + 0.08f * rings + 0.06f * (Hash(plank, 1, 9) - 0.5f) * 2;
      // Distance in pixels to the nearer plank edge; a plank is 64 pixels high.
      float seam = std::min(pv, 1 - pv) * h / planks;
      if (seam < 1.5f) tone *= 0.72f + 0.12f * seam;
      return Rgba{tone, tone, tone, 1};
    });
  }
  if (name == "Water") {
    const int s = 128;
    return Make(name, s, s, [&](int x, int y) {
      float u = float(x) / s, v = float(y) / s;
      // The coordinates cover exactly one period (8 and 16 cells), so opposite edges match when
      // the texture repeats.
      float n = Noise(u * 8, v * 8, 8, 5) * 0.6f + Noise(u * 16, v * 16, 16, 6) * 0.4f;
      // Peaks where the noise crosses 0.5 and drops fast: noise of 0.25 gives 0.5 to the sixth,
      // about 0.016. That leaves thin bright lines.
      float caustic = std::pow(1 - std::fabs(n * 2 - 1), 6.0f);
      float t = 0.9f + 0.1f * caustic;
      return Rgba{t, t, t, 1};
    });
  }
  if (name == "SoftDot") {
    const int s = 64;
    return Make(name, s, s, [&](int x, int y) {
      // Sampling at pixel centres keeps the dot symmetric.
      float dx = (float(x) + 0.5f) / s * 2 - 1, dy = (float(y) + 0.5f) / s * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = Clamp01(1 - d);
      a = a * a * (3 - 2 * a);
      // White even where fully transparent, so filtering does not pull dark colour into the rim.
      return Rgba{1, 1, 1, a};
    });
  }
  if (name == "Paper") return Make(name, 8, 8, [](int, int) { return Rgba{1, 1, 1, 1}; });
  return nullptr;
}

// Guards the name cache below.
std::mutex g_mutex;
std::map<std::string, TexturePtr>& Cache() {
  static std::map<std::string, TexturePtr> c;
  return c;
}

}  // namespace

bool Texture::Decode() {
  if (pendingFile.empty()) return true;
  const std::filesystem::path file = std::move(pendingFile);
  // Cleared before decoding, so a file that fails is not tried again by the next Decode. That call
  // returns true with no pixels, so readers must still check for an empty array.
  pendingFile.clear();
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  // Width and height were published from the header, and pixel indexing relies on them, so a file
  // that has changed size is refused.
  if (!px || w != width || h != height) {
    spdlog::error("{}: not a readable image ({})", file.string(), px ? "its size changed" : stbi_failure_reason());
    if (px) stbi_image_free(px);
    return false;
  }
  pixels.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  // No version bump: the file's pixels are the same each time, so a GPU copy made from them stays good.
  return true;
}

void Texture::ReleasePixels() {
  if (sourceFile.empty() || !pendingFile.empty()) return;
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels);
  pendingFile = sourceFile;
}

uint32_t Texture::PixelRGBA(int x, int y) const {
  const_cast<Texture*>(this)->Decode();
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0;
  const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
  // Red is in the top byte: opaque red reads 0xFF0000FF. The 0 returned for a missing pixel looks
  // the same as transparent black.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TexturePtr TextureLibrary::LoadMemory(const uint8_t* data, size_t size, const std::string& name, std::string* error) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
  if (!px) {
    if (error) *error = std::string("not a readable image: ") + stbi_failure_reason();
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->width = w;
  t->height = h;
  t->pixels.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return t;
}

TexturePtr TextureLibrary::LoadFile(const std::filesystem::path& file, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
  stbi_uc* px = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!px) {
    if (error) *error = file.string() + ": not a readable image (" + stbi_failure_reason() + ")";
    return nullptr;
  }
  // sourceFile stays empty, so ReleasePixels leaves these pixels alone.
  auto t = std::make_shared<Texture>();
  t->name = file.filename().string();
  t->width = w;
  t->height = h;
  t->pixels.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return t;
}

TexturePtr TextureLibrary::White() { return Find("White"); }

TexturePtr TextureLibrary::Find(const std::string& name) {
  // Held through the whole lookup, so two threads asking for one new name get the same texture.
  std::lock_guard lock(g_mutex);
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  TexturePtr t = Builtin(name);
  std::filesystem::path assets = Engine::Current() ? Engine::Current()->assetsDir() : std::filesystem::path("assets");
  if (!t) {
    // "Coin" tries Coin, sprites/Coin.png and textures/Coin.png in that order; a name with an
    // extension is tried only as given.
    std::vector<std::filesystem::path> tries = {assets / name};
    if (std::filesystem::path(name).extension().empty()) {
      tries.push_back(assets / "sprites" / (name + ".png"));
      tries.push_back(assets / "textures" / (name + ".png"));
    }
    for (auto& p : tries) {
      std::error_code ec;
      if (!std::filesystem::is_regular_file(p, ec)) continue;
      // Most of a scene's textures are not on screen at first (other panels, other levels): decoding each
      // when it is first drawn keeps start-up and memory to what is shown.
      int w = 0, h = 0, n = 0;
      if (!stbi_info(p.string().c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
        spdlog::error("{}: not a readable image ({})", p.string(), stbi_failure_reason());
        return nullptr;
      }
      t = std::make_shared<Texture>();
      t->name = name;
      t->width = w;
      t->height = h;
      t->pendingFile = p;
      t->sourceFile = p;
      break;
    }
  }
  // Failures are not cached, so asking again searches and logs again.
  if (!t) {
    spdlog::error("texture \"{}\": no built-in texture or file under {} has that name", name, assets.string());
    return nullptr;
  }
  // Keyed by the requested name, so "Coin" and "sprites/Coin.png" become two textures. The cache's
  // reference keeps them alive.
  cache[name] = t;
  return t;
}

}  // namespace engine
