/*
 * Shows the ghost mesh for the hub's CurrentTyreIndex, which Tyre::Update sets at pick-up and
 * OnEnable reads again whenever a marker is activated.
 */
#include "game/parts/TyreHighlight.h"

#include "game/core/CarManager.h"

GAPCAR_REFLECT(TyreHighlight, engine::Behaviour) {
  t.Field("TyreMeshes", &TyreHighlight::TyreMeshes);
}

namespace {
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
  // An index with no entry hides all the meshes.
  for (size_t i = 0; i < list.size(); ++i)
    if (engine::GameObject* go = list[i].Get()) go->SetActive(int(i) == index);
}
int CurrentTyreIndex() {
  CarManager* hub = CarManager::Instance();
  return hub ? hub->CurrentTyreIndex : 0;
}
}  // namespace

void TyreHighlight::TyreSetter(int tyreIndex, bool firstTime) {
  ShowOnly(TyreMeshes, tyreIndex);
  if (firstTime) gameObject()->SetActive(false);
}

void TyreHighlight::OnEnable() { TyreSetter(CurrentTyreIndex(), false); }
// Start runs once per object, so its hiding does not affect later activations.
void TyreHighlight::Start() { TyreSetter(CurrentTyreIndex(), true); }
