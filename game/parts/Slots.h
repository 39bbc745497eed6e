#pragma once
// Every kind of slot the car's parts sit in.
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/WeightPosition.h"
