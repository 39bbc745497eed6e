/*
 * Stores tweens in recycled slots and turns frame deltas into values written to transforms or user
 * setters. Update walks the root tweens; Advance uses up the delay, Startup captures start values
 * once, and GotoPosition maps elapsed time to a loop and a fraction, which ApplyValue eases and
 * writes. A sequence instead passes its movement through RenderSequence and RenderItems to its
 * children, which re-enter GotoPosition. Callbacks may change or kill the tween that runs them, so
 * code that fires one compares the alive flag and stamp before going on. Dead slots stay intact
 * until Compact runs at the end of Update.
 */
#include "engine/tween/TweenManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

namespace engine::tweening {
namespace {

// The manager of the running engine; like Engine::Current, one exists at a time.
TweenManager* g_current = nullptr;
// Process-wide and never reused, so a handle from an earlier engine or slot user never matches a newer tween.
uint64_t g_nextSerial = 1;

// Positions this close to a loop end count as there: sums of float frame times fall just short of round durations.
constexpr double kTimeEpsilon = 1e-5;

// More loops than this crossed in one update (a huge delta on tiny loops) fire their step callbacks only this often.
constexpr int kMaxStepCallbacks = 64;

float& At4(Vec4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
Vec4 FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec3 ToVec3(const Vec4& v) { return {v.x, v.y, v.z}; }

// Blends two rotations along the arc; t may leave 0..1, as overshooting eases need, and then the
// rotation continues past either end.
Quat SlerpUnclamped(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation, so flipping b when the dot product is negative picks the
  // shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal rotations sin(th) approaches zero and the division below would lose its
  // precision, so a normalised straight blend stands in.
  if (d > 0.9995f)
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  // The min keeps rounding errors above 1 out of acos, which would return NaN.
  float th = std::acos(std::min(d, 1.0f));
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Object* Resolve(Handle h) { return h.IsNull() ? nullptr : ObjectDB::Resolve(h); }

bool IsRotationChannel(Channel c) { return c == Channel::LocalRotation || c == Channel::Rotation; }

}  // namespace

// Readies the block for the slot's next user: emptied functions release what they captured, while
// the vectors keep their capacity for reuse.
void TweenExtra::Clear() {
  get = nullptr;
  set = nullptr;
  getQuat = nullptr;
  setQuat = nullptr;
  getInt = nullptr;
  setInt = nullptr;
  customEase = nullptr;
  onStart = onPlay = onPause = onUpdate = onStepComplete = onComplete = onKill = onRewind = nullptr;
  keys.clear();
  waypoints.clear();
  path.Clear();
  items.clear();
  stringId.clear();
}

// Returns a reference, so the caller can set, move out or replace the stored callback. Rewind
// leaves the switch and is handled by the last return, which gives every path a result.
TweenCallback& TweenExtra::Hook(tween_detail::Hook h) {
  using H = tween_detail::Hook;
  switch (h) {
    case H::Start:
      return onStart;
    case H::Play:
      return onPlay;
    case H::Pause:
      return onPause;
    case H::Update:
      return onUpdate;
    case H::StepComplete:
      return onStepComplete;
    case H::Complete:
      return onComplete;
    case H::Kill:
      return onKill;
    case H::Rewind:
      break;
  }
  return onRewind;
}

TweenExtra& TweenData::X() {
  if (!extra) extra = std::make_unique<TweenExtra>();
  return *extra;
}

TweenManager::TweenManager() {
  m_active.reserve(256);
  m_free.reserve(256);
}

TweenManager::~TweenManager() {
  // A manager made current later must stay current when an older one is destroyed, hence the
  // comparison.
  if (g_current == this) g_current = nullptr;
}

TweenManager* TweenManager::Current() { return g_current; }
void TweenManager::MakeCurrent() { g_current = this; }

// The high bits pick the chunk and the low ten bits the place in it: slot 2500 is chunk 2, index
// 452. There is no range check, so the slot must have been handed out by AllocSlot.
TweenData& TweenManager::At(uint32_t slot) { return m_chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
const TweenData& TweenManager::At(uint32_t slot) const { return m_chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }

TweenHandle TweenManager::HandleOf(uint32_t slot) { return {slot, At(slot).serial}; }

// Recycled slots go first, the last freed being the first reused. Otherwise the count grows by
// one, so at most one new chunk is needed: slot 1024 is the first to need the second chunk.
uint32_t TweenManager::AllocSlot() {
  if (!m_free.empty()) {
    uint32_t s = m_free.back();
    m_free.pop_back();
    return s;
  }
  uint32_t s = m_slotCount++;
  if ((s >> kChunkBits) >= m_chunks.size()) m_chunks.push_back(std::make_unique<TweenData[]>(kChunkSize));
  return s;
}

TweenHandle TweenManager::Create(Kind kind, Channel channel) {
  uint32_t s = AllocSlot();
  TweenData& t = At(s);
  // The side data is taken out before the reset and put back cleared, so that resetting the tween
  // to its defaults does not throw away the allocation.
  auto keep = std::move(t.extra);
  t = TweenData{};
  if (keep) {
    keep->Clear();
    t.extra = std::move(keep);
  }
  // The new serial is what makes handles to the slot's former tween fail in Get.
  t.serial = g_nextSerial++;
  t.alive = true;
  t.kind = kind;
  t.channel = channel;
  m_active.push_back(s);
  return {s, t.serial};
}

TweenData* TweenManager::Get(TweenHandle h) {
  // The slot is checked against the count before At, which would otherwise index past the chunks
  // for a bad handle.
  if (h.serial == 0 || h.slot == 0 || h.slot >= m_slotCount) return nullptr;
  TweenData& t = At(h.slot);
  return (t.serial == h.serial && t.alive) ? &t : nullptr;
}

float TweenManager::Random01() {
  // xorshift32: small, seeded, and the same on every platform.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1; the
  // largest is 16777215 / 16777216.
  return float(m_rng >> 8) / float(1u << 24);
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (uint32_t s : m_active) {
    const TweenData& t = At(s);
    // The active list may still hold dead tweens and tweens that joined a sequence until the next
    // Compact, so both are filtered out here.
    if (t.alive && t.parent == 0) ++n;
  }
  return n;
}

size_t TweenManager::PlayingCount() const {
  size_t n = 0;
  for (uint32_t s : m_active) {
    const TweenData& t = At(s);
    if (t.alive && t.parent == 0 && t.playing) ++n;
  }
  return n;
}

// ---- Update -------------------------------------------------------------------------------------------------

void TweenManager::Update(UpdateType type, float scaledDelta, float unscaledDelta) {
  // Tweens made by callbacks during this update start advancing next update.
  size_t n = m_active.size();
  // Indexing rather than iterating matters: a callback that creates a tween can make the list
  // reallocate. Entries keep their places during the walk because removal waits for Compact after
  // the loop.
  for (size_t i = 0; i < n; ++i) {
    uint32_t s = m_active[i];
    TweenData& t = At(s);
    if (!t.alive || t.parent != 0 || t.updateType != type) continue;
    Advance(s, t.unscaled ? unscaledDelta : scaledDelta);
  }
  if (m_needsCompact) Compact();
}

// A null handle means that nothing was bound and counts as alive; a handle that no longer resolves
// makes the tween fail. The target is not looked up again when it equals the subject.
bool TweenManager::TargetsAlive(const TweenData& t) const {
  if (!t.subject.IsNull() && !ObjectDB::Resolve(t.subject)) return false;
  if (!t.target.IsNull() && !(t.target == t.subject) && !ObjectDB::Resolve(t.target)) return false;
  if (!t.link.IsNull() && !ObjectDB::Resolve(t.link)) return false;
  return true;
}

// Searches nested sequences too, so a sequence with one lost target is killed as a whole before
// any of its items is rendered. Callbacks have slot 0 and no target.
bool TweenManager::ChildTargetsAlive(const TweenData& seq) const {
  if (!seq.extra) return true;
  for (const SequenceItem& it : seq.extra->items) {
    if (it.slot == 0) continue;
    const TweenData& c = At(it.slot);
    if (!TargetsAlive(c)) return false;
    if (c.IsSequence() && !ChildTargetsAlive(c)) return false;
  }
  return true;
}

void TweenManager::Advance(uint32_t slot, float dt) {
  TweenData& t = At(slot);
  // Paused and completed tweens are checked too, so none outlives its target.
  if (!TargetsAlive(t) || (t.IsSequence() && !ChildTargetsAlive(t))) {
    KillQuietly(slot);
    return;
  }
  if (!t.playing) return;
  // A paused clock (time scale 0) leaves a running tween alone rather than re-applying the same value.
  if (dt <= 0 && t.locked) return;
  // Time left over after the delay goes into the tween: with 0.1 s of delay left and a delta of
  // 0.25 s, it starts 0.15 s in rather than at 0.
  if (t.delayLeft > 0) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    dt = -t.delayLeft;
    t.delayLeft = 0;
  }
  if (!t.started) {
    if (!Startup(t)) {
      KillQuietly(slot);
      return;
    }
    // A Play or Start callback may kill, rewind or complete this tween. A changed stamp then means
    // its position was set elsewhere, and adding this frame's time on top would be wrong.
    uint32_t stamp = t.stamp;
    Fire(slot, tween_detail::Hook::Play);
    if (!t.alive || t.stamp != stamp) return;
    Fire(slot, tween_detail::Hook::Start);
    if (!t.alive || t.stamp != stamp) return;
  }
  GotoPosition(slot, t.position + double(dt), false);
}

void TweenManager::FireNow(uint32_t slot, tween_detail::Hook hook) {
  TweenData& t = At(slot);
  if (!t.extra) return;
  TweenCallback& stored = t.extra->Hook(hook);
  if (!stored) return;
  // Moved out while it runs, so the callback may replace it (or its tween's other settings) safely.
  TweenCallback f = std::move(stored);
  f();
  // If the callback installed a replacement, that one stays; otherwise the original goes back for
  // the next firing.
  if (!stored) stored = std::move(f);
}

// ---- Start values -------------------------------------------------------------------------------------------

bool TweenManager::Startup(TweenData& t) {
  // Start values are captured once. A second pass would multiply a relative end rotation by the
  // start again and insert another first waypoint into a path.
  if (t.started) return true;
  if (!TargetsAlive(t)) return false;
  Object* subject = Resolve(t.subject);
  // This cast is unchecked: a tween on one of the transform channels must have a Transform as its
  // subject.
  auto* tr = static_cast<Transform*>(subject);
  auto readVec = [&]() -> Vec4 {
    switch (t.channel) {
      case Channel::LocalPosition:
        return FromVec3(tr->localPosition());
      case Channel::Position:
        return FromVec3(tr->position());
      case Channel::LocalScale:
        return FromVec3(tr->localScale());
      case Channel::LocalRotation:
        return FromVec3(tr->localEulerAngles());
      case Channel::Rotation:
        return FromVec3(tr->eulerAngles());
      case Channel::Generic:
        return t.extra && t.extra->get ? t.extra->get() : Vec4{};
      case Channel::Virtual:
        return t.start;
    }
    return {};
  };
  auto readQuat = [&]() -> Quat {
    switch (t.channel) {
      case Channel::LocalRotation:
        return tr->localRotation();
      case Channel::Rotation:
        return tr->rotation();
      default:
        return t.extra && t.extra->getQuat ? t.extra->getQuat() : Quat{};
    }
  };
  t.started = true;
  switch (t.kind) {
    case Kind::Empty:
    case Kind::Sequence:
      break;
    case Kind::Float:
      if (!t.fixedStart) t.start = readVec();
      // Relative ends are distances: from 2 with end 5 the change is 5 and the tween ends at 7,
      // while an absolute one has a change of 3 and ends at 5.
      for (int i = 0; i < 4; ++i) At4(t.change, i) = t.relative ? At4(t.end, i) : At4(t.end, i) - At4(t.start, i);
      break;
    case Kind::Int:
      if (!t.fixedStart) t.intStart = t.extra && t.extra->getInt ? double(t.extra->getInt()) : 0.0;
      t.intChange = t.relative ? double(t.intEnd) : double(t.intEnd) - t.intStart;
      break;
    case Kind::Euler: {
      t.startQuat = readQuat();
      Vec3 s = t.startQuat.EulerAngles(), e = ToVec3(t.end), c;
      if (t.relative || t.rotateMode == RotateMode::LocalAxisAdd || t.rotateMode == RotateMode::WorldAxisAdd) {
        c = e;
      } else if (t.rotateMode == RotateMode::FastBeyond360) {
        // Plain subtraction keeps whole turns, so going from 0 to 720 degrees spins twice.
        c = e - s;
      } else {
        c = {DeltaAngle(s.x, e.x), DeltaAngle(s.y, e.y), DeltaAngle(s.z, e.z)};
      }
      t.start = FromVec3(s);
      t.change = FromVec3(c);
      break;
    }
    case Kind::QuatSlerp:
      t.startQuat = readQuat();
      // From here on endQuat holds an absolute rotation, so ApplyValue need not know that the
      // tween was relative.
      if (t.relative) t.endQuat = t.startQuat * t.endQuat;
      break;
    case Kind::Offsets:
      // This choice decides whether the offsets are later composed with a rotation or added to a
      // vector.
      if (IsRotationChannel(t.channel) || (t.channel == Channel::Generic && t.extra && t.extra->getQuat))
        t.startQuat = readQuat();
      else
        t.start = readVec();
      break;
    case Kind::Path: {
      t.start = readVec();
      TweenExtra& x = t.X();
      // The path starts where the object is; relative waypoints are offsets from there.
      std::vector<Vec3>& pts = x.waypoints;
      // A placeholder goes in front first, so the loop can start at 1 and leave it alone; the
      // start position then overwrites it.
      pts.insert(pts.begin(), Vec3{});
      for (size_t i = 1; i < pts.size(); ++i)
        if (t.relative) pts[i] += ToVec3(t.start);
      pts[0] = ToVec3(t.start);
      x.path.Build(pts, t.pathType);
      break;
    }
  }
  return true;
}

// ---- Values -------------------------------------------------------------------------------------------------

void TweenManager::ApplyValue(TweenData& t, int loop, double inLoop, Object* subject) {
  // Writes the value for one point of one loop without touching the timeline state, which lets the
  // rewind and From code call it directly. The caller resolves the subject.
  float frac = float(Clamp(float(inLoop), 0.0f, 1.0f));
  bool mirrored = t.loopType == LoopType::Yoyo && (loop & 1);
  // Odd yoyo loops run backwards before easing, so the curve itself is retraced: 0.25 into the
  // second loop is eased as 0.75.
  float local = mirrored ? 1.0f - frac : frac;
  auto ease = [&](float x) {
    return t.extra && t.extra->customEase ? t.extra->customEase(x) : Evaluate(t.ease, x, t.easeA, t.easeB);
  };
  // Each finished loop adds one whole change: start 0, change 10, halfway through loop 2 with a
  // linear ease gives 25. Float, Int and Euler tweens use this; the other kinds repeat from the
  // same start.
  float inc = t.loopType == LoopType::Incremental ? float(loop) : 0.0f;
  auto* tr = static_cast<Transform*>(subject);

  auto writeVec = [&](Vec4 v) {
    if (t.snapping)
      for (int i = 0; i < 4; ++i) At4(v, i) = std::round(At4(v, i));
    // Masked-out channels take their live value, so something else can move those axes meanwhile.
    // This follows the rounding so that snapping does not round axes the tween does not own.
    if (t.axisMask != 0xF) {
      Vec4 cur;
      switch (t.channel) {
        case Channel::LocalPosition:
          cur = FromVec3(tr->localPosition());
          break;
        case Channel::Position:
          cur = FromVec3(tr->position());
          break;
        case Channel::LocalScale:
          cur = FromVec3(tr->localScale());
          break;
        case Channel::Generic:
          cur = t.extra->get ? t.extra->get() : Vec4{};
          break;
        default:
          // For these channels nothing is read back, so the mask leaves the value as it is.
          cur = v;
          break;
      }
      for (int i = 0; i < 4; ++i)
        if (!(t.axisMask & (1u << i))) At4(v, i) = At4(cur, i);
    }
    switch (t.channel) {
      case Channel::LocalPosition:
        tr->SetLocalPosition(ToVec3(v));
        break;
      case Channel::Position:
        tr->SetPosition(ToVec3(v));
        break;
      case Channel::LocalScale:
        tr->SetLocalScale(ToVec3(v));
        break;
      case Channel::LocalRotation:
        tr->SetLocalRotation(Quat::Euler(ToVec3(v)));
        break;
      case Channel::Rotation:
        tr->SetRotation(Quat::Euler(ToVec3(v)));
        break;
      case Channel::Generic:
      case Channel::Virtual:
        if (t.extra && t.extra->set) t.extra->set(v);
        break;
    }
  };
  auto writeQuat = [&](Quat q) {
    switch (t.channel) {
      case Channel::LocalRotation:
        tr->SetLocalRotation(q);
        break;
      case Channel::Rotation:
        tr->SetRotation(q);
        break;
      default:
        if (t.extra && t.extra->setQuat) t.extra->setQuat(q);
        break;
    }
  };

  switch (t.kind) {
    case Kind::Empty:
    case Kind::Sequence:
      return;
    case Kind::Float: {
      float e = ease(local) + inc;
      Vec4 v;
      for (int i = 0; i < t.channels; ++i) At4(v, i) = At4(t.start, i) + At4(t.change, i) * e;
      writeVec(v);
      return;
    }
    case Kind::Int: {
      double v = t.intStart + t.intChange * double(ease(local) + inc);
      // Half to even, like the platform's own rounding.
      if (t.extra && t.extra->setInt) t.extra->setInt(int(std::nearbyint(v)));
      return;
    }
    // The two axis-add modes turn the captured start rotation: multiplying on the right turns
    // about its own axes, on the left about the outer ones. The other modes rebuild the rotation
    // from summed angles, which lets it pass a full turn.
    case Kind::Euler: {
      float e = ease(local) + inc;
      Vec3 d = ToVec3(t.change) * e;
      Quat q;
      if (t.rotateMode == RotateMode::LocalAxisAdd)
        q = t.startQuat * Quat::Euler(d);
      else if (t.rotateMode == RotateMode::WorldAxisAdd)
        q = Quat::Euler(d) * t.startQuat;
      else
        q = Quat::Euler(ToVec3(t.start) + d);
      writeQuat(q);
      return;
    }
    case Kind::QuatSlerp:
      writeQuat(SlerpUnclamped(t.startQuat, t.endQuat, ease(local)));
      return;
    case Kind::Offsets: {
      Vec3 off{};
      float prevEnd = 0;
      Vec3 prevVal{};
      const auto& keys = t.extra->keys;
      for (size_t i = 0; i < keys.size(); ++i) {
        // Finds the segment that contains the time and eases within it: with ends at 0.4 and 0.8,
        // a time of 0.5 is a quarter through the second. The last key also takes any time past its
        // end, so a value is still produced if rounding leaves that end below 1.
        if (local <= keys[i].end || i + 1 == keys.size()) {
          float span = keys[i].end - prevEnd;
          // A segment without length jumps straight to its value instead of dividing by zero.
          float f = span > 0 ? Clamp01((local - prevEnd) / span) : 1.0f;
          off = Lerp(prevVal, keys[i].value, ease(f));
          break;
        }
        prevEnd = keys[i].end;
        prevVal = keys[i].value;
      }
      if (IsRotationChannel(t.channel) || (t.channel == Channel::Generic && t.extra->setQuat)) {
        writeQuat(t.startQuat * Quat::Euler(off));
      } else {
        writeVec(FromVec3(ToVec3(t.start) + off));
      }
      return;
    }
    case Kind::Path: {
      const SplinePath& path = t.extra->path;
      float u = ease(local);
      writeVec(FromVec3(path.PointAtFraction(u)));
      // A path without length has no direction to face. On a mirrored loop the object travels
      // backwards along the path, so the tangent is turned round.
      if (t.orientToPath && path.Length() > 0) {
        Vec3 dir = path.TangentAtFraction(u);
        if (mirrored) dir = -dir;
        Quat q = Quat::LookRotation(dir);
        if (t.channel == Channel::LocalPosition)
          tr->SetLocalRotation(q);
        else if (t.channel == Channel::Position)
          tr->SetRotation(q);
      }
      return;
    }
  }
}

// ---- Timeline -----------------------------------------------------------------------------------------------

bool TweenManager::GotoPosition(uint32_t slot, double pos, bool silent) {
  TweenData& t = At(slot);
  const double loopDur = t.duration;
  const bool endless = t.loops < 0;
  const double total = endless ? std::numeric_limits<double>::infinity() : loopDur * t.loops;
  pos = std::clamp(pos, 0.0, total);
  if (total - pos < kTimeEpsilon) pos = total;
  // The old position, loop count and completion are kept because the render needs the distance
  // covered and the callbacks below fire on the difference.
  const double prevPos = t.position;
  const int prevLoops = t.completedLoops;
  const bool wasComplete = t.complete;
  t.position = pos;
  if (!t.locked) {
    t.locked = true;
    // Sequence rendering divides by the duration through this value, so it has to be set before
    // RenderSequence is called.
    t.invDuration = loopDur > 0 ? 1.0 / loopDur : 0.0;
  }

  int loop = 0;
  double frac = 0;
  if (loopDur <= 0) {
    // A zero-length loop ends as soon as it is reached; an endless one ends one loop per update.
    frac = 1;
    if (endless) {
      loop = prevLoops;
      // A silent move must not count a loop, since the StepComplete that goes with it would be
      // skipped.
      if (!silent) t.completedLoops = prevLoops + 1;
    } else {
      loop = t.loops - 1;
      t.completedLoops = t.loops;
      t.complete = true;
    }
  } else if (!endless && pos >= total) {
    loop = t.loops - 1;
    frac = 1;
    t.completedLoops = t.loops;
    t.complete = true;
  } else {
    double cycles = pos * t.invDuration;
    // The tolerance is in seconds and is scaled to loops here. With a duration of 0.5, position
    // 1.2 is loop 2 at 0.4; with a duration of 1, position 0.999999 already counts as loop 1, and
    // the clamp below turns the slightly negative fraction into 0.
    double k = std::floor(cycles + kTimeEpsilon * t.invDuration);
    // The cap keeps the conversion to int defined for an endless tween that has run for a huge
    // number of loops.
    k = std::min(k, double(std::numeric_limits<int>::max() - 1));
    loop = int(k);
    frac = std::clamp(cycles - k, 0.0, 1.0);
    t.completedLoops = loop;
    t.complete = false;
  }

  uint32_t stamp = t.stamp;
  if (t.IsSequence()) {
    RenderSequence(slot, prevPos, pos, silent);
    // Item callbacks and children run inside the call and may have killed or moved this sequence;
    // its state then belongs to that change and no more hooks fire here.
    if (!t.alive || t.stamp != stamp) return t.alive;
  } else {
    Object* subject = Resolve(t.subject);
    if (!t.subject.IsNull() && !subject) {
      KillQuietly(slot);
      return false;
    }
    ApplyValue(t, loop, frac, subject);
  }
  if (silent) return true;

  Fire(slot, tween_detail::Hook::Update);
  if (!t.alive || t.stamp != stamp) return t.alive;
  // The difference is negative after a move backwards, and then no step callback fires.
  int steps = std::min(t.completedLoops - prevLoops, kMaxStepCallbacks);
  for (int i = 0; i < steps; ++i) {
    Fire(slot, tween_detail::Hook::StepComplete);
    if (!t.alive || t.stamp != stamp) return t.alive;
  }
  // Fires on the change to complete, so moving a finished tween to its end again stays silent
  // about completion.
  if (t.complete && !wasComplete) {
    // Children keep playing set and are not killed on completion, because the sequence may still
    // move them back or through another loop.
    if (t.parent == 0) t.playing = false;
    Fire(slot, tween_detail::Hook::Complete);
    if (!t.alive || t.stamp != stamp) return t.alive;
    if (t.autoKill && t.parent == 0) {
      MarkDead(slot, true);
      return false;
    }
  }
  return true;
}

// Splits a move over elapsed time into one stretch per loop and plays each through RenderItems in
// the sequence's internal time. Nested sequences can be moved backwards by their parent, hence the
// second branch.
void TweenManager::RenderSequence(uint32_t slot, double fromPos, double toPos, bool silent) {
  TweenData& t = At(slot);
  t.locked = true;
  const double D = t.duration;
  const bool yoyo = t.loopType == LoopType::Yoyo;
  // A stretch excludes its starting point, so the first render has to include it or items at time
  // 0 would be missed.
  const bool first = !t.renderedOnce;
  t.renderedOnce = true;
  const uint32_t stamp = t.stamp;
  auto stillHere = [&] { return t.alive && t.stamp == stamp; };

  if (D <= 0) {
    RenderItems(slot, 0, 0, silent, true);
    return;
  }
  const double total = t.loops < 0 ? std::numeric_limits<double>::infinity() : D * t.loops;
  auto locate = [&](double p, int& k, double& q) {
    if (p >= total) {
      k = t.loops - 1;
      q = D;
      return;
    }
    double kk = std::min(std::floor((p + kTimeEpsilon) * t.invDuration), double(std::numeric_limits<int>::max() - 1));
    k = int(kk);
    q = std::clamp(p - kk * D, 0.0, D);
  };
  int k0, k1;
  double q0, q1;
  locate(fromPos, k0, q0);
  locate(toPos, k1, q1);
  // Odd yoyo loops run from D down to 0: with a duration of 2, elapsed time 2.5 is loop 1 at 0.5,
  // which is internal time 1.5.
  auto internal = [&](int k, double q) { return (yoyo && (k & 1)) ? D - q : q; };

  if (toPos >= fromPos) {
    // A jump from loop 0 to loop 100 plays loops 0, 1, 99 and 100.
    for (int k = k0; k <= k1; ++k) {
      // Skipping whole loops keeps a huge jump bounded; the last loops still play out.
      if (k > k0 + 1 && k < k1 - 1) k = k1 - 1;
      double a = (k == k0) ? q0 : 0.0, b = (k == k1) ? q1 : D;
      // A restarted loop begins at a point not yet played in this pass, so it is included. A yoyo
      // loop begins at the turning point, which the previous loop has just reached, and including
      // it would fire its callbacks twice.
      bool includeStart = (k == k0) ? first : !yoyo;
      if (k != k0 && !yoyo) RenderItems(slot, D, 0, true, false);  // a restart loop rewinds its items
      if (!stillHere()) return;
      RenderItems(slot, internal(k, a), internal(k, b), silent, includeStart);
      if (!stillHere()) return;
    }
  } else {
    for (int k = k0; k >= k1; --k) {
      if (k < k0 - 1 && k > k1 + 1) k = k1 + 1;
      double a = (k == k0) ? q0 : D, b = (k == k1) ? q1 : 0.0;
      // Going back into an earlier restart loop, the items are first put silently at their end, so
      // they can be played back from there.
      if (k != k0 && !yoyo) RenderItems(slot, 0, D, true, false);
      if (!stillHere()) return;
      RenderItems(slot, internal(k, a), internal(k, b), silent, false);
      if (!stillHere()) return;
    }
    // Back at the start: the items there fire again when it next plays forward.
    if (toPos <= 0) t.renderedOnce = false;
  }
}

// Moves the items from internal time s0 to s1. Going backwards it visits them in reverse, so where
// several write the same property the earliest-added one has the last word.
void TweenManager::RenderItems(uint32_t slot, double s0, double s1, bool silent, bool includeStart) {
  TweenData& seq = At(slot);
  if (!seq.extra) return;
  const uint32_t stamp = seq.stamp;
  // Items cannot change once the sequence has started, so indices stay valid through callbacks.
  const auto& items = seq.extra->items;
  const bool fwd = s1 >= s0;
  const size_t n = items.size();
  // The point left is excluded and the point reached is included, so two adjoining stretches fire
  // a callback once: one at 1.0 fires on 0.9 to 1.0 and not on 1.0 to 1.1.
  auto crossed = [&](double c) {
    return fwd ? ((c > s0 || (includeStart && c == s0)) && c <= s1)
               : ((c < s0 || (includeStart && c == s0)) && c >= s1);
  };
  for (size_t j = 0; j < n; ++j) {
    const SequenceItem& it = items[fwd ? j : n - 1 - j];
    if (it.slot == 0) {
      if (!silent && it.callback && crossed(it.start)) {
        it.callback();
        if (!seq.alive || seq.stamp != stamp) return;
      }
      continue;
    }
    // Times are cut to the child's own span. With start 1 and span 2, a move from 2.5 to 4 becomes
    // 1.5 to 2, which gives the child its exact end; a move wholly outside the span gives equal
    // times and leaves it alone.
    double c0 = std::clamp(s0 - it.start, 0.0, double(it.span));
    double c1 = std::clamp(s1 - it.start, 0.0, double(it.span));
    bool zeroSpanHit = it.span <= 0 && crossed(it.start);
    // The last condition catches a child whose time has been reached though it never started, even
    // when its clamped time does not change.
    if (c0 != c1 || zeroSpanHit || (fwd && c1 > 0 && !At(it.slot).started)) {
      RenderChild(it.slot, c1, silent);
      if (!seq.alive || seq.stamp != stamp) return;
    }
  }
}

// Start values are captured when the child is first reached, not when it is added, so it begins
// from wherever earlier items left the target.
void TweenManager::RenderChild(uint32_t childSlot, double childTime, bool silent) {
  TweenData& c = At(childSlot);
  if (!c.alive) return;
  // Within its delay an unstarted child is left untouched, and a started one goes back to its
  // first value. A child without delay may start at time 0 exactly, which zero-length ones depend
  // on.
  if (childTime <= c.delay && !(c.delay <= 0 && !c.started)) {
    if (c.started) GotoPosition(childSlot, 0, silent);
    return;
  }
  if (!c.started) {
    if (!Startup(c)) {
      KillQuietly(childSlot);
      return;
    }
    if (!silent) {
      uint32_t stamp = c.stamp;
      Fire(childSlot, tween_detail::Hook::Start);
      if (!c.alive || c.stamp != stamp) return;
    }
  }
  GotoPosition(childSlot, childTime - c.delay, silent);
}

// ---- Control ------------------------------------------------------------------------------------------------

void TweenManager::MarkDead(uint32_t slot, bool callOnKill) {
  TweenData& t = At(slot);
  if (!t.alive) return;
  t.alive = false;
  t.playing = false;
  ++t.stamp;
  m_needsCompact = true;
  if (t.IsSequence() && t.extra)
    for (const SequenceItem& it : t.extra->items)
      if (it.slot) MarkDead(it.slot, callOnKill);
  if (callOnKill) Fire(slot, tween_detail::Hook::Kill);
}

// Climbs to the outermost sequence and ends that whole tree, since a sequence does not go on
// without one of its children. Kill callbacks still fire.
void TweenManager::KillQuietly(uint32_t slot) {
  uint32_t root = slot;
  while (At(root).parent != 0) root = At(root).parent;
  MarkDead(root, true);
}

static bool RefuseNested(const TweenData& t, const char* what) {
  if (t.parent == 0) return false;
  spdlog::warn("tween: {} on a tween inside a sequence is ignored; control the sequence", what);
  return true;
}

void TweenManager::Kill(TweenHandle h, bool complete) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Kill")) return;
  if (complete && t->loops >= 0) Complete(h);
  // The handle is looked up again because completing may already have killed the tween, through
  // autoKill or a callback. An endless tween has no end to jump to and is killed where it stands.
  if (Get(h)) MarkDead(h.slot, true);
}

void TweenManager::Pause(TweenHandle h) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Pause") || !t->playing) return;
  t->playing = false;
  Fire(h.slot, tween_detail::Hook::Pause);
}

void TweenManager::Play(TweenHandle h) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Play") || t->playing || t->complete) return;
  t->playing = true;
  // Before the first start nothing fires here, because Advance fires Play itself once the delay is
  // over.
  if (t->started) Fire(h.slot, tween_detail::Hook::Play);
}

