/*
 * Keeps two process-wide lists of tweenable properties and searches them for a game object's
 * components, handing back the property and, if asked, its owner.
 */
#include "engine/tween/TweenTargets.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
namespace {
// Filled by static registrations before main; read-only afterwards.
std::vector<TweenColorProperty>& Colors() {
  // Built on first use, so a registration in another source file works whatever order static
  // initialisers run in.
  static std::vector<TweenColorProperty> v;
  return v;
}
std::vector<TweenFloatProperty>& Floats() {
  static std::vector<TweenFloatProperty> v;
  return v;
}
}  // namespace

void TweenTargets::AddColor(TweenColorProperty p) { Colors().push_back(std::move(p)); }
void TweenTargets::AddFloat(TweenFloatProperty p) { Floats().push_back(std::move(p)); }

const TweenColorProperty* TweenTargets::FindColor(GameObject* go, Component** owner) {
  if (!go) return nullptr;
  // Components are the outer loop, so their order on the object decides before registration order
  // does.
  for (const auto& c : go->components())
    for (const auto& p : Colors())
      if (p.isA(c.get())) {
        if (owner) *owner = c.get();
        return &p;
      }
  return nullptr;
}

const TweenFloatProperty* TweenTargets::FindFloat(GameObject* go, std::string_view name, Component** owner) {
  if (!go) return nullptr;
  for (const auto& c : go->components())
    for (const auto& p : Floats())
      if (p.name == name && p.isA(c.get())) {
        if (owner) *owner = c.get();
        return &p;
      }
  return nullptr;
}

}  // namespace engine
