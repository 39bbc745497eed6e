#pragma once
// Marks a bridge for content; it has no behaviour of its own.
#include "engine/core/Core.h"

class BridgeChecker : public engine::MonoBehaviour {};
