#pragma once
// Marks the gap water for content; it has no behaviour of its own.
#include "engine/core/Core.h"

class WaterForcer : public engine::MonoBehaviour {};
