/*
 * Registers the recording components with their fields and methods by name, which is how prefab
 * JSON and by-name lookups reach them, and holds the log they share.
 */
#include "TestComponents.h"

namespace coretest {
// Built on first use and kept for the whole process, so entries outlive a test until cleared.
std::vector<std::string>& Journal() {
  static std::vector<std::string> log;
  return log;
}
}  // namespace coretest

GAPCAR_REFLECT(coretest::Recorder, engine::Behaviour) {
  t.Field("id", &coretest::Recorder::id);
  t.Field("self", &coretest::Recorder::self);
  t.Field("other", &coretest::Recorder::other);
  t.Field("targets", &coretest::Recorder::targets);
  t.Field("logUpdates", &coretest::Recorder::logUpdates);
  t.Method("Ping", &coretest::Recorder::Ping);
  t.Method("PingOther", &coretest::Recorder::PingOther);
}
GAPCAR_REFLECT(coretest::TestManager, engine::Behaviour) { t.Field("label", &coretest::TestManager::label); }
GAPCAR_REFLECT(coretest::TestKeeper, engine::Behaviour) {}
GAPCAR_REFLECT(coretest::TestSingle, engine::Behaviour) {
  t.DisallowMultiple();
  t.Field("label", &coretest::TestSingle::label);
}
