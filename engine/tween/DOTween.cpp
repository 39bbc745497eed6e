/*
 * Builds tweens and controls them in groups. Each builder has the current TweenManager create a
 * record, fills in the fields its kind needs and returns a handle; the record is advanced by the
 * manager, not here. The transform shortcuts choose a channel, an axis mask and a name for log
 * lines, then share the Make helpers. Group calls such as Kill or Pause pair a filter (id, target
 * or key) with an action and return how many tweens matched. Without a running engine, builders
 * log an error and return an empty handle, while group calls quietly return 0 or false.
 */
#include "engine/tween/DOTween.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using tweening::Channel;
using tweening::Keyframe;
using tweening::Kind;
using tweening::TweenData;
using tweening::TweenManager;

namespace {

// For builders, where a missing engine is worth an error. Group calls ask TweenManager::Current()
// themselves, so killing tweens with no engine running logs nothing.
TweenManager* Manager() {
  TweenManager* m = TweenManager::Current();
  if (!m) spdlog::error("tween: no engine is running; the tween is not made");
  return m;
}

// Hands back both the handle for the caller (in `h`) and the record to fill in. A negative
// duration becomes 0.
TweenData* New(TweenManager* m, Kind kind, Channel channel, float duration, TweenHandle& h) {
  h = m->Create(kind, channel);
  TweenData* t = m->Get(h);
  t->duration = std::max(0.0f, duration);
  return t;
}

// A transform tween: the transform is both what it writes and its target.
TweenData* NewOnTransform(Transform* tr, Kind kind, Channel channel, float duration, TweenHandle& h, const char* what) {
  // Checked before the manager is asked for, so a null transform is reported by the name of the
  // call in `what`.
  if (!tr) {
    spdlog::error("tween: {} on a null transform is not made", what);
    return nullptr;
  }
  TweenManager* m = Manager();
  if (!m) return nullptr;
  TweenData* t = New(m, kind, channel, duration, h);
  // The target is what ByTarget compares, so DOKill(transform) finds every tween made here as long
  // as its target is left as it is.
  t->subject = t->target = tr->GetHandle();
  return t;
}

Vec3 Rotate(Vec3 v, Vec3 axis, float degrees) { return Quat::AngleAxis(degrees, axis) * v; }

// The cross product with up vanishes when `v` points along up, and normalizing it would then give
// no direction; right serves as the second axis. `v` itself must not be zero.
Vec3 AnyPerpendicular(Vec3 v) {
  Vec3 p = Cross(v, Vec3::Up());
  if (p.SqrLength() < 1e-6f) p = Cross(v, Vec3::Right());
  return p.Normalized();
}

// Swings of a punch: away along the punch, back past the start (scaled by elasticity), and so on, each smaller
// and slower than the last, ending at zero.
void PunchKeys(std::vector<Keyframe>& keys, Vec3 punch, float duration, int vibrato, float elasticity) {
  // Keeps the swings back from being larger than the punch itself.
  elasticity = Clamp01(elasticity);
  // At least two keys: one swing and the return to zero. Vibrato 10 over 0.5 s gives 5 keys.
  int n = std::max(2, int(float(vibrato) * duration));
  // The sum 1 + 2 + ... + n, so that the parts i + 1 add up to the whole duration. For n = 5 it is
  // 15, and the keys end at 1/15, 3/15, 6/15, 10/15 and 1.
  float weightSum = float(n * (n + 1)) / 2.0f;
  float acc = 0;
  keys.clear();
  for (int i = 0; i < n; ++i) {
    acc += float(i + 1) / weightSum;
    // For n = 5 the amplitudes are 1, 0.8, 0.6 and 0.4; the odd ones are reversed and multiplied
    // by elasticity. The last key keeps the zero offset, which brings the value back to its start.
    float amp = 1.0f - float(i) / float(n);
    Vec3 v{};
    if (i + 1 < n) v = (i % 2 == 0) ? punch * amp : punch * (-amp * elasticity);
    // Ends are fractions of the duration. The last is set to exactly 1 because the running sum may
    // miss it by rounding.
    keys.push_back({i + 1 == n ? 1.0f : acc, v});
  }
}

// Swings of a shake: each direction turns back from the last by up to `randomness` degrees, at even intervals.
void ShakeKeys(TweenManager& m, std::vector<Keyframe>& keys, Vec3 strength, float duration, int vibrato,
               float randomness, bool fadeOut, bool snapping) {
  // The same count as for a punch, with at least one swing and the return to zero.
  int n = std::max(2, int(float(vibrato) * duration));
  keys.clear();
  // A uniform direction on the sphere to begin with.
  float z = m.Random01() * 2.0f - 1.0f, a = m.Random01() * 2.0f * kPi;
  // A uniform height z with a uniform angle spreads directions evenly over the sphere. The max
  // guards the root against a slightly negative value from rounding.
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  Vec3 dir{r * std::cos(a), r * std::sin(a), z};
  for (int i = 0; i < n; ++i) {
    Vec3 v{};
    if (i + 1 < n) {
      if (i > 0) {
        // A perpendicular of `dir`, spun by a random angle around `dir`, is a random axis to tilt
        // about.
        Vec3 axis = Rotate(AnyPerpendicular(dir), dir, m.Random01() * 360.0f);
        // Starts from the exact opposite and tilts it either way: randomness 0 shakes back and
        // forth on one line, 90 allows up to a right angle off it. Normalizing stops rounding
        // errors from building up over many swings.
        dir = Rotate(-dir, axis, (m.Random01() * 2.0f - 1.0f) * randomness).Normalized();
      }
      // Divided by n - 1 so the fade reaches 0 at the last key: for n = 5 the swings have 1, 0.75,
      // 0.5 and 0.25. Without the fade, the last key is still zero.
      float amp = fadeOut ? 1.0f - float(i) / float(n - 1) : 1.0f;
      // Strength applies per axis, so a zero component keeps that axis still.
      v = Scale(dir, strength) * amp;
      if (snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    }
    keys.push_back({float(i + 1) / float(n), v});
  }
  keys.back().end = 1.0f;
}

// Shared by position and scale tweens. Bit 0 of `mask` stands for x, bit 1 for y and bit 2 for z;
// the fourth component of `end` is unused.
Tween MakeMove(Transform* tr, Channel ch, Vec3 to, float d, bool snapping, unsigned mask, const char* what) {
  TweenHandle h;
  TweenData* t = NewOnTransform(tr, Kind::Float, ch, d, h, what);
  if (!t) return {};
  t->channels = 3;
  t->end = Vec4(to.x, to.y, to.z, 0);
  t->snapping = snapping;
  t->axisMask = uint8_t(mask);
  return Tween(h);
}

// The zeros in `v` are fillers, not goals; the mask marks the one axis that counts. DOMoveY passes
// 1u << 1 = 2.
Tween MakeAxis(Transform* tr, Channel ch, int axis, float to, float d, bool snapping, const char* what) {
  Vec3 v{};
  v[axis] = to;
  return MakeMove(tr, ch, v, d, snapping, 1u << axis, what);
}

// The angles are stored as given and not turned into a quaternion, which could not tell 360
// degrees from 0. `mode` travels with them for that reason.
Tween MakeRotate(Transform* tr, Channel ch, Vec3 to, float d, RotateMode mode, const char* what) {
  TweenHandle h;
  TweenData* t = NewOnTransform(tr, Kind::Euler, ch, d, h, what);
  if (!t) return {};
  t->end = Vec4(to.x, to.y, to.z, 0);
  t->rotateMode = mode;
  return Tween(h);
}

// Takes a finished orientation, so no rotate mode applies. The goal is normalized because callers
// may pass a quaternion that is not of unit length.
Tween MakeSlerpOn(Transform* tr, Channel ch, Quat to, float d, const char* what) {
  TweenHandle h;
  TweenData* t = NewOnTransform(tr, Kind::QuatSlerp, ch, d, h, what);
  if (!t) return {};
  t->endQuat = to.Normalized();
  return Tween(h);
}

// The keys are worked out now from the duration passed in. They hold offsets rather than end
// values, so the start value is not needed yet.
Tween MakePunch(Transform* tr, Channel ch, Vec3 punch, float d, int vibrato, float elasticity, bool snapping,
                const char* what) {
  TweenHandle h;
  TweenData* t = NewOnTransform(tr, Kind::Offsets, ch, d, h, what);
  if (!t) return {};
  PunchKeys(t->X().keys, punch, d, vibrato, elasticity);
  t->snapping = snapping;
  return Tween(h);
}

// Here snapping comes before fadeOut, while ShakeKeys takes them the other way round. Both are
// bool, so a mix-up would compile.
Tween MakeShake(Transform* tr, Channel ch, Vec3 strength, float d, int vibrato, float randomness, bool snapping,
                bool fadeOut, const char* what) {
  TweenHandle h;
  TweenData* t = NewOnTransform(tr, Kind::Offsets, ch, d, h, what);
  if (!t) return {};
  // Current() can be dereferenced because NewOnTransform returned a record, which it does only
  // with a manager.
  ShakeKeys(*TweenManager::Current(), t->X().keys, strength, d, vibrato, randomness, fadeOut, snapping);
  t->snapping = snapping;
  return Tween(h);
}

// Waypoints are stored as they come; an empty list is not refused here.
Tween MakePath(Transform* tr, Channel ch, std::vector<Vec3> wps, float d, PathType type, bool orient,
               const char* what) {
  TweenHandle h;
  TweenData* t = NewOnTransform(tr, Kind::Path, ch, d, h, what);
  if (!t) return {};
  t->X().waypoints = std::move(wps);
  t->pathType = type;
  t->orientToPath = orient;
  return Tween(h);
}

// Runs `f` on each tween that `match` accepts and returns the manager's count, or 0 with no
// engine.
int Matching(const std::function<bool(const TweenData&)>& match,
             const std::function<void(TweenManager&, TweenHandle)>& f) {
  TweenManager* m = TweenManager::Current();
  if (!m) return 0;
  return m->ForEachMatching(match, [&](TweenHandle h) { f(*m, h); });
}

// The flag is tested first, so a tween without an id never matches, whatever its intId holds. This
// lets 0 be used as an id.
auto ById(int id) {
  return [id](const TweenData& t) { return t.hasIntId && t.intId == id; };
}
// Captures a view, not a copy of the text, so the filter must not outlive the caller's string.
// Here it is used up within the call.
auto ByStringId(std::string_view id) {
  return [id](const TweenData& t) { return t.hasStringId && t.extra && t.extra->stringId == id; };
}
// Compares handles, not addresses. A null object matches nothing, rather than every tween that has
// no target.
auto ByTarget(const Object* o) {
  Handle h = o ? o->GetHandle() : Handle{};
  return [h](const TweenData& t) { return !h.IsNull() && t.target == h; };
}

// The key is compared as an address and never read through, so it may point to anything. Null
// matches nothing.
auto ByKey(const void* key) {
  return [key](const TweenData& t) { return key && t.targetKey == key; };
}

}  // namespace

// ---- Generic builders ---------------------------------------------------------------------------------------

namespace tween_detail {

// The general builder behind getter and setter tweens of up to four floats. Unlike the transform
// tweens it sets no target, so a group call by target needs one set on the returned tween.
Tween MakeVector(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end, int channels,
                 float duration, unsigned axisMask) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Float, Channel::Generic, duration, h);
  t->channels = uint8_t(channels);
  t->axisMask = uint8_t(axisMask);
  t->end = end;
  auto& x = t->X();
  x.get = std::move(get);
  x.set = std::move(set);
  return Tween(h);
}

