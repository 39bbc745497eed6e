/*
 * Shows one object of a list by index and writes that index to the hub's PlatformType, from which
 * OnEnable reads it back.
 */
#include "game/parts/PlatformMesh.h"

#include "game/core/CarManager.h"

GAPCAR_REFLECT(PlatformMesh, engine::Behaviour) {
  t.Field("PlatformMeshes", &PlatformMesh::PlatformMeshes);
  t.Method("PlatformSetter", &PlatformMesh::PlatformSetter);
}

void PlatformMesh::PlatformSetter(int IndexNo) {
  if (CarManager* hub = CarManager::Instance()) hub->PlatformType = static_cast<CarManager::platformtype>(IndexNo);
  // An index with no entry hides every design; unset entries are skipped.
  for (size_t i = 0; i < PlatformMeshes.size(); ++i)
    if (engine::GameObject* go = PlatformMeshes[i].Get()) go->SetActive(int(i) == IndexNo);
}

void PlatformMesh::OnEnable() {
  CarManager* hub = CarManager::Instance();
  PlatformSetter(hub ? static_cast<int>(hub->PlatformType) : 0);
}