void TweenManager::RewindTo(uint32_t slot, bool includeDelay, bool silent) {
  TweenData& t = At(slot);
  // Tells code that is waiting for a callback of this tween to return that the position it was
  // working from is gone.
  ++t.stamp;
  if (t.started) {
    if (t.IsSequence()) {
      const double D = t.duration;
      // A sequence that has rendered nothing has nothing to undo. Otherwise its position is turned
      // into internal time, as in RenderSequence, and its items go back to 0 in one silent pass,
      // however many loops were played.
      if (D > 0 && t.renderedOnce) {
        double total = t.loops < 0 ? std::numeric_limits<double>::infinity() : D * t.loops;
        double q;
        int k;
        if (t.position >= total) {
          k = t.loops - 1;
          q = D;
        } else {
          double kk = std::floor(t.position / D);
          k = int(std::min(kk, double(std::numeric_limits<int>::max() - 1)));
          q = t.position - kk * D;
        }
        double s = (t.loopType == LoopType::Yoyo && (k & 1)) ? D - q : q;
        RenderItems(slot, s, 0, true, false);
      }
    } else {
      Object* subject = Resolve(t.subject);
      if (t.subject.IsNull() || subject) ApplyValue(t, 0, 0, subject);
    }
  }
  t.position = 0;
  t.completedLoops = 0;
  t.complete = false;
  // Items at time 0 count as unplayed again. The started flag stays, so a replay uses the start
  // values captured the first time.
  t.renderedOnce = false;
  if (includeDelay) t.delayLeft = t.delay;
  if (!silent) Fire(slot, tween_detail::Hook::Rewind);
}