// The goal goes to intEnd and the accessors to getInt and setInt, apart from the float fields.
// They must agree with Kind::Int.
Tween MakeInt(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Int, Channel::Generic, duration, h);
  t->intEnd = end;
  auto& x = t->X();
  x.getInt = std::move(get);
  x.setInt = std::move(set);
  return Tween(h);
}

// The counterpart of MakeRotate for a rotation reached through callbacks: the goal stays in Euler
// angles, the current value is a quaternion.
Tween MakeEuler(std::function<Quat()> get, std::function<void(Quat)> set, Vec3 endEuler, float duration,
                RotateMode mode) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Euler, Channel::Generic, duration, h);
  t->end = Vec4(endEuler.x, endEuler.y, endEuler.z, 0);
  t->rotateMode = mode;
  auto& x = t->X();
  x.getQuat = std::move(get);
  x.setQuat = std::move(set);
  return Tween(h);
}

// As with MakeSlerpOn, the goal is normalized here.
Tween MakeSlerp(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::QuatSlerp, Channel::Generic, duration, h);
  t->endQuat = end.Normalized();
  auto& x = t->X();
  x.getQuat = std::move(get);
  x.setQuat = std::move(set);
  return Tween(h);
}

}  // namespace tween_detail

// ---- DOTween ------------------------------------------------------------------------------------------------

