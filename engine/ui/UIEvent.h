#pragma once
/// UI events (a button's onClick, a slider's onValueChanged, an event trigger's callback): calls bound in content
/// by method name plus listeners added by code.
///
/// Content form, a list of calls (see engine/tween/ContentEvent.h for the checks made at load):
///   "onClick": [ {"target": {"ref": "HUD"}, "method": "PlatformAdd"},
///                {"target": {"ref": "HUD"}, "method": "TyreSetter", "arg": 4} ]
/// For an event with a value (a slider's float), a bound call without "arg" whose method takes that kind of value
/// receives the event's value, so `"onValueChanged": [{"target": …, "method": "ZoomSlide"}]` gets the slider value.
///
/// Invoke runs the content-bound calls, then the code listeners, in the order they were added. Listeners may add
/// or remove listeners (their own included) while the event runs: the call works on a snapshot, so changes take
/// effect from the next Invoke.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/tween/ContentEvent.h"

namespace engine {

/// Identifies a listener added by code, for RemoveListener.
using ListenerId = uint64_t;

namespace ui_detail {
ListenerId NextListenerId();
/// Runs a content-bound call; `value` is passed when the call gives no argument and the method takes one.
void InvokeCall(const ContentCall& call, const MethodArg& value);

inline MethodArg ValueOf() { return MethodArg{}; }

template <class A>
MethodArg ValueOf(const A& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return MethodArg(a);
  else if constexpr (std::is_integral_v<D>) return MethodArg(int(a));
  else if constexpr (std::is_floating_point_v<D>) return MethodArg(float(a));
  else if constexpr (std::is_convertible_v<const D&, std::string>) return MethodArg(std::string(a));
  else return MethodArg{};
}

template <class A, class B, class... Rest>
MethodArg ValueOf(const A&, const B&, const Rest&...) {
  return MethodArg{};
}
}  // namespace ui_detail

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// The calls bound in content, in order (persistent calls).
  std::vector<ContentCall> calls;

  /// Adds a listener from code; it runs after the content-bound calls. Returns its id for RemoveListener.
  ListenerId AddListener(Listener f) {
    ListenerId id = ui_detail::NextListenerId();
    m_listeners.push_back({id, std::move(f)});
    return id;
  }
  /// Removes one listener added by code; false when it is not there (already removed).
  bool RemoveListener(ListenerId id) {
    for (size_t i = 0; i < m_listeners.size(); ++i)
      if (m_listeners[i].id == id) {
        m_listeners.erase(m_listeners.begin() + long(i));
        return true;
      }
    return false;
  }
  /// Removes every listener added by code; the content-bound calls stay, as engines do.
  void RemoveAllListeners() { m_listeners.clear(); }
  /// Number of content-bound calls.
  int GetPersistentEventCount() const { return int(calls.size()); }
  /// The method name of content-bound call `index`, or "" when there is none.
  std::string GetPersistentMethodName(int index) const {
    return index >= 0 && index < int(calls.size()) ? calls[size_t(index)].method : std::string();
  }
  /// The target object of content-bound call `index`, or nullptr.
  GameObject* GetPersistentTarget(int index) const {
    return index >= 0 && index < int(calls.size()) ? calls[size_t(index)].target.Get() : nullptr;
  }
  /// Number of listeners added by code.
  int listenerCount() const { return int(m_listeners.size()); }

  void Invoke(Args... args) const {
    MethodArg value = ui_detail::ValueOf(args...);
    std::vector<ContentCall> callsNow = calls;
    std::vector<Entry> listenersNow = m_listeners;
    for (const ContentCall& c : callsNow) ui_detail::InvokeCall(c, value);
    for (const Entry& e : listenersNow)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> m_listeners;
};

template <class... Args>
struct FieldCodec<UIEvent<Args...>> {
  static std::string Name() { return "event"; }
  static bool Read(UIEvent<Args...>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    return FieldCodec<std::vector<ContentCall>>::Read(v.calls, j, ctx);
  }
  static nlohmann::json Write(const UIEvent<Args...>& v) { return FieldCodec<std::vector<ContentCall>>::Write(v.calls); }
};

}  // namespace engine