void TweenManager::Rewind(TweenHandle h, bool includeDelay) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Rewind")) return;
  if (!TargetsAlive(*t)) {
    KillQuietly(h.slot);
    return;
  }
  t->playing = false;
  RewindTo(h.slot, includeDelay, false);
}

void TweenManager::Restart(TweenHandle h, bool includeDelay) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Restart")) return;
  if (!TargetsAlive(*t)) {
    KillQuietly(h.slot);
    return;
  }
  RewindTo(h.slot, includeDelay, true);
  // Even a silent rewind renders children, and one whose subject is gone takes the whole sequence
  // down.
  if (!Get(h)) return;
  bool was = t->playing;
  t->playing = true;
  if (!was && t->started) Fire(h.slot, tween_detail::Hook::Play);
}

void TweenManager::Complete(TweenHandle h) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Complete") || t->loops < 0 || t->complete) return;
  if (!TargetsAlive(*t)) {
    KillQuietly(h.slot);
    return;
  }
  // Raised before anything fires, so if this was called from one of the tween's own callbacks, the
  // interrupted update stops instead of continuing from its old position.
  ++t->stamp;
  if (!t->started) {
    if (!Startup(*t)) {
      KillQuietly(h.slot);
      return;
    }
    Fire(h.slot, tween_detail::Hook::Start);
    if (!Get(h)) return;
  }
  t->delayLeft = 0;
  GotoPosition(h.slot, t->duration * t->loops, false);
}

