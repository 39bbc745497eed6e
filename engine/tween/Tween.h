#pragma once
/// Tween handles: a tween is referred to by a weak handle {slot, serial}, never by a pointer.
///
/// Lifetime contract: the tween manager owns every tween. A handle stays valid while its tween is alive and reads
/// as dead once the tween is killed (by Kill, by completing with auto-kill, by its target or link being
/// destroyed, or when the engine ends). Serial numbers are never reused in a process, so an old handle can never
/// reach a newer tween. Every call on a dead or empty handle is a safe no-op; queries answer false or 0. Keeping
/// a Tween in a field for as long as you like is therefore fine:
///
///   engine::Tween pulse = engine::DOTween::To(...)->SetLoops(-1, engine::LoopType::Yoyo)->SetId(121);
///   ...
///   pulse.Kill();              // harmless if it already ended
///
/// Settings chain with `->` or `.`; each returns the handle by value. Settings take effect on a tween that has
/// not started yet (delay, loops, ease, relative…); callbacks and ids may change at any time.
///
/// Callbacks run on the main thread inside the tween update; they may start, kill or change any tween,
/// including their own. A tween whose target (SetTarget) or link (SetLink) is destroyed ends quietly: only
/// OnKill runs, and no getter, setter or other callback is called after the target is gone.
/// Tweens inside a sequence are driven by it: control them through the sequence.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Object;

using TweenCallback = std::function<void()>;

/// Weak reference to a tween. Serial 0 is empty.
struct TweenHandle {
  uint32_t slot = 0;
  uint64_t serial = 0;
  constexpr bool IsNull() const { return serial == 0; }
  constexpr bool operator==(const TweenHandle&) const = default;
};

/// Control and queries shared by tweens and sequences.
class TweenControl {
 public:
  TweenControl() = default;
  explicit TweenControl(TweenHandle h) : m_h(h) {}

  TweenHandle handle() const { return m_h; }
  /// True while the tween exists (playing, paused or completed without auto-kill).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  /// True once the delay has passed and the start values were taken.
  bool IsStarted() const;
  explicit operator bool() const { return IsActive(); }

  /// Kills the tween; with `complete`, first sends it to its end (OnComplete runs; not for endless loops).
  void Kill(bool complete = false) const;
  void Pause() const;
  void Play() const;
  void TogglePause() const;
  /// Rewinds to the start (delay included unless `includeDelay` is false) and plays.
  void Restart(bool includeDelay = true) const;
  /// Sends the tween to its end and fires OnComplete (no effect on endless loops).
  void Complete() const;
  /// Back to the start values, paused.
  void Rewind(bool includeDelay = true) const;
  /// Jumps to `seconds` of elapsed time (loops included, delay excluded); plays afterwards when `andPlay`.
  void Goto(float seconds, bool andPlay = false) const;

  /// One loop's length, or all loops' (infinity for endless loops). Excludes the delay.
  float Duration(bool includeLoops = true) const;
  /// Time played in the current loop, or in all loops. Excludes the delay.
  float Elapsed(bool includeLoops = true) const;
  /// Elapsed over duration, 0..1.
  float ElapsedPercentage(bool includeLoops = true) const;
  int CompletedLoops() const;
  int Loops() const;
  float Delay() const;

  bool operator==(const TweenControl& o) const { return m_h == o.m_h; }

 protected:
  TweenHandle m_h;
};

namespace tween_detail {
void SetDelay(TweenHandle h, float s);
void SetEase(TweenHandle h, Ease e, float overshootOrAmplitude, float period);
void SetEaseFunction(TweenHandle h, EaseFunction f);
void SetLoops(TweenHandle h, int loops, LoopType type);
void SetId(TweenHandle h, int id);
void SetStringId(TweenHandle h, std::string_view id);
void SetTarget(TweenHandle h, const Object* target);
void SetTargetKey(TweenHandle h, const void* key);
void SetLink(TweenHandle h, const Object* link);
void SetUpdate(TweenHandle h, UpdateType type, bool unscaled);
void SetRelative(TweenHandle h, bool relative);
void SetAutoKill(TweenHandle h, bool autoKill);
void SetSnapping(TweenHandle h, bool snapping);
void SetRotateMode(TweenHandle h, RotateMode mode);
void From(TweenHandle h, bool relative);
enum class Hook { Start, Play, Pause, Update, StepComplete, Complete, Kill, Rewind };
void SetHook(TweenHandle h, Hook which, TweenCallback cb);
}  // namespace tween_detail

/// Settings shared by tweens and sequences; each returns the same handle type for chaining.
template <class Self>
class TweenSettings : public TweenControl {
 public:
  using TweenControl::TweenControl;

  Self* operator->() { return static_cast<Self*>(this); }
  const Self* operator->() const { return static_cast<const Self*>(this); }

