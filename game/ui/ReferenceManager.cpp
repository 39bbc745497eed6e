/*
 * Registers the inventory manager reference with reflection under its field name.
 */
#include "game/ui/ReferenceManager.h"

#include "game/ui/InventoryUIManager.h"

GAPCAR_REFLECT(ReferenceManager, engine::Behaviour) {
  t.Field("InventoryUIManager", &ReferenceManager::InventoryUIManager);
}