Tween DOTween::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration) {
  // Mask 0x8 is bit 3, the fourth component, which holds alpha; the zeros for red, green and blue
  // in the goal are fillers. All four channels are still carried because the setter takes a whole
  // colour.
  return tween_detail::MakeVector(
      [g = std::move(getter)] {
        Color c = g();
        return Vec4(c.r, c.g, c.b, c.a);
      },
      [s = std::move(setter)](const Vec4& v) { s(Color(v.x, v.y, v.z, v.w)); }, Vec4(0, 0, 0, endAlpha), 4, duration,
      0x8);
}

Tween DOTween::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                     int vibrato, float elasticity) {
  // Does not go through NewOnTransform since there is no transform; the rest matches MakePunch
  // without snapping.
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Offsets, Channel::Generic, duration, h);
  auto& x = t->X();
  // The record stores Vec4 accessors, so the Vec3 ones are wrapped and the fourth component is a
  // constant 0.
  x.get = [g = std::move(getter)] {
    Vec3 v = g();
    return Vec4(v.x, v.y, v.z, 0);
  };
  x.set = [s = std::move(setter)](const Vec4& v) { s(Vec3(v.x, v.y, v.z)); };
  PunchKeys(x.keys, punch, duration, vibrato, elasticity);
  return Tween(h);
}

