/*
 * Decides when component hooks, delayed calls and coroutines run, and keeps each of them stable
 * while the code it runs adds or removes work. Update lists blank a removed slot and close the
 * gaps after the pass. Delayed calls sit in a heap by due time, where cancelling only marks them
 * until they are popped. Routines are stacks of coroutine handles that are resumed by pass, and
 * finished entries are erased only when no pass or start is still on the call stack.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

// ---- UpdateLists

void UpdateLists::Add(List l, Component* c) {
  // The component stores its own position in each list, with a negative value meaning absent. This
  // makes a second Add harmless and lets Remove work without a search.
  int& slot = c->m_listSlot[l];
  if (slot >= 0) return;
  slot = int(m_lists[l].size());
  m_lists[l].push_back(c);
}

void UpdateLists::Remove(List l, Component* c) {
  int& slot = c->m_listSlot[l];
  if (slot < 0) return;
  m_lists[l][size_t(slot)] = nullptr;
  slot = -1;
  m_holes[l] = true;
  // During a pass the hole must stay, since moving entries would make ForEach skip some; ForEach
  // compacts when the outermost pass ends.
  if (m_iterating[l] == 0) Compact(l);
}

// Closes holes without changing the order. For example, A, hole, C becomes A, C, and C's stored
// slot goes from 2 to 1.
void UpdateLists::Compact(List l) {
  auto& v = m_lists[l];
  size_t w = 0;
  for (size_t r = 0; r < v.size(); ++r) {
    if (!v[r]) continue;
    v[w] = v[r];
    v[w]->m_listSlot[l] = int(w);
    ++w;
  }
  v.resize(w);
  m_holes[l] = false;
}

// ---- InvokeQueue

InvokeQueue::Entry* InvokeQueue::NewEntry() {
  // m_pool owns the entries for the life of the queue; the heap and m_free only borrow them, so
  // growing the pool leaves their pointers valid.
  if (!m_free.empty()) {
    Entry* e = m_free.back();
    m_free.pop_back();
    return e;
  }
  m_pool.push_back(std::make_unique<Entry>());
  return m_pool.back().get();
}

void InvokeQueue::Add(Behaviour* target, const MethodInfo* method, double due, double repeat) {
  Entry* e = NewEntry();
  *e = {due, m_seq++, target->GetHandle(), method, repeat, false};
  m_heap.push_back(e);
  std::push_heap(m_heap.begin(), m_heap.end(), Later{});
}

void InvokeQueue::Cancel(const Behaviour* target, std::string_view method) {
  for (Entry* e : m_heap) {
    // Skipping entries already cancelled keeps m_cancelled exact, which Size() subtracts from the
    // heap size.
    if (e->cancelled || e->target != target->GetHandle()) continue;
    if (method.empty() || e->method->name == method) {
      e->cancelled = true;
      ++m_cancelled;
    }
  }
}

bool InvokeQueue::IsPending(const Behaviour* target, std::string_view method) const {
  for (const Entry* e : m_heap)
    if (!e->cancelled && e->target == target->GetHandle() && (method.empty() || e->method->name == method)) return true;
  return false;
}

void InvokeQueue::RunDue(double now) {
  // Due means at or after the scheduled time; the tolerance absorbs the float sum of frame lengths.
  constexpr double kEps = 1e-6;
  while (!m_heap.empty() && m_heap.front()->due <= now + kEps) {
    std::pop_heap(m_heap.begin(), m_heap.end(), Later{});
    Entry* e = m_heap.back();
    m_heap.pop_back();
    if (e->cancelled) {
      --m_cancelled;
      m_free.push_back(e);
      continue;
    }
    Object* o = ObjectDB::Resolve(e->target);
    auto* target = static_cast<Component*>(o);
    // Copied out because a one-shot entry goes back to m_free before the call, and an Add made
    // inside the call may overwrite it.
    const MethodInfo* method = e->method;
    // A target that no longer resolves ends its repetition here. The next due time counts from the
    // old one, not from now, so missed calls are caught up: due 1.0 with repeat 0.5 runs three
    // times at now 2.0.
    if (target && e->repeat > 0) {
      // Re-queue before calling so the call may cancel its own repetition.
      e->due += e->repeat;
      e->seq = m_seq++;
      m_heap.push_back(e);
      std::push_heap(m_heap.begin(), m_heap.end(), Later{});
    } else {
      m_free.push_back(e);
    }
    if (target) method->call(target, MethodArg{});
  }
}

// ---- RoutineScheduler

namespace {
// For this kind w.frame holds a fixed step, so even a zero wait needs a later step. With steps of
// 0.02, a wait of 0.05 set at 1.00 ends at the step at 1.06.
bool SecondsOver(const Wait& w, double stepNow, uint64_t step) {
  constexpr double kEps = 1e-6;
  return w.kind == Wait::Kind::Seconds && step > w.frame && stepNow + kEps >= w.until;
}

bool WaitOver(const Wait& w, double stepNow, double unscaledNow, uint64_t frame, uint64_t step) {
  constexpr double kEps = 1e-6;
  switch (w.kind) {
    // Reached when a routine awaits an empty Routine: there is no child to run, so it goes on in
    // the next frame pass.
    case Wait::Kind::None: return true;
    case Wait::Kind::Seconds: return SecondsOver(w, stepNow, step);
    case Wait::Kind::Realtime: return frame > w.frame && unscaledNow + kEps >= w.until;
    case Wait::Kind::NextFrame: return frame > w.frame;
    case Wait::Kind::Until: return frame > w.frame && w.predicate && w.predicate();
    // An empty predicate counts as false, so While ends on a later frame but Until keeps waiting.
    case Wait::Kind::While: return frame > w.frame && !(w.predicate && w.predicate());
    case Wait::Kind::FixedUpdate:
    // These two are resumed only by their own passes, never by the frame pass.
    case Wait::Kind::EndOfFrame: return false;
  }
  return false;
}
}  // namespace

void Routine::Destroy() {
  if (!m_h) return;
  // A routine that was never started owns the routines it would have awaited only once it awaits them.
  if (m_h.promise().child) m_h.promise().child.destroy();
  m_h.destroy();
  m_h = {};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : m_entries) Kill(*e);
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = m_nextId++;
  e->owner = owner->GetHandle();
  e->ownerObject = owner->gameObject();
  e->stack.push_back(routine.Release());
  // Entries are held by pointer, so this stays valid if the routine starts others and m_entries
  // reallocates.
  Entry* raw = e.get();
  m_entries.push_back(std::move(e));
  // Runs at once up to the first wait, as engines do.
  ++m_depth;
  // The raised depth holds back Sweep, so a Stop made inside the routine cannot erase the entry
  // still being run.
  bool alive = Step(*raw);
  --m_depth;
  if (!alive) {
    Kill(*raw);
    m_needSweep = true;
    if (m_depth == 0) Sweep();
    return {};
  }
  return Coroutine{raw->id};
}

bool RoutineScheduler::Step(Entry& e) {
  e.running = true;
  while (!e.stack.empty() && !e.dead) {
    Routine::Handle h = e.stack.back();
    h.promise().wait = {};
    h.resume();
    if (e.dead) break;  // stopped from inside
    // The final suspend keeps the promise alive after the routine ends, so its error and done
    // state can still be read.
    auto& p = h.promise();
    if (p.error) {
      try {
        std::rethrow_exception(p.error);
      } catch (const std::exception& ex) {
        spdlog::error("a routine ended with an exception: {}", ex.what());
      } catch (...) {
        spdlog::error("a routine ended with an unknown exception");
      }
      // An exception in a nested routine ends the whole stack; it is not passed on to the awaiting
      // parent.
      e.dead = true;
      break;
    }
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      // Without this, the parent's next wait would find the old child and push a destroyed handle.
      if (!e.stack.empty()) e.stack.back().promise().child = {};
      continue;  // the parent resumes in the same pass
    }
    if (p.child) {
      e.stack.push_back(p.child);
      continue;  // a nested routine runs at once
    }
    break;  // waiting
  }
  e.running = false;
  return !e.dead && !e.stack.empty();
}

void RoutineScheduler::Kill(Entry& e) {
  e.dead = true;
  // Destroying a coroutine that is not suspended is undefined, so a running one is only marked;
  // Step then returns false and its caller kills it again.
  if (e.running) return;  // destroyed once it suspends
  // Innermost first; parents no longer own their child once it is on the stack.
  for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) {
    it->promise().child = {};
    it->destroy();
  }
  e.stack.clear();
}

void RoutineScheduler::Stop(Coroutine c) {
  for (auto& e : m_entries)
    if (e->id == c.id && !e->dead) {
      Kill(*e);
      m_needSweep = true;
    }
  if (m_depth == 0) Sweep();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  Handle h = owner->GetHandle();
  for (auto& e : m_entries)
    if (e->owner == h && !e->dead) {
      Kill(*e);
      m_needSweep = true;
    }
  if (m_depth == 0) Sweep();
}

void RoutineScheduler::StopAllOfObject(const Object* go) {
  for (auto& e : m_entries)
    if (e->ownerObject == go && !e->dead) {
      Kill(*e);
      m_needSweep = true;
    }
  if (m_depth == 0) Sweep();
}

void RoutineScheduler::Sweep() {
  if (!m_needSweep) return;
  // The stack holds plain handles, so erasing an entry would leak any frames not destroyed first.
  for (auto& e : m_entries)
    if (e->dead && !e->running && !e->stack.empty()) Kill(*e);
  std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return e->dead && !e->running; });
  m_needSweep = false;
}

void RoutineScheduler::Resume(Pass pass, double stepNow, double unscaledNow, uint64_t frame, uint64_t step) {
  ++m_depth;
  // Routines started during the pass already ran to their first wait in Start, so they are left
  // for a later pass.
  const size_t n = m_entries.size();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = m_entries[i].get();
    if (e->dead || e->stack.empty()) continue;
    const Wait& w = e->stack.back().promise().wait;
    bool go = false;
    switch (pass) {
      case Pass::Fixed: go = w.kind == Wait::Kind::FixedUpdate; break;
      case Pass::Timed: go = SecondsOver(w, stepNow, step); break;
      case Pass::EndOfFrame: go = w.kind == Wait::Kind::EndOfFrame; break;
      case Pass::Frame: go = WaitOver(w, stepNow, unscaledNow, frame, step); break;
    }
    if (!go) continue;
    if (!ObjectDB::Resolve(e->owner)) {
      Kill(*e);
      m_needSweep = true;
      continue;
    }
    if (!Step(*e)) {
      Kill(*e);
      m_needSweep = true;
    }
  }
  --m_depth;
  if (m_depth == 0) Sweep();
}

void RoutineScheduler::ResumeFixed() { Resume(Pass::Fixed, 0, 0, 0, 0); }
void RoutineScheduler::ResumeTimed(double s, uint64_t step) { Resume(Pass::Timed, s, 0, 0, step); }
void RoutineScheduler::ResumeFrame(double s, double u, uint64_t f, uint64_t step) { Resume(Pass::Frame, s, u, f, step); }
void RoutineScheduler::ResumeEndOfFrame() { Resume(Pass::EndOfFrame, 0, 0, 0, 0); }

size_t RoutineScheduler::Size() const {
  size_t n = 0;
  for (auto& e : m_entries) n += !e->dead;
  return n;
}

}  // namespace engine
