#pragma once
// The guided tutorial on the HUD of the first level; the HUD enables it until the tutorial is complete.
#include "engine/core/Core.h"

class Tutorial2 : public engine::Singleton<Tutorial2> {};
