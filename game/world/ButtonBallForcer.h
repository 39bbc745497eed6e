#pragma once
// Marks a ball that a pressure button sets rolling, for content; it has no behaviour of its own.
#include "engine/core/Core.h"

class ButtonBallForcer : public engine::MonoBehaviour {};
