#include "game/ui/InventoryUIManager.h"

void InventoryUIManager::OpenInventory() {
  if (engine::GameObject* o = inventoryObject.Get()) o->SetActive(!o->activeInHierarchy());
}

GAPCAR_REFLECT(InventoryUIManager, engine::Behaviour) {
  t.Field("inventoryObject", &InventoryUIManager::inventoryObject);
  t.Method("OpenInventory", &InventoryUIManager::OpenInventory);
}
