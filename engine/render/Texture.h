#pragma once
/// Textures: RGBA8 pixels on the CPU (so headless runs can load and inspect them), uploaded to GL when first
/// drawn; a content file's pixels are let go once uploaded and decoded again if they are read. Content names textures: a built-in procedural name ("White", "Wood", "Checker",
/// "SoftDot", "Water", "Paper") or a PNG under assets/ ("sprites/Coin.png", or "Coin" for sprites/Coin.png).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

struct Texture {
  enum class Wrap { Repeat, Clamp };
  enum class Filter { Point, Bilinear, Trilinear };

  std::string name;
  int width = 0, height = 0;
  /// Rows from the top, 4 bytes per pixel, straight (not premultiplied) alpha.
  std::vector<uint8_t> pixels;
  Wrap wrap = Wrap::Repeat;
  Filter filter = Filter::Trilinear;
  /// Bumped when the pixels change, so the GPU copy is refreshed.
  uint64_t version = 1;
  /// A content file whose pixels wait to be decoded: TextureLibrary::Find reads only its header (so width and
  /// height are known at once) and the pixels are decoded when the texture is drawn or read. Empty while the
  /// pixels are in memory, and for textures made in memory.
  std::filesystem::path pendingFile;
  /// The content file the pixels come from; empty for textures made in memory.
  std::filesystem::path sourceFile;
  /// Decodes `pendingFile` into `pixels` when that is still to be done; false (logged) when it cannot be.
  bool Decode();
  /// Lets go of the CPU pixels of a content file (the GPU holds them now); they are decoded again on demand.
  /// Textures made in memory keep theirs.
  void ReleasePixels();

  /// The colour at a pixel (x from the left, y from the top), for tests and tools; decodes a pending file.
  uint32_t PixelRGBA(int x, int y) const;
};

using TexturePtr = std::shared_ptr<Texture>;

struct TextureLibrary {
  /// A texture by content name, cached; nullptr (and a logged error naming the file) when it cannot be had.
  /// A file's pixels are decoded when first needed (see Texture::pendingFile).
  static TexturePtr Find(const std::string& name);
  /// Decodes a PNG (or JPEG, BMP, TGA) file; nullptr with `error` set on failure.
  static TexturePtr LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
  /// Decodes image bytes in memory; nullptr with `error` set on failure.
  static TexturePtr LoadMemory(const uint8_t* data, size_t size, const std::string& name, std::string* error = nullptr);
  /// The plain white texture (untextured materials sample it).
  static TexturePtr White();
};

/// Textures are their names in content.
template <>
struct FieldCodec<TexturePtr> {
  static std::string Name() { return "texture"; }
  static bool Read(TexturePtr& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (j.is_null()) { v = nullptr; return true; }
    if (!j.is_string()) { ctx.Error("expected a texture name, got " + j.dump()); return false; }
    v = TextureLibrary::Find(j.get<std::string>());
    if (!v) { ctx.Error("unknown or unreadable texture \"" + j.get<std::string>() + "\""); return false; }
    return true;
  }
  static nlohmann::json Write(const TexturePtr& v) { return v ? nlohmann::json(v->name) : nlohmann::json(); }
};

}  // namespace engine
