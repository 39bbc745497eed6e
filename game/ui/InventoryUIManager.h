#pragma once
// The skins inventory screen. The HUD's inventory button opens and closes it.
#include "engine/core/Core.h"

class InventoryUIManager : public engine::Singleton<InventoryUIManager> {
 public:
  /// The screen shown and hidden.
  engine::Ref<engine::GameObject> inventoryObject;

  /// Shows the screen when it is hidden, hides it otherwise.
  void OpenInventory();
};