Tween DOTween::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                     int vibrato, float randomness, bool fadeOut, bool snapping) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Offsets, Channel::Generic, duration, h);
  auto& x = t->X();
  x.get = [g = std::move(getter)] {
    Vec3 v = g();
    return Vec4(v.x, v.y, v.z, 0);
  };
  x.set = [s = std::move(setter)](const Vec4& v) { s(Vec3(v.x, v.y, v.z)); };
  // The random swings are drawn once, here, and kept as keys in the record.
  ShakeKeys(*m, x.keys, strength, duration, vibrato, randomness, fadeOut, snapping);
  t->snapping = snapping;
  return Tween(h);
}

// Starts with zero length, as nothing has been added yet. The return type needs engine:: because
// inside DOTween the plain name means this function.
engine::Sequence DOTween::Sequence() {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  New(m, Kind::Sequence, Channel::Generic, 0.0f, h);
  return engine::Sequence(h);
}

int DOTween::Kill(int id, bool complete) {
  return Matching(ById(id), [&](TweenManager& m, TweenHandle h) { m.Kill(h, complete); });
}
int DOTween::Kill(std::string_view id, bool complete) {
  return Matching(ByStringId(id), [&](TweenManager& m, TweenHandle h) { m.Kill(h, complete); });
}
// Chosen for pointers to classes known to derive from Object, and matches by target. Where such a
// class is only forward declared, the compiler picks the const void* form instead, which matches
// by key.
int DOTween::Kill(const Object* target, bool complete) {
  return Matching(ByTarget(target), [&](TweenManager& m, TweenHandle h) { m.Kill(h, complete); });
}
// Matches the targetKey of a tween, not its target; the two are separate fields.
int DOTween::Kill(const void* key, bool complete) {
  return Matching(ByKey(key), [&](TweenManager& m, TweenHandle h) { m.Kill(h, complete); });
}
int DOTween::Complete(const void* key) {
  return Matching(ByKey(key), [](TweenManager& m, TweenHandle h) { m.Complete(h); });
}
int DOTween::Pause(const void* key) {
  return Matching(ByKey(key), [](TweenManager& m, TweenHandle h) { m.Pause(h); });
}
int DOTween::Play(const void* key) {
  return Matching(ByKey(key), [](TweenManager& m, TweenHandle h) { m.Play(h); });
}
int DOTween::Restart(const void* key) {
  return Matching(ByKey(key), [](TweenManager& m, TweenHandle h) { m.Restart(h, true); });
}
// Needs no filter, so it goes straight to the manager instead of through Matching.
int DOTween::KillAll(bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillAll(complete) : 0;
}
int DOTween::Complete(int id) {
  return Matching(ById(id), [](TweenManager& m, TweenHandle h) { m.Complete(h); });
}
int DOTween::Complete(const Object* target) {
  return Matching(ByTarget(target), [](TweenManager& m, TweenHandle h) { m.Complete(h); });
}
int DOTween::Pause(int id) {
  return Matching(ById(id), [](TweenManager& m, TweenHandle h) { m.Pause(h); });
}
int DOTween::Pause(const Object* target) {
  return Matching(ByTarget(target), [](TweenManager& m, TweenHandle h) { m.Pause(h); });
}
int DOTween::Play(int id) {
  return Matching(ById(id), [](TweenManager& m, TweenHandle h) { m.Play(h); });
}
int DOTween::Play(const Object* target) {
  return Matching(ByTarget(target), [](TweenManager& m, TweenHandle h) { m.Play(h); });
}
int DOTween::Restart(int id) {
  return Matching(ById(id), [](TweenManager& m, TweenHandle h) { m.Restart(h, true); });
}
int DOTween::Restart(const Object* target) {
  return Matching(ByTarget(target), [](TweenManager& m, TweenHandle h) { m.Restart(h, true); });
}

