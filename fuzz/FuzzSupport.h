#pragma once
// What the fuzz targets share: a scratch folder of the process and quiet logging. A target runs thousands of
// inputs a second, so nothing here may grow with the number of inputs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {
class TestGame;
}

namespace fuzz {

/// A folder of this process under the system's temp dir, made on first use and removed at exit.
const std::filesystem::path& ScratchDir();
/// Empties `dir` (made if missing).
void ClearDir(const std::filesystem::path& dir);
/// Writes `bytes` to `file` as they are.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
/// Logging to memory only (the engine's recent-lines buffer, which the script verbs read): no console, no file.
void QuietLog();
/// A headless game for the whole process, its data under ScratchDir()/`name`, logging quietly. Never destroyed:
/// the engine's object registry is a static that may be gone before exit handlers would get to the game.
engine::testing::TestGame* LongLivedGame(const std::string& name);
/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
/// Stops the process with a message naming a broken promise: a finding, as a crash is.
[[noreturn]] void Broken(const std::string& what);

}  // namespace fuzz