  /// Waits `seconds` before the first loop (not between loops).
  Self SetDelay(float seconds) const {
    tween_detail::SetDelay(m_h, seconds);
    return self();
  }
  Self SetEase(Ease e) const {
    tween_detail::SetEase(m_h, e, -1.0f, 0.0f);
    return self();
  }
  /// Back eases: overshoot. Elastic eases: amplitude.
  Self SetEase(Ease e, float overshootOrAmplitude) const {
    tween_detail::SetEase(m_h, e, overshootOrAmplitude, 0.0f);
    return self();
  }
  /// Elastic eases: amplitude and period.
  Self SetEase(Ease e, float amplitude, float period) const {
    tween_detail::SetEase(m_h, e, amplitude, period);
    return self();
  }
  Self SetEase(EaseFunction f) const {
    tween_detail::SetEaseFunction(m_h, std::move(f));
    return self();
  }
  /// `loops` plays in all; -1 loops without end.
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
    tween_detail::SetLoops(m_h, loops, type);
    return self();
  }
  Self SetId(int id) const {
    tween_detail::SetId(m_h, id);
    return self();
  }
  Self SetId(std::string_view id) const {
    tween_detail::SetStringId(m_h, id);
    return self();
  }
  Self SetId(const char* id) const {
    tween_detail::SetStringId(m_h, id);
    return self();
  }
  /// The object the tween acts on: DOTween::Kill(target) finds it, and its destruction ends the tween quietly.
  Self SetTarget(const Object* target) const {
    tween_detail::SetTarget(m_h, target);
    return self();
  }
  /// A target that is not an engine object (a material, say): found by DOTween::Kill(key) and the like, but its
  /// lifetime is not watched (add SetLink to the object that owns it).
  Self SetTarget(const void* key) const {
    tween_detail::SetTargetKey(m_h, key);
    return self();
  }
  /// Ends the tween quietly when `link` is destroyed (in addition to the target).
  Self SetLink(const Object* link) const {
    tween_detail::SetLink(m_h, link);
    return self();
  }
  /// true: advances with unscaled time, so it runs at time scale 0.
  Self SetUpdate(bool unscaled) const {
    tween_detail::SetUpdate(m_h, UpdateType::Normal, unscaled);
    return self();
  }
  Self SetUpdate(UpdateType type, bool unscaled = false) const {
    tween_detail::SetUpdate(m_h, type, unscaled);
    return self();
  }
  /// The end value is an offset from the start value.
  Self SetRelative(bool relative = true) const {
    tween_detail::SetRelative(m_h, relative);
    return self();
  }
  /// With auto-kill (the default) a tween is killed when it completes; without, it stays for Restart or Rewind.
  Self SetAutoKill(bool autoKill = true) const {
    tween_detail::SetAutoKill(m_h, autoKill);
    return self();
  }

  Self OnStart(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Start, std::move(cb));
    return self();
  }
  Self OnPlay(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Play, std::move(cb));
    return self();
  }
  Self OnPause(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Pause, std::move(cb));
    return self();
  }
  /// After every update that applied a value.
  Self OnUpdate(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Update, std::move(cb));
    return self();
  }
  /// At the end of each loop (after the update that passed it: a restarting tween already shows the new loop).
  Self OnStepComplete(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::StepComplete, std::move(cb));
    return self();
  }
  /// Once, when the last loop ends (never for endless loops).
  Self OnComplete(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Complete, std::move(cb));
    return self();
  }
  /// When the tween is killed for any reason, its target's destruction included.
  Self OnKill(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Kill, std::move(cb));
    return self();
  }
  Self OnRewind(TweenCallback cb) const {
    tween_detail::SetHook(m_h, tween_detail::Hook::Rewind, std::move(cb));
    return self();
  }

 protected:
  Self self() const { return Self(m_h); }
};

/// A tween of one value (a tweener). `Tweener` is the same type.
class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenHandle h) : TweenSettings(h) {}
  /// Any tween or sequence handle seen as a plain tween.
  Tween(const TweenControl& c) : TweenSettings(c.handle()) {}

  /// Rounds every value to whole numbers.
  Tween SetSnapping(bool snapping = true) const {
    tween_detail::SetSnapping(m_h, snapping);
    return *this;
  }
  /// Rotation tweens: how the end angles are reached.
  Tween SetOptions(RotateMode mode) const {
    tween_detail::SetRotateMode(m_h, mode);
    return *this;
  }
  /// Plays from the given end value to the current value instead (applied at once). With `relative` the given
  /// value is an offset from the current one.
  Tween From(bool relative = false) const {
    tween_detail::From(m_h, relative);
    return *this;
  }
};
using Tweener = Tween;

/// A timeline of tweens, intervals and callbacks that plays and loops as a whole. Build it before it starts
/// (that is, in the frame it is made or while it waits for its delay); a started sequence refuses changes.
/// Its own ease is not used: each tween in it keeps its own.
class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(TweenHandle h) : TweenSettings(h) {}

  /// Adds `t` at the end. The tween must be fresh (not started, not in another sequence); endless loops count
  /// as one loop.
  Sequence Append(Tween t) const;
  /// Adds `t` at the start time of the last appended or inserted item, so it plays alongside.
  Sequence Join(Tween t) const;
  /// Adds `t` at `atSeconds` from the sequence start.
  Sequence Insert(float atSeconds, Tween t) const;
  /// Adds `t` at the start, moving everything else later by its length.
  Sequence Prepend(Tween t) const;
  Sequence AppendInterval(float seconds) const;
  Sequence PrependInterval(float seconds) const;
  /// The callback runs each time the playhead passes its place (in either direction with yoyo loops).
  Sequence AppendCallback(TweenCallback cb) const;
  Sequence InsertCallback(float atSeconds, TweenCallback cb) const;
  Sequence PrependCallback(TweenCallback cb) const;
};

}  // namespace engine
