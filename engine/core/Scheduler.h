#pragma once
/// Engine-internal schedulers: the per-hook update lists, delayed calls by name and routines.
#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Behaviour;
struct MethodInfo;

/// Components that override FixedUpdate / Update / LateUpdate, in activation order. Removal leaves a hole that
/// is compacted after the pass, so a component disabled mid-pass neither runs nor shifts others.
class UpdateLists {
 public:
  enum List { Fixed = 0, Frame = 1, Late = 2 };
  void Add(List l, Component* c);
  void Remove(List l, Component* c);
  template <class F>
  void ForEach(List l, F&& f) {
    auto& v = m_lists[l];
    ++m_iterating[l];
    const size_t n = v.size();  // objects added during the pass run from the next pass
    for (size_t i = 0; i < n; ++i)
      if (Component* c = v[i]) f(c);
    if (--m_iterating[l] == 0 && m_holes[l]) Compact(l);
  }
  size_t Size(List l) const { return m_lists[l].size(); }

 private:
  void Compact(List l);
  std::vector<Component*> m_lists[3];
  int m_iterating[3] = {0, 0, 0};
  bool m_holes[3] = {false, false, false};
};

/// Calls by method name after a delay, in due order (then scheduling order). Due times are on the step clock
/// (Engine::fixedTime), so a call lands after the same fixed step at every frame rate.
class InvokeQueue {
 public:
  void Add(Behaviour* target, const MethodInfo* method, double due, double repeat);
  void Cancel(const Behaviour* target, std::string_view method);  // empty name: all of the target's
  bool IsPending(const Behaviour* target, std::string_view method) const;
  /// Runs every call due at `now` (step time), including calls they schedule that are already due.
  void RunDue(double now);
  size_t Size() const { return m_heap.size() - m_cancelled; }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    Handle target;
    const MethodInfo* method;
    double repeat;
    bool cancelled;
  };
  struct Later {
    bool operator()(const Entry* a, const Entry* b) const { return a->due != b->due ? a->due > b->due : a->seq > b->seq; }
  };
  std::vector<Entry*> m_heap;  // min-heap by (due, seq)
  std::vector<std::unique_ptr<Entry>> m_pool;
  std::vector<Entry*> m_free;
  uint64_t m_seq = 0;
  size_t m_cancelled = 0;
  Entry* NewEntry();
};

/// Started routines. Each entry owns its root coroutine and any nested ones it awaits.
class RoutineScheduler {
 public:
  Coroutine Start(Behaviour* owner, Routine routine);
  void Stop(Coroutine c);
  void StopAll(const Behaviour* owner);
  /// Ends every routine of the components of this object (deactivation, destruction).
  void StopAllOfObject(const Object* gameObject);
  /// Resumes routines whose wait of the given class is over.
  void ResumeFixed();
  /// After a fixed step: routines waiting for scaled seconds that are over at `stepNow`.
  void ResumeTimed(double stepNow, uint64_t step);
  void ResumeFrame(double stepNow, double unscaledNow, uint64_t frame, uint64_t step);
  void ResumeEndOfFrame();
  size_t Size() const;
  ~RoutineScheduler();

 private:
  struct Entry {
    uint64_t id;
    Handle owner;
    const Object* ownerObject;  // the game object, for StopAllOfObject
    std::vector<Routine::Handle> stack;  // root first; the last is the one waiting
    bool dead = false;
    bool running = false;
  };
  enum class Pass { Fixed, Timed, Frame, EndOfFrame };
  void Resume(Pass pass, double stepNow, double unscaledNow, uint64_t frame, uint64_t step);
  /// Runs the innermost routine until it waits or the whole stack ends; false when the entry is finished.
  bool Step(Entry& e);
  void Kill(Entry& e);
  void Sweep();
  std::vector<std::unique_ptr<Entry>> m_entries;
  uint64_t m_nextId = 1;
  int m_depth = 0;
  bool m_needSweep = false;
};

}  // namespace engine
