#pragma once
/// Project settings from assets/project.json: tags, the 32 layers, the scenes in build order, and the raw
/// document for modules that keep their own settings there (physics reads its collision matrix).
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ProjectSettings {
  std::vector<std::string> tags;  // always holds "Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly"
  std::array<std::string, 32> layers;
  std::vector<std::string> scenes;  // build order
  nlohmann::json raw;
  std::filesystem::path file;

  bool HasTag(std::string_view t) const;
  /// -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  int SceneBuildIndex(std::string_view name) const;

  /// Reads the file; problems are appended as "file:pointer: problem" and defaults kept.
  static ProjectSettings Load(const std::filesystem::path& file, std::vector<std::string>& errors);
  static ProjectSettings Defaults();
};

/// Layer lookups against the running engine's project, as game code uses them.
struct LayerMask {
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  /// Mask of the named layers; unknown names are logged and skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
