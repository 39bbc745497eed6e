#include "game/core/ReArrangmentAreaScript.h"

#include "engine/physics/BoxCollider.h"

GAPCAR_REFLECT(ReArrangmentAreaScript, engine::Behaviour) {
  t.Field("Sizes", &ReArrangmentAreaScript::Sizes);
  t.Field("Plane", &ReArrangmentAreaScript::Plane);
  t.Field("boxCol", &ReArrangmentAreaScript::boxCol);
  t.Field("Once", &ReArrangmentAreaScript::Once);
  t.Method("ChangeSize", &ReArrangmentAreaScript::ChangeSize);
}

void ReArrangmentAreaScript::Start() { boxCol = GetComponent<engine::BoxCollider>(); }

void ReArrangmentAreaScript::ChangeSize() {
  if (Sizes.size() < 2) {
    spdlog::error("{}: ReArrangmentAreaScript.Sizes needs at least two entries (entry 1 is the width)",
                  gameObject()->Path());
    return;
  }
  transform()->SetLocalScale({Sizes[1], 1, 1});
}