// Bypasses GotoPosition on purpose: the position stays put and the timeline is not locked. The
// tween must have gone through Startup already.
void TweenManager::ApplyStartValue(TweenHandle h) {
  TweenData* t = Get(h);
  if (!t || !t->started || t->IsSequence()) return;
  Object* subject = Resolve(t->subject);
  if (!t->subject.IsNull() && !subject) return;
  ApplyValue(*t, 0, 0, subject);
}

void TweenManager::Goto(TweenHandle h, double seconds, bool andPlay) {
  TweenData* t = Get(h);
  if (!t || RefuseNested(*t, "Goto")) return;
  if (!TargetsAlive(*t)) {
    KillQuietly(h.slot);
    return;
  }
  // Going back is done as a silent rewind followed by a forward move: from 3 s to 1 s, a sequence
  // returns to 0 and then plays 0 to 1, firing the callbacks in that stretch.
  if (seconds < t->position) RewindTo(h.slot, false, true);
  if (!t->started && !Startup(*t)) {
    KillQuietly(h.slot);
    return;
  }
  ++t->stamp;
  t->delayLeft = 0;
  // A tween that died on the way is left alone, and one that landed on its end stays stopped even
  // when asked to play.
  if (GotoPosition(h.slot, seconds, false) && Get(h)) t->playing = andPlay && !t->complete;
}

