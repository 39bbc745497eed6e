#pragma once
/// Timed routines as C++20 coroutines. A routine is a member function returning Routine:
///
///   Routine CarManager::Blink() { co_await WaitForSeconds(0.5f); ... co_await Other(); }
///   StartCoroutine(Blink());
///
/// The engine resumes a waiting routine from its own tick: scaled time waits after each physics step (and after
/// Update), condition and real-time waits after Update, fixed-step waits after each physics step, end-of-frame
/// waits after rendering. A lambda with captures
/// must not be a routine (its captures die before the routine resumes); pass values as parameters.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
struct Wait {
  enum class Kind { None, Seconds, Realtime, NextFrame, FixedUpdate, EndOfFrame, Until, While };
  Kind kind = Kind::None;
  double until = 0;        // Seconds: step time; Realtime: unscaled time
  uint64_t frame = 0;      // the frame it was set in (Seconds: the fixed step): resumes in a later one
  std::function<bool()> predicate;
};

/// Waits for `seconds` of scaled game time, counted in fixed steps (pauses while the time scale is 0): the routine
/// resumes right after the step that reaches the time, so it lands on the same step at every frame rate.
struct WaitForSeconds { float seconds; explicit WaitForSeconds(float s) : seconds(s) {} };
/// Waits for `seconds` of unscaled time.
struct WaitForSecondsRealtime { float seconds; explicit WaitForSecondsRealtime(float s) : seconds(s) {} };
/// Resumes in the next frame's routine phase.
struct NextFrame {};
/// Resumes after the next physics step.
struct WaitForFixedUpdate {};
/// Resumes after the frame has been rendered.
struct WaitForEndOfFrame {};
namespace detail {
// GCC 12 destroys a lambda written inside a co_await expression twice: a captured shared_ptr is released
// twice, a captured string freed twice. A predicate passed as a temporary must therefore own nothing (capture
// pointers, Refs, numbers); one that must own something is named first and passed by name.
template <class F>
constexpr bool kSafeAwaitPredicate =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace detail

/// Resumes on the first check where the predicate is true (checked once per frame after Update).
struct WaitUntil {
  std::function<bool()> predicate;
  template <class F>
    requires detail::kSafeAwaitPredicate<F>
  explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
};
/// Resumes on the first check where the predicate is false.
struct WaitWhile {
  std::function<bool()> predicate;
  template <class F>
    requires detail::kSafeAwaitPredicate<F>
  explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {}
};

namespace detail {
double RoutineNowScaled();
double RoutineNowUnscaled();
uint64_t RoutineFrame();
uint64_t RoutineStep();
}  // namespace detail

/// The coroutine object. Move-only; owned by the engine's routine scheduler once started.
class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::coroutine_handle<promise_type> child;  // a nested routine this one awaits
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w) {
      wait = {Wait::Kind::Seconds, detail::RoutineNowScaled() + w.seconds, detail::RoutineStep(), {}};
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      wait = {Wait::Kind::Realtime, detail::RoutineNowUnscaled() + w.seconds, detail::RoutineFrame(), {}};
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      wait = {Wait::Kind::NextFrame, 0, detail::RoutineFrame(), {}};
      return {};
    }
    std::suspend_always await_transform(WaitForFixedUpdate) {
      wait = {Wait::Kind::FixedUpdate, 0, 0, {}};
      return {};
    }
    std::suspend_always await_transform(WaitForEndOfFrame) {
      wait = {Wait::Kind::EndOfFrame, 0, 0, {}};
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = {Wait::Kind::Until, 0, detail::RoutineFrame(), std::move(w.predicate)};
      return {};
    }
    std::suspend_always await_transform(WaitWhile w) {
      wait = {Wait::Kind::While, 0, detail::RoutineFrame(), std::move(w.predicate)};
      return {};
    }
    /// Awaiting another routine runs it at once; this one resumes when it ends.
    std::suspend_always await_transform(Routine&& r) {
      child = r.Release();
      wait = {};
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_h(h) {}
  Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); m_h = std::exchange(o.m_h, {}); }
    return *this;
  }
  ~Routine() { Destroy(); }

  Handle Release() { return std::exchange(m_h, {}); }
  bool Valid() const { return bool(m_h); }

 private:
  void Destroy();
  Handle m_h;
};

/// Handle of a started routine, for StopCoroutine. Empty when the start was refused.
struct Coroutine {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
