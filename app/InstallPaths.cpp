/*
 * Finds the content folder from the running binary's own path, not the current directory, and
 * accepts it only if it holds project.json.
 */
#include "app/InstallPaths.h"

#include <system_error>

#ifndef GAPCAR_ASSETS_FROM_BIN
#define GAPCAR_ASSETS_FROM_BIN "../share/gapcar"
#endif

namespace app {

std::filesystem::path InstalledAssetsDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  // /opt/game/bin/gapcar gives /opt/game/share/gapcar.
  const std::filesystem::path dir = (exe.parent_path() / GAPCAR_ASSETS_FROM_BIN).lexically_normal();
  if (!std::filesystem::is_regular_file(dir / "project.json", ec)) return {};
  return dir;
}

}  // namespace app