// The count is taken first, so tweens created by the function are not visited. Killing inside it
// does not shift the list, as removal waits for the next Compact.
int TweenManager::ForEachMatching(const std::function<bool(const TweenData&)>& match,
                                  const std::function<void(TweenHandle)>& f) {
  int count = 0;
  size_t n = m_active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t s = m_active[i];
    TweenData& t = At(s);
    if (!t.alive || t.parent != 0 || !match(t)) continue;
    ++count;
    f({s, t.serial});
  }
  return count;
}

int TweenManager::KillAll(bool complete) {
  return ForEachMatching([](const TweenData&) { return true; }, [&](TweenHandle h) { Kill(h, complete); });
}

// ---- Sequences ----------------------------------------------------------------------------------------------

static bool CheckBuildable(TweenData* s) {
  if (!s || !s->IsSequence()) return false;
  if (s->locked || s->started) {
    spdlog::warn("tween: a sequence cannot change once it has started; the addition is ignored");
    return false;
  }
  return true;
}

bool TweenManager::AddToSequence(TweenHandle seq, TweenHandle child, float at, bool prepend, bool join) {
  TweenData* s = Get(seq);
  TweenData* c = Get(child);
  if (!CheckBuildable(s) || !c) return false;
  if (c->parent != 0 || c->started || seq.slot == child.slot) {
    spdlog::warn("tween: only a fresh tween that is in no sequence can be added to a sequence");
    return false;
  }
  // Walks up from the receiving sequence; finding the child among its owners would close a ring
  // and make the recursive walks endless.
  for (uint32_t p = s->parent; p != 0; p = At(p).parent)
    if (p == child.slot) {
      spdlog::warn("tween: a sequence cannot contain itself");
      return false;
    }
  if (c->loops < 0) {
    spdlog::warn("tween: endless loops inside a sequence play once");
    c->loops = 1;
  }
  // With a delay of 0.5, a duration of 1 and 3 loops the child takes up 3.5 s. Endless loops were
  // reduced to one above because they would have no finite span.
  float span = c->delay + c->duration * float(c->loops);
  // From here Update skips the child, since the sequence drives it; its entry in the active list
  // goes at the next Compact.
  c->parent = seq.slot;
  m_needsCompact = true;
  c->playing = true;
  // RenderChild takes the delay off the sequence's time, so the child's own countdown must not run
  // as well.
  c->delayLeft = 0;
  auto& items = s->X().items;
  if (prepend) {
    for (auto& it : items) it.start += span;
    items.insert(items.begin(), SequenceItem{child.slot, 0.0f, span, nullptr});
    s->duration += span;
    s->lastInsert = 0;
    return true;
  }
  // Joining reuses the start of the last added tween, and a negative time means the current end.
  // Append 1 s, join 2 s: both start at 0, the duration becomes 2, and the next append starts at
  // 2.
  if (join)
    at = s->lastInsert;
  else if (at < 0)
    at = s->duration;
  items.push_back(SequenceItem{child.slot, at, span, nullptr});
  s->lastInsert = at;
  s->duration = std::max(s->duration, at + span);
  return true;
}

