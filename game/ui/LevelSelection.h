#pragma once
// The level selection map. Hidden while a level is played; the HUD's map button shows it again.
#include "engine/core/Core.h"

class LevelSelection : public engine::Singleton<LevelSelection> {};
