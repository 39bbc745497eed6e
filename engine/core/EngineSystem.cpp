/*
 * Keeps the factory list, built on first use by static registrars.
 */
#include "engine/core/EngineSystem.h"

namespace engine {
std::vector<std::pair<std::string, SystemFactory>>& SystemRegistry::Factories() {
  static std::vector<std::pair<std::string, SystemFactory>> f;
  return f;
}
}  // namespace engine