// A callback takes no time, so putting one in front shifts nothing. It leaves lastInsert alone,
// and a later join still lines up with the last tween rather than the callback.
void TweenManager::AddCallbackToSequence(TweenHandle seq, TweenCallback cb, float at, bool prepend) {
  TweenData* s = Get(seq);
  if (!CheckBuildable(s)) return;
  auto& items = s->X().items;
  if (prepend) {
    items.insert(items.begin(), SequenceItem{0, 0.0f, 0.0f, std::move(cb)});
    return;
  }
  if (at < 0) at = s->duration;
  items.push_back(SequenceItem{0, at, 0.0f, std::move(cb)});
  s->duration = std::max(s->duration, at);
}

// A gap at the end is just a longer duration, because the next append starts there; a gap in front
// has to push the existing items back.
void TweenManager::AddIntervalToSequence(TweenHandle seq, float seconds, bool prepend) {
  TweenData* s = Get(seq);
  if (!CheckBuildable(s) || seconds <= 0) return;
  if (prepend && s->extra)
    for (auto& it : s->extra->items) it.start += seconds;
  s->duration += seconds;
}

// ---- Recycling ----------------------------------------------------------------------------------------------

void TweenManager::FreeTree(uint32_t slot) {
  TweenData& t = At(slot);
  if (t.IsSequence() && t.extra)
    for (const SequenceItem& it : t.extra->items)
      if (it.slot) FreeTree(it.slot);
  t.serial = 0;
  t.alive = false;
  t.parent = 0;
  if (t.extra) t.extra->Clear();
  m_free.push_back(slot);
}

// Keeps the live roots in creation order by moving them down in place; the write index never
// passes the read index, so no unread entry is overwritten.
void TweenManager::Compact() {
  m_needsCompact = false;
  size_t w = 0;
  for (size_t r = 0; r < m_active.size(); ++r) {
    uint32_t s = m_active[r];
    TweenData& t = At(s);
    if (t.serial == 0 || t.parent != 0) continue;  // freed with its sequence, or owned by one now
    if (!t.alive) {
      FreeTree(s);
      continue;
    }
    m_active[w++] = s;
  }
  m_active.resize(w);
}

}  // namespace engine::tweening
