/*
 * Runs one content-bound call by looking up the target's method by name on every invocation, and
 * hands out listener ids from a single process-wide counter.
 */
#include "engine/ui/UIEvent.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine::ui_detail {

ListenerId NextListenerId() {
  static ListenerId next = 0;
  return ++next;
}

void InvokeCall(const ContentCall& call, const MethodArg& value) {
  GameObject* go = call.target.Get();
  if (!go) return;  // the target was destroyed: the call is skipped
  const MethodInfo* m = nullptr;
  Component* c = FindMethodOwner(go, call.method, &m);
  if (!c) {
    spdlog::error("{}: no component has a method '{}'; the bound call is skipped", go->Path(), call.method);
    return;
  }
  // An argument bound in content wins over the event's value.
  if (call.arg.index() != 0 || m->argIndex == 0) {
    m->call(c, call.arg);
    return;
  }
  if (value.index() == m->argIndex) {
    m->call(c, value);
  } else if (m->argIndex == 1 && value.index() == 2) {
    // Rounds to the nearest int, halves away from zero: 2.5 gives 3, -2.5 gives -3.
    m->call(c, MethodArg(int(std::lround(std::get<float>(value)))));
  } else if (m->argIndex == 2 && value.index() == 1) {
    m->call(c, MethodArg(float(std::get<int>(value))));
  } else {
    m->call(c, call.arg);
  }
}

}  // namespace engine::ui_detail
