/*
 * Registers the curve as a field, so content can fill it.
 */
#include "game/world/Curve.h"

GAPCAR_REFLECT(Curve, engine::Behaviour) { t.Field("animationCurve", &Curve::animationCurve); }
