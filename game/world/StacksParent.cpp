#include "game/world/StacksParent.h"

GAPCAR_REFLECT(StacksParent, engine::Behaviour) {
  t.Field("StackCounter", &StacksParent::StackCounter);
  t.Field("StackCounterRetry", &StacksParent::StackCounterRetry);
}
