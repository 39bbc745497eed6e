/*
 * Applies a weight design index in two places: it is stored in the hub as WeightType, and the mesh
 * at that index is the one left active. Both classes start by reapplying the hub's current type,
 * or index 0 without a hub.
 */
#include "game/parts/WeightHighlight.h"

#include "game/core/CarManager.h"

GAPCAR_REFLECT(WeightHighlight, engine::Behaviour) {
  t.Field("WeightMeshes", &WeightHighlight::WeightMeshes);
  t.Method("WeightSetter", &WeightHighlight::WeightSetter);
}

GAPCAR_REFLECT(WeightMeshParent, engine::Behaviour) {
  t.Field("WeightMeshes", &WeightMeshParent::WeightMeshes);
  t.Method("WeightSetter", &WeightMeshParent::WeightSetter);
}

namespace {
// An index outside the list hides every mesh: index 3 with three meshes matches none of 0, 1 and
// 2. Empty references are skipped but still use up their index.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& list, int index) {
  for (size_t i = 0; i < list.size(); ++i)
    if (engine::GameObject* go = list[i].Get()) go->SetActive(int(i) == index);
}
}  // namespace

void WeightHighlight::WeightSetter(int WeightIndex) {
  if (CarManager* hub = CarManager::Instance()) hub->WeightType = static_cast<CarManager::weighttype>(WeightIndex);
  ShowOnly(WeightMeshes, WeightIndex);
  gameObject()->SetActive(false);
}

void WeightHighlight::Start() {
  CarManager* hub = CarManager::Instance();
  WeightSetter(hub ? static_cast<int>(hub->WeightType) : 0);
}

void WeightMeshParent::WeightSetter(int IndexNo) {
  if (CarManager* hub = CarManager::Instance()) hub->WeightType = static_cast<CarManager::weighttype>(IndexNo);
  ShowOnly(WeightMeshes, IndexNo);
}

void WeightMeshParent::Start() {
  CarManager* hub = CarManager::Instance();
  WeightSetter(hub ? static_cast<int>(hub->WeightType) : 0);
}