// Counts matches with an action that does nothing. With `playing` false, paused and completed
// tweens that still exist count too; with it true, a tween must be playing and not complete.
static bool AnyMatching(const std::function<bool(const TweenData&)>& match, bool playing) {
  TweenManager* m = TweenManager::Current();
  if (!m) return false;
  return m->ForEachMatching([&](const TweenData& t) { return match(t) && (!playing || (t.playing && !t.complete)); },
                            [](TweenHandle) {}) > 0;
}
bool DOTween::IsTweening(int id, bool alsoCheckIfIsPlaying) { return AnyMatching(ById(id), alsoCheckIfIsPlaying); }
bool DOTween::IsTweening(std::string_view id, bool alsoCheckIfIsPlaying) {
  return AnyMatching(ByStringId(id), alsoCheckIfIsPlaying);
}
bool DOTween::IsTweening(const Object* target, bool alsoCheckIfIsPlaying) {
  return AnyMatching(ByTarget(target), alsoCheckIfIsPlaying);
}
bool DOTween::IsTweening(const void* key, bool alsoCheckIfIsPlaying) {
  return AnyMatching(ByKey(key), alsoCheckIfIsPlaying);
}
// Returns 0 when no engine is running, as the group calls do.
int DOTween::TotalActiveTweens() {
  TweenManager* m = TweenManager::Current();
  return m ? int(m->ActiveCount()) : 0;
}
int DOTween::TotalPlayingTweens() {
  TweenManager* m = TweenManager::Current();
  return m ? int(m->PlayingCount()) : 0;
}

// ---- DOVirtual ----------------------------------------------------------------------------------------------

static Tween VirtualVector(Vec4 from, Vec4 to, int channels, float d, std::function<void(const Vec4&)> set) {
  // Common to the float, vector and colour forms: both ends are known, and there is no object to
  // read from.
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Float, Channel::Virtual, d, h);
  t->channels = uint8_t(channels);
  // Marks `start` as given. No getter is set on this record, so the start could not be fetched
  // later.
  t->fixedStart = true;
  t->start = from;
  t->end = to;
  t->X().set = std::move(set);
  return Tween(h);
}

