#pragma once
/// Events whose listeners are bound in content: calls of reflected methods by name on components of objects
/// of the same prefab or scene, plus listeners that code adds.
///
/// Content form (a list):
///   "onComplete": [ {"target": {"ref": "Car"}, "method": "splineReached"},
///                   {"target": {"ref": "HUD/Label"}, "method": "SetCount", "arg": 3} ]
/// The target and the method are checked when the content is instantiated (a method that no component of the
/// target has is an error naming the file and place). When the event fires, the first component of the target
/// object that has the method is called; a destroyed target is skipped.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;

/// One call bound in content.
struct ContentCall {
  Ref<GameObject> target;
  std::string method;
  MethodArg arg;
  /// Calls the method now; false (and a log line) when the target has no component with it.
  bool Invoke() const;
};

class ContentEvent {
 public:
  /// The calls bound in content, in order.
  std::vector<ContentCall> calls;

  /// Adds a listener from code; it runs after the content-bound calls.
  void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
  /// Removes the listeners added by code (the content-bound calls stay).
  void RemoveAllListeners() { m_listeners.clear(); }
  size_t GetPersistentEventCount() const { return calls.size(); }
  size_t ListenerCount() const { return m_listeners.size(); }
  /// Runs every content-bound call, then every listener. Listeners may add or remove listeners meanwhile.
  void Invoke() const;

 private:
  std::vector<std::function<void()>> m_listeners;
};

/// The component of `go` that has a reflected method `name`, or nullptr.
Component* FindMethodOwner(GameObject* go, std::string_view name, const MethodInfo** method = nullptr);

template <>
struct FieldCodec<ContentCall> {
  static std::string Name() { return "method call"; }
  static bool Read(ContentCall& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const ContentCall& v);
};

template <>
struct FieldCodec<ContentEvent> {
  static std::string Name() { return "event"; }
  static bool Read(ContentEvent& v, const nlohmann::json& j, FieldReadContext& ctx) {
    return FieldCodec<std::vector<ContentCall>>::Read(v.calls, j, ctx);
  }
  static nlohmann::json Write(const ContentEvent& v) { return FieldCodec<std::vector<ContentCall>>::Write(v.calls); }
};

}  // namespace engine
