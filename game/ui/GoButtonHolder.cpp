#include "game/ui/GoButtonHolder.h"

GAPCAR_REFLECT(GoButtonHolder, engine::Behaviour) {
  t.Field("PointerDownBool", &GoButtonHolder::PointerDownBool);
  t.Field("ReArrangementAreaBool", &GoButtonHolder::ReArrangementAreaBool);
  t.Field("onceDone2", &GoButtonHolder::onceDone2);
  t.Field("onceDone3", &GoButtonHolder::onceDone3);
  t.Field("firstTime", &GoButtonHolder::firstTime);
}
