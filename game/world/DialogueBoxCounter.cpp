#include "game/world/DialogueBoxCounter.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

GAPCAR_REFLECT(DialogueBoxCounter, engine::Behaviour) {
  t.Field("DialogueCanvas", &DialogueBoxCounter::DialogueCanvas);
  t.Field("BoxCounter", &DialogueBoxCounter::BoxCounter);
  t.Field("CounterLimit", &DialogueBoxCounter::CounterLimit);
  t.Method("CounterDecreaser", &DialogueBoxCounter::CounterDecreaser);
}

void DialogueBoxCounter::Awake() {
  if (engine::Canvas* canvas = DialogueCanvas.Get()) canvas->worldCamera = engine::Camera::main();
  // The count, not a typed text, is what the stations keep: the label cannot start out of step with it.
  Show();
}

void DialogueBoxCounter::CounterDecreaser() {
  --CounterLimit;
  Show();
}

void DialogueBoxCounter::Show() {
  if (engine::Text* label = BoxCounter.Get()) label->SetText("x" + std::to_string(CounterLimit));
}
