/*
 * Implements the tween and sequence handles as thin calls that look up the tween by slot and
 * serial each time. Control calls and sequence building go to the current TweenManager, while
 * queries and most settings read or write the TweenData directly. Settings that shape the timeline
 * pass through FindUnstarted, which refuses them once the tween is locked or has a parent. With no
 * manager or a dead handle, setters do nothing and queries return false or 0.
 */
#include "engine/tween/Tween.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tweening::TweenData;
using tweening::TweenManager;

namespace {

// The pointer is for immediate use only: callers look it up again on each call instead of keeping
// it, since the manager owns the tween and may end it.
TweenData* Find(TweenHandle h) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Get(h) : nullptr;
}

// Settings that shape the timeline only make sense before the tween starts.
TweenData* FindUnstarted(TweenHandle h, const char* what) {
  TweenData* t = Find(h);
  // A dead handle is ignored without a log line; only a live tween that refuses the setting is
  // worth a warning.
  if (!t) return nullptr;
  if (t->locked) {
    spdlog::warn("tween: {} after the tween has started is ignored", what);
    return nullptr;
  }
  // The parent sequence has already placed this tween, so a new delay or loop count would no
  // longer fit that placement.
  if (t->parent != 0) {
    spdlog::warn("tween: {} on a tween already inside a sequence is ignored", what);
    return nullptr;
  }
  return t;
}

}  // namespace

// ---- Control and queries ------------------------------------------------------------------------------------

bool TweenControl::IsActive() const { return Find(m_h) != nullptr; }
bool TweenControl::IsPlaying() const {
  TweenData* t = Find(m_h);
  return t && t->playing && !t->complete;
}
bool TweenControl::IsComplete() const {
  TweenData* t = Find(m_h);
  return t && t->complete;
}
bool TweenControl::IsStarted() const {
  TweenData* t = Find(m_h);
  return t && t->started;
}

void TweenControl::Kill(bool complete) const {
  if (auto* m = TweenManager::Current()) m->Kill(m_h, complete);
}
void TweenControl::Pause() const {
  if (auto* m = TweenManager::Current()) m->Pause(m_h);
}
void TweenControl::Play() const {
  if (auto* m = TweenManager::Current()) m->Play(m_h);
}
void TweenControl::TogglePause() const {
  // The flag only picks the call; the change itself goes through the manager, as with a direct
  // Pause or Play.
  if (TweenData* t = Find(m_h)) t->playing ? Pause() : Play();
}
void TweenControl::Restart(bool includeDelay) const {
  if (auto* m = TweenManager::Current()) m->Restart(m_h, includeDelay);
}
void TweenControl::Complete() const {
  if (auto* m = TweenManager::Current()) m->Complete(m_h);
}
void TweenControl::Rewind(bool includeDelay) const {
  if (auto* m = TweenManager::Current()) m->Rewind(m_h, includeDelay);
}
void TweenControl::Goto(float seconds, bool andPlay) const {
  if (auto* m = TweenManager::Current()) m->Goto(m_h, seconds, andPlay);
}

float TweenControl::Duration(bool includeLoops) const {
  TweenData* t = Find(m_h);
  if (!t) return 0;
  if (!includeLoops) return t->duration;
  // Endless loops are stored as a negative count, which must not reach the multiplication.
  // Otherwise 2 seconds with 3 loops gives 6.
  return t->loops < 0 ? std::numeric_limits<float>::infinity() : t->duration * float(t->loops);
}
float TweenControl::Elapsed(bool includeLoops) const {
  TweenData* t = Find(m_h);
  if (!t) return 0;
  if (includeLoops) return float(t->position);
  if (t->duration <= 0) return 0;
  // A finished tween sits on a loop boundary, where the formula below would give 0: position 6
  // with duration 2 is 6 - 3 * 2. Mid-play, position 5 gives 1.
  if (t->complete) return t->duration;
  return float(t->position - std::floor(t->position / t->duration) * t->duration);
}
float TweenControl::ElapsedPercentage(bool includeLoops) const {
  float d = Duration(includeLoops);
  if (!IsActive()) return 0;
  // An endless tween has no total to divide by, so it reports the fraction of its current loop:
  // position 5 with duration 2 gives 0.5. A zero duration cannot be divided by either, so it reads
  // 1 when complete and 0 before.
  if (d <= 0 || std::isinf(d)) return d <= 0 ? (IsComplete() ? 1.0f : 0.0f) : Elapsed(false) / Duration(false);
  return Elapsed(includeLoops) / d;
}
int TweenControl::CompletedLoops() const {
  TweenData* t = Find(m_h);
  return t ? t->completedLoops : 0;
}
int TweenControl::Loops() const {
  TweenData* t = Find(m_h);
  return t ? t->loops : 0;
}
float TweenControl::Delay() const {
  TweenData* t = Find(m_h);
  return t ? t->delay : 0;
}

