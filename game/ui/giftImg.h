#pragma once
// Marks the image of the claim panel that shows the gift.
#include "engine/core/Core.h"

class giftImg : public engine::MonoBehaviour {};
