#pragma once
// Where the executables find what is installed beside them.
#include <filesystem>

namespace app {

/// The game's content: the folder at the same place relative to the running executable as share/gapcar is to
/// bin in an installed tree (the build tree links the source assets there too). Empty when there is none.
std::filesystem::path InstalledAssetsDir();

}  // namespace app
