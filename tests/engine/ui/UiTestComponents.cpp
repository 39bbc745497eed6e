/*
 * Registers the test components with the engine's reflection, so content can fill their fields and
 * bind their methods by name, and gives their handlers bodies. Most handlers leave a line in one
 * shared log, which tests read back to check both what ran and in which order.
 */
#include "UiTestComponents.h"

#include <cmath>

namespace uitest {

GAPCAR_REFLECT(uitest::TapCounter, engine::Behaviour) {
  t.Field("count", &TapCounter::count);
  t.Field("label", &TapCounter::label);
  t.Method("Increment", &TapCounter::Increment);
}

GAPCAR_REFLECT(uitest::HoldRecorder, engine::Behaviour) {
  t.Field("held", &HoldRecorder::held);
  t.Field("downs", &HoldRecorder::downs);
  t.Field("ups", &HoldRecorder::ups);
  t.Field("clicks", &HoldRecorder::clicks);
}

GAPCAR_REFLECT(uitest::CallRecorder, engine::Behaviour) {
  t.Method("Record", &CallRecorder::Record);
  t.Method("Ping", &CallRecorder::Ping);
  t.Method("Amount", &CallRecorder::Amount);
}

// One log for the whole process, created on first use; the fixture clears it in SetUp so no test
// sees another's entries.
std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

void TapCounter::Increment() {
  ++count;
  if (engine::Text* t = label.Get()) t->text = std::to_string(count);
  spdlog::info("tap counter at {}", count);
}

void HoldRecorder::OnPointerDown(engine::PointerEventData&) {
  held = true;
  ++downs;
  Events().push_back(name() + ":down");
}
void HoldRecorder::OnPointerUp(engine::PointerEventData&) {
  held = false;
  ++ups;
  Events().push_back(name() + ":up");
}
void HoldRecorder::OnPointerClick(engine::PointerEventData&) {
  ++clicks;
  Events().push_back(name() + ":click");
}

void CallRecorder::Record(std::string tag) { Events().push_back(tag); }
void CallRecorder::Ping() { Events().push_back(name() + ":ping"); }
// Logged as whole hundredths, so 0.25 becomes "25" and no float formatting enters the comparison.
void CallRecorder::Amount(float v) { Events().push_back(name() + ":" + std::to_string(int(std::lround(v * 100)))); }

}  // namespace uitest
