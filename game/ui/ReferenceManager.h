#pragma once
// Reaches managers whose objects start inactive (the singleton accessor finds only active ones): the skins
// inventory, which the level map activates when a level starts.
#include "engine/core/Core.h"

class InventoryUIManager;

class ReferenceManager : public engine::Singleton<ReferenceManager> {
 public:
  engine::Ref<::InventoryUIManager> InventoryUIManager;
};
