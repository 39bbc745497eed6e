#pragma once
// gapcar-check's work: every scene, prefab and level under an assets folder is parsed by the engine's own
// validator, instantiated inactive (so references, component types and method names resolve, and no game code
// runs), then held to the game's content rules.
#include <filesystem>

#include "app/check/Problems.h"

namespace check {

/// Checks the assets folder; needs no running engine (it makes its own). Returns the number of files checked.
size_t CheckContent(const std::filesystem::path& assets, Problems& out);

}  // namespace check