// ---- Settings -----------------------------------------------------------------------------------------------

namespace tween_detail {

void SetDelay(TweenHandle h, float s) {
  if (TweenData* t = FindUnstarted(h, "SetDelay")) {
    t->delay = std::max(0.0f, s);
    // delayLeft is the running countdown and has to be reset along with the configured delay.
    t->delayLeft = t->delay;
  }
}

void SetEase(TweenHandle h, Ease e, float a, float p) {
  if (TweenData* t = Find(h)) {
    t->ease = e;
    t->easeA = a;
    t->easeB = p;
    // A custom function set earlier is dropped, so the most recent SetEase call decides. `extra`
    // may be null, in which case there is nothing to clear.
    if (t->extra) t->extra->customEase = nullptr;
  }
}

void SetEaseFunction(TweenHandle h, EaseFunction f) {
  if (TweenData* t = Find(h)) t->X().customEase = std::move(f);
}

void SetLoops(TweenHandle h, int loops, LoopType type) {
  if (TweenData* t = FindUnstarted(h, "SetLoops")) {
    // Any negative count becomes -1, and 0 becomes 1, so a tween plays at least once.
    t->loops = loops < 0 ? -1 : std::max(1, loops);
    t->loopType = type;
  }
}

void SetId(TweenHandle h, int id) {
  if (TweenData* t = Find(h)) {
    t->intId = id;
    // Every int, 0 included, is a usable id, so a separate flag records that one was set.
    t->hasIntId = true;
  }
}

void SetStringId(TweenHandle h, std::string_view id) {
  if (TweenData* t = Find(h)) {
    t->X().stringId.assign(id);
    // An empty string removes the id instead of setting an empty one.
    t->hasStringId = !id.empty();
  }
}

void SetTarget(TweenHandle h, const Object* target) {
  // Stored as a handle, not a pointer, so a destroyed target can be detected; null clears it.
  if (TweenData* t = Find(h)) t->target = target ? target->GetHandle() : Handle{};
}

void SetTargetKey(TweenHandle h, const void* key) {
  if (TweenData* t = Find(h)) t->targetKey = key;
}

void SetLink(TweenHandle h, const Object* link) {
  if (TweenData* t = Find(h)) t->link = link ? link->GetHandle() : Handle{};
}

void SetUpdate(TweenHandle h, UpdateType type, bool unscaled) {
  if (TweenData* t = Find(h)) {
    t->updateType = type;
    t->unscaled = unscaled;
  }
}

void SetRelative(TweenHandle h, bool relative) {
  if (TweenData* t = FindUnstarted(h, "SetRelative")) t->relative = relative;
}

void SetAutoKill(TweenHandle h, bool autoKill) {
  if (TweenData* t = Find(h)) t->autoKill = autoKill;
}

void SetSnapping(TweenHandle h, bool snapping) {
  if (TweenData* t = Find(h)) t->snapping = snapping;
}

void SetRotateMode(TweenHandle h, RotateMode mode) {
  if (TweenData* t = FindUnstarted(h, "SetOptions")) t->rotateMode = mode;
}

// Turns the tween around in place: Startup takes the current value, the given end becomes the
// start, and the current value becomes the destination. Since this captures the value at the time
// of the call, later changes to the object before playback do not move the destination.
void From(TweenHandle h, bool relative) {
  TweenManager* m = TweenManager::Current();
  TweenData* t = FindUnstarted(h, "From");
  if (!m || !t) return;
  using tweening::Kind;
  // Only these kinds have a start and end that the switch below can exchange.
  if (t->kind != Kind::Float && t->kind != Kind::Int && t->kind != Kind::Euler && t->kind != Kind::QuatSlerp) {
    spdlog::warn("tween: From only applies to value tweens");
    return;
  }
  // The offset is worked out below from the `relative` argument, so an earlier SetRelative must
  // not be applied as well.
  t->relative = false;
  if (!m->Startup(*t)) {
    m->Kill(h, false);
    return;
  }
  // Now start = the current value and change leads to the given end; turn it around.
  switch (t->kind) {
    // With a current value of 5 and an end of 2, this gives start 2 and change 3; with `relative`,
    // start 7 and change -2.
    case Kind::Float: {
      Vec4 cur = t->start;
      Vec4 from = relative ? Vec4(cur.x + t->end.x, cur.y + t->end.y, cur.z + t->end.z, cur.w + t->end.w) : t->end;
      t->start = from;
      t->change = Vec4(cur.x - from.x, cur.y - from.y, cur.z - from.z, cur.w - from.w);
      break;
    }
    case Kind::Int: {
      double cur = t->intStart;
      double from = relative ? cur + t->intEnd : double(t->intEnd);
      t->intStart = from;
      t->intChange = cur - from;
      break;
    }
    case Kind::Euler: {
      Vec3 cur{t->start.x, t->start.y, t->start.z};
      Vec3 e{t->end.x, t->end.y, t->end.z};
      Vec3 from = relative ? cur + e : e;
      Vec3 c = t->rotateMode == RotateMode::Fast
                   ? Vec3{DeltaAngle(from.x, cur.x), DeltaAngle(from.y, cur.y), DeltaAngle(from.z, cur.z)}
                   : cur - from;
      // `change` is now a plain difference of angles for every mode but Fast, so those modes are
      // stored as FastBeyond360 to have it played as such.
      t->rotateMode = t->rotateMode == RotateMode::Fast ? RotateMode::Fast : RotateMode::FastBeyond360;
      t->start = Vec4(from.x, from.y, from.z, 0);
      t->change = Vec4(c.x, c.y, c.z, 0);
      break;
    }
    case Kind::QuatSlerp: {
      Quat cur = t->startQuat;
      // Quaternion products depend on order, so the offset must stay on the right of the current
      // rotation. Slerp needs only the two ends, so no change value is set.
      t->startQuat = relative ? cur * t->endQuat : t->endQuat;
      t->endQuat = cur;
      break;
    }
    default:
      break;
  }
  // Shows the new start value at once instead of leaving the object at its old value until the
  // first update.
  m->ApplyStartValue(h);
}

void SetHook(TweenHandle h, Hook which, TweenCallback cb) {
  TweenData* t = Find(h);
  if (!t) return;
  unsigned bit = 1u << unsigned(which);
  // One bit per hook: Complete is number 5, so its bit is 32. The eight hooks fill the uint8_t,
  // and a ninth would need a wider field. This line must come before the move below, because it
  // tests `cb`. An empty callback clears the bit, and a new one replaces the old.
  t->hooks = uint8_t(cb ? (t->hooks | bit) : (t->hooks & ~bit));
  t->X().Hook(which) = std::move(cb);
}

}  // namespace tween_detail