// One channel is in use; the other three components are fillers. An empty callback is allowed and
// simply not called, here and in the forms below.
Tween DOVirtual::Float(float from, float to, float duration, std::function<void(float)> cb) {
  return VirtualVector(Vec4(from, 0, 0, 0), Vec4(to, 0, 0, 0), 1, duration, [cb = std::move(cb)](const Vec4& v) {
    if (cb) cb(v.x);
  });
}

// Both ends are rounded before the tween is made: 0.4 to 9.6 runs from 0 to 10.
Tween DOVirtual::Int(float from, float to, float duration, std::function<void(int)> cb) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  TweenData* t = New(m, Kind::Int, Channel::Virtual, duration, h);
  t->fixedStart = true;
  t->intStart = double(RoundToInt(from));
  t->intEnd = RoundToInt(to);
  t->X().setInt = [cb = std::move(cb)](int v) {
    if (cb) cb(v);
  };
  return Tween(h);
}

Tween DOVirtual::Vector3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> cb) {
  return VirtualVector(Vec4(from.x, from.y, from.z, 0), Vec4(to.x, to.y, to.z, 0), 3, duration,
                       [cb = std::move(cb)](const Vec4& v) {
                         if (cb) cb(Vec3(v.x, v.y, v.z));
                       });
}

// The colour type is spelled engine::Color because inside DOVirtual the plain name means this
// function.
Tween DOVirtual::Color(engine::Color from, engine::Color to, float duration, std::function<void(engine::Color)> cb) {
  return VirtualVector(Vec4(from.r, from.g, from.b, from.a), Vec4(to.r, to.g, to.b, to.a), 4, duration,
                       [cb = std::move(cb)](const Vec4& v) {
                         if (cb) cb(engine::Color(v.x, v.y, v.z, v.w));
                       });
}

// An empty tween whose duration is the delay, with the callback run on completion. A negative
// delay counts as 0, as New clamps it.
Tween DOVirtual::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  TweenManager* m = Manager();
  if (!m) return {};
  TweenHandle h;
  New(m, Kind::Empty, Channel::Virtual, delay, h);
  return Tween(h)->OnComplete(std::move(callback))->SetUpdate(ignoreTimeScale)->SetEase(Ease::Linear);
}

// Plain arithmetic that needs no engine and makes no tween. From 10 to 20 at t = 0.25 with linear
// ease gives 12.5. `t` is not clamped here.
float DOVirtual::EasedValue(float from, float to, float t, Ease ease) { return from + (to - from) * Evaluate(ease, t); }

// ---- Transform shortcuts ------------------------------------------------------------------------------------

