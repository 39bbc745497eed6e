/*
 * Connects components to their object and to the running engine. Identity queries go to the game
 * object, while enabling, delayed calls and routines are handed to Engine::Current(), whose queues
 * hold the actual state. Without a running engine those requests do nothing and the pending-call
 * query answers false. Calls by name go through the reflected type, so a method must be listed
 * there to be found.
 */
#include "engine/core/Component.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scheduler.h"

namespace engine {

// The derived parts are already gone here, so lowering the count may use only base fields such as
// m_type and m_counted.
Component::~Component() {
  if (m_counted)
    if (Engine* e = Engine::Current()) e->CountComponent(this, -1);
}

Transform* Component::transform() const { return m_gameObject ? m_gameObject->transform() : nullptr; }
const std::string& Component::name() const { return m_gameObject->name(); }
const std::string& Component::tag() const { return m_gameObject->tag(); }
bool Component::CompareTag(std::string_view t) const { return m_gameObject->CompareTag(t); }

const std::string& Component::GetTypeName() const {
  static const std::string unknown = "Component";
  return m_type ? m_type->name : unknown;
}

bool Component::IsActiveAndEnabled() const { return m_gameObject && m_gameObject->activeInHierarchy(); }

bool Behaviour::IsActiveAndEnabled() const { return m_enabled && Component::IsActiveAndEnabled(); }

void Behaviour::SetEnabled(bool e) {
  if (m_enabled == e) return;
  m_enabled = e;
  Engine* eng = Engine::Current();
  // Before Awake only the flag changes; OnComponentActivated reads it when the object is first
  // activated. On an inactive object no hook is sent either.
  if (!eng || !gameObject() || !gameObject()->activeInHierarchy() || !m_awoken) return;
  if (e)
    eng->OnComponentActivated(this);
  else
    eng->OnComponentDeactivated(this);
}

namespace {
const MethodInfo* FindInvokable(const Behaviour* b, std::string_view method) {
  const TypeInfo* t = b->GetTypeInfo();
  const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
  if (!m)
    spdlog::error("{}: no method \"{}\" on {} to call by name", b->gameObject() ? b->gameObject()->Path() : "?",
                  method, b->GetTypeName());
  return m;
}
}  // namespace

void Behaviour::Invoke(std::string_view method, float delay) {
  Engine* e = Engine::Current();
  if (!e) return;
  // Due times are on the fixed-step clock: at fixedTime 2.0 a delay of 0.5 is due at 2.5. The
  // final 0 is the repeat rate, meaning a single call.
  if (const MethodInfo* m = FindInvokable(this, method)) e->invokes().Add(this, m, e->fixedTime() + delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  Engine* e = Engine::Current();
  if (!e) return;
  if (rate <= 0) {
    spdlog::error("InvokeRepeating of \"{}\" with a rate of {}: the rate must be above 0", method, rate);
    return;
  }
  if (const MethodInfo* m = FindInvokable(this, method)) e->invokes().Add(this, m, e->fixedTime() + delay, rate);
}

void Behaviour::CancelInvoke(std::string_view method) {
  if (Engine* e = Engine::Current()) e->invokes().Cancel(this, method);
}
void Behaviour::CancelInvoke() { CancelInvoke(std::string_view{}); }
bool Behaviour::IsInvoking(std::string_view method) const {
  Engine* e = Engine::Current();
  return e && e->invokes().IsPending(this, method);
}
bool Behaviour::IsInvoking() const { return IsInvoking(std::string_view{}); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
  Engine* e = Engine::Current();
  if (!e) return {};
  // Only the object's activity counts: a disabled behaviour can still start routines.
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    spdlog::error("{}: a routine cannot start on an inactive object", gameObject() ? gameObject()->Path() : "?");
    return {};
  }
  return e->routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine c) {
  if (Engine* e = Engine::Current()) e->routines().Stop(c);
}
void Behaviour::StopAllCoroutines() {
  if (Engine* e = Engine::Current()) e->routines().StopAll(this);
}

}  // namespace engine