// ---- Sequences ----------------------------------------------------------------------------------------------

Sequence Sequence::Append(Tween t) const {
  // A time of -1 stands for the end of the sequence. The handle is returned even if nothing was
  // added, so a chain can go on.
  if (auto* m = TweenManager::Current()) m->AddToSequence(m_h, t.handle(), -1.0f, false, false);
  return *this;
}
Sequence Sequence::Join(Tween t) const {
  // The last flag marks a join, where the manager picks the start time; the 0 is not a position.
  if (auto* m = TweenManager::Current()) m->AddToSequence(m_h, t.handle(), 0.0f, false, true);
  return *this;
}
Sequence Sequence::Insert(float atSeconds, Tween t) const {
  // Clamping keeps a negative time from being taken for the -1 that Append passes.
  if (auto* m = TweenManager::Current()) m->AddToSequence(m_h, t.handle(), std::max(0.0f, atSeconds), false, false);
  return *this;
}
Sequence Sequence::Prepend(Tween t) const {
  if (auto* m = TweenManager::Current()) m->AddToSequence(m_h, t.handle(), 0.0f, true, false);
  return *this;
}
Sequence Sequence::AppendInterval(float seconds) const {
  if (auto* m = TweenManager::Current()) m->AddIntervalToSequence(m_h, seconds, false);
  return *this;
}
Sequence Sequence::PrependInterval(float seconds) const {
  if (auto* m = TweenManager::Current()) m->AddIntervalToSequence(m_h, seconds, true);
  return *this;
}
Sequence Sequence::AppendCallback(TweenCallback cb) const {
  if (auto* m = TweenManager::Current()) m->AddCallbackToSequence(m_h, std::move(cb), -1.0f, false);
  return *this;
}
Sequence Sequence::InsertCallback(float atSeconds, TweenCallback cb) const {
  // Clamped for the same reason as Insert: a negative time would read as an append.
  if (auto* m = TweenManager::Current()) m->AddCallbackToSequence(m_h, std::move(cb), std::max(0.0f, atSeconds), false);
  return *this;
}
Sequence Sequence::PrependCallback(TweenCallback cb) const {
  // Time 0 alone would only insert at the start; the final true asks for a prepend.
  if (auto* m = TweenManager::Current()) m->AddCallbackToSequence(m_h, std::move(cb), 0.0f, true);
  return *this;
}

}  // namespace engine