Tween DOMove(Transform* t, Vec3 to, float d, bool snapping) {
  // 0x7 sets the bits of x, y and z, so all three axes move.
  return MakeMove(t, Channel::Position, to, d, snapping, 0x7, "DOMove");
}
Tween DOMoveX(Transform* t, float to, float d, bool snapping) {
  return MakeAxis(t, Channel::Position, 0, to, d, snapping, "DOMoveX");
}
Tween DOMoveY(Transform* t, float to, float d, bool snapping) {
  return MakeAxis(t, Channel::Position, 1, to, d, snapping, "DOMoveY");
}
Tween DOMoveZ(Transform* t, float to, float d, bool snapping) {
  return MakeAxis(t, Channel::Position, 2, to, d, snapping, "DOMoveZ");
}
// The local forms differ from those above in the channel alone: the goal is relative to the
// parent.
Tween DOLocalMove(Transform* t, Vec3 to, float d, bool snapping) {
  return MakeMove(t, Channel::LocalPosition, to, d, snapping, 0x7, "DOLocalMove");
}
Tween DOLocalMoveX(Transform* t, float to, float d, bool snapping) {
  return MakeAxis(t, Channel::LocalPosition, 0, to, d, snapping, "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float to, float d, bool snapping) {
  return MakeAxis(t, Channel::LocalPosition, 1, to, d, snapping, "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float to, float d, bool snapping) {
  return MakeAxis(t, Channel::LocalPosition, 2, to, d, snapping, "DOLocalMoveZ");
}

Tween DORotate(Transform* t, Vec3 to, float d, RotateMode mode) {
  return MakeRotate(t, Channel::Rotation, to, d, mode, "DORotate");
}
Tween DOLocalRotate(Transform* t, Vec3 to, float d, RotateMode mode) {
  return MakeRotate(t, Channel::LocalRotation, to, d, mode, "DOLocalRotate");
}
// Suits a goal that is already a quaternion; DORotate takes angles and a mode.
Tween DORotateQuaternion(Transform* t, Quat to, float d) {
  return MakeSlerpOn(t, Channel::Rotation, to, d, "DORotateQuaternion");
}
Tween DOLocalRotateQuaternion(Transform* t, Quat to, float d) {
  return MakeSlerpOn(t, Channel::LocalRotation, to, d, "DOLocalRotateQuaternion");
}

// Scale shares the move builder, with snapping off since whole-number scales are of no use here.
Tween DOScale(Transform* t, Vec3 to, float d) { return MakeMove(t, Channel::LocalScale, to, d, false, 0x7, "DOScale"); }
Tween DOScale(Transform* t, float to, float d) { return DOScale(t, Vec3{to, to, to}, d); }
Tween DOScaleX(Transform* t, float to, float d) {
  return MakeAxis(t, Channel::LocalScale, 0, to, d, false, "DOScaleX");
}
Tween DOScaleY(Transform* t, float to, float d) {
  return MakeAxis(t, Channel::LocalScale, 1, to, d, false, "DOScaleY");
}
Tween DOScaleZ(Transform* t, float to, float d) {
  return MakeAxis(t, Channel::LocalScale, 2, to, d, false, "DOScaleZ");
}

// The punch applies to the local position, so its direction is in the parent's space although the
// name does not say so.
Tween DOPunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity, bool snapping) {
  return MakePunch(t, Channel::LocalPosition, punch, d, vibrato, elasticity, snapping, "DOPunchPosition");
}
Tween DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return MakePunch(t, Channel::LocalScale, punch, d, vibrato, elasticity, false, "DOPunchScale");
}
Tween DOPunchRotation(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return MakePunch(t, Channel::LocalRotation, punch, d, vibrato, elasticity, false, "DOPunchRotation");
}

// One strength for all three axes; use the Vec3 form below to keep an axis still.
Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return DOShakePosition(t, d, Vec3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return MakeShake(t, Channel::LocalPosition, strength, d, vibrato, randomness, snapping, fadeOut, "DOShakePosition");
}
Tween DOShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeRotation(t, d, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween DOShakeRotation(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  // The constant false is snapping, which the rotation and scale shakes do not offer; fadeOut
  // follows it.
  return MakeShake(t, Channel::LocalRotation, strength, d, vibrato, randomness, false, fadeOut, "DOShakeRotation");
}
Tween DOShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
  return DOShakeScale(t, d, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* t, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  return MakeShake(t, Channel::LocalScale, strength, d, vibrato, randomness, false, fadeOut, "DOShakeScale");
}

// Waypoints are world positions here and parent-relative ones in DOLocalPath.
Tween DOPath(Transform* t, std::vector<Vec3> wps, float d, PathType type, bool orient) {
  return MakePath(t, Channel::Position, std::move(wps), d, type, orient, "DOPath");
}
Tween DOLocalPath(Transform* t, std::vector<Vec3> wps, float d, PathType type, bool orient) {
  return MakePath(t, Channel::LocalPosition, std::move(wps), d, type, orient, "DOLocalPath");
}

// These shorthands take an Object, so they match by target and never by key.
int DOKill(const Object* target, bool complete) { return DOTween::Kill(target, complete); }
int DOComplete(const Object* target) { return DOTween::Complete(target); }
int DOPause(const Object* target) { return DOTween::Pause(target); }
int DOPlay(const Object* target) { return DOTween::Play(target); }
int DORestart(const Object* target) { return DOTween::Restart(target); }

}  // namespace engine
