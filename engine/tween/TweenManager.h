#pragma once
/// The store and update of every tween (internal: game code uses DOTween, the shortcuts and the handles).
///
/// Tweens live in fixed-size chunks that never move, so a callback may create tweens while the update holds a
/// reference to another. A killed tween's slot is recycled only after the update that follows, and its serial
/// (process-wide, never reused) makes old handles read dead. The steady state allocates nothing: slots, their
/// side data and the active list keep their capacity.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Spline.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

namespace tweening {

/// What a tween changes.
enum class Kind : uint8_t {
  Empty,      ///< no value (delayed calls)
  Float,      ///< one to four channels lerped (float, Vec2, Vec3, Color)
  Int,        ///< one channel, rounded half to even
  Euler,      ///< a rotation by Euler angles in a RotateMode
  QuatSlerp,  ///< a rotation slerped to an end rotation
  Offsets,    ///< keyframed offsets from the start (punch, shake)
  Path,       ///< a point moved along a path through waypoints
  Sequence,
};

/// Where the value goes: an engine transform directly, the tween's own getter and setter, or (Virtual) only a
/// setter with fixed start and end values.
enum class Channel : uint8_t { Generic, Virtual, LocalPosition, Position, LocalScale, LocalRotation, Rotation };

/// One swing of a punch or shake: the offset from the start reached at normalised time `end` (Euler degrees for
/// rotations). The last keyframe is zero, so every punch and shake ends where it began.
struct Keyframe {
  float end;  ///< normalised end time of the segment that ends at `value`
  Vec3 value;
};

struct SequenceItem {
  uint32_t slot = 0;  ///< child tween slot; 0 for a callback
  float start = 0;
  float span = 0;  ///< child's delay plus all its loops
  TweenCallback callback;
};

/// Data most tweens never use; allocated on first need and kept with the slot.
struct TweenExtra {
  std::function<Vec4()> get;
  std::function<void(const Vec4&)> set;
  std::function<Quat()> getQuat;
  std::function<void(Quat)> setQuat;
  std::function<int()> getInt;
  std::function<void(int)> setInt;
  EaseFunction customEase;
  TweenCallback onStart, onPlay, onPause, onUpdate, onStepComplete, onComplete, onKill, onRewind;
  TweenCallback& Hook(tween_detail::Hook h);
  std::vector<Keyframe> keys;
  std::vector<Vec3> waypoints;
  SplinePath path;
  std::vector<SequenceItem> items;
  std::string stringId;
  void Clear();
};

struct TweenData {
  uint64_t serial = 0;  ///< 0: free
  bool alive = false;
  Kind kind = Kind::Empty;
  Channel channel = Channel::Generic;
  RotateMode rotateMode = RotateMode::Fast;
  LoopType loopType = LoopType::Restart;
  UpdateType updateType = UpdateType::Normal;
  PathType pathType = PathType::Linear;
  Ease ease = Ease::Unset;
  uint8_t channels = 1;    ///< lerped channels of a Float tween
  uint8_t axisMask = 0xF;  ///< which channels are written (others keep their live value)
  bool unscaled = false, playing = true, started = false, complete = false, autoKill = true;
  bool relative = false, snapping = false, fixedStart = false, orientToPath = false, pathLocal = false;
  bool hasIntId = false, hasStringId = false, renderedOnce = false;
  bool locked = false;  ///< rendered at least once: timeline settings are fixed
  uint8_t hooks = 0;    ///< bit per tween_detail::Hook that has a callback, so the update need not look
  float easeA = -1.0f, easeB = 0.0f;
  float delay = 0, delayLeft = 0, duration = 0;
  double invDuration = 0;  ///< 1 / duration, set when the timeline locks
  int loops = 1, completedLoops = 0;
  int intId = 0;
  double position = 0;   ///< elapsed over all loops, delay excluded
  uint32_t parent = 0;   ///< slot of the owning sequence, 0 for a root tween
  float lastInsert = 0;  ///< sequences: where Join inserts
  uint32_t stamp = 0;    ///< rises on every outside control, so a callback's caller sees the tween was moved
  Handle subject;        ///< the transform a transform tween writes (kept apart from the user's target)
  Handle target, link;
  const void* targetKey = nullptr;
  Vec4 start, end, change;
  double intStart = 0, intChange = 0;
  int intEnd = 0;
  Quat startQuat, endQuat;
  std::unique_ptr<TweenExtra> extra;

  TweenExtra& X();
  bool IsSequence() const { return kind == Kind::Sequence; }
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// The manager of the running engine (the tween system makes its own current), or nullptr.
  static TweenManager* Current();
  void MakeCurrent();

  /// A new playing root tween with default settings.
  TweenHandle Create(Kind kind, Channel channel);
  /// The live tween, or nullptr for an empty, stale or dead handle.
  TweenData* Get(TweenHandle h);
  TweenData& At(uint32_t slot);
  const TweenData& At(uint32_t slot) const;
  TweenHandle HandleOf(uint32_t slot);

  /// Advances the root tweens of `type` by the scaled or unscaled delta (each tween picks its own).
  void Update(UpdateType type, float scaledDelta, float unscaledDelta);

  // Control (handles of nested tweens are refused with a log line).
  void Kill(TweenHandle h, bool complete);
  void Pause(TweenHandle h);
  void Play(TweenHandle h);
  void Restart(TweenHandle h, bool includeDelay);
  void Complete(TweenHandle h);
  void Rewind(TweenHandle h, bool includeDelay);
  void Goto(TweenHandle h, double seconds, bool andPlay);
  /// Applies `f` to every live root tween whose int id / string id / target matches; returns how many.
  int ForEachMatching(const std::function<bool(const TweenData&)>& match, const std::function<void(TweenHandle)>& f);
  int KillAll(bool complete);

  /// Captures start values now (From needs them before the first update). False when the target is gone.
  bool Startup(TweenData& t);
  /// Shows the value at the start of the first loop, without callbacks (From).
  void ApplyStartValue(TweenHandle h);
  /// Moves a fresh root tween into a sequence.
  bool AddToSequence(TweenHandle seq, TweenHandle child, float at, bool prepend, bool join);
  void AddCallbackToSequence(TweenHandle seq, TweenCallback cb, float at, bool prepend);
  void AddIntervalToSequence(TweenHandle seq, float seconds, bool prepend);

  size_t ActiveCount() const;
  size_t PlayingCount() const;
  /// Random numbers for shakes (seeded, so headless runs repeat).
  float Random01();

 private:
  uint32_t AllocSlot();
  void Advance(uint32_t slot, float dt);
  /// Moves a tween to `pos` (elapsed over all loops); `silent` skips callbacks. False when it died meanwhile.
  bool GotoPosition(uint32_t slot, double pos, bool silent);
  void RenderSequence(uint32_t slot, double fromPos, double toPos, bool silent);
  void RenderItems(uint32_t slot, double s0, double s1, bool silent, bool includeStart);
  void RenderChild(uint32_t childSlot, double childTime, bool silent);
  void ApplyValue(TweenData& t, int loop, double inLoop, Object* target);
  bool TargetsAlive(const TweenData& t) const;
  bool ChildTargetsAlive(const TweenData& seq) const;
  void KillQuietly(uint32_t slot);
  void MarkDead(uint32_t slot, bool callOnKill);
  void RewindTo(uint32_t slot, bool includeDelay, bool silent);
  void FreeTree(uint32_t slot);
  void Compact();
  void Fire(uint32_t slot, tween_detail::Hook hook) {
    if (At(slot).hooks & (1u << unsigned(hook))) FireNow(slot, hook);
  }
  void FireNow(uint32_t slot, tween_detail::Hook hook);

  static constexpr uint32_t kChunkBits = 10;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  std::vector<std::unique_ptr<TweenData[]>> m_chunks;
  uint32_t m_slotCount = 1;  // slot 0 is never used, so 0 can mean "none"
  std::vector<uint32_t> m_free;
  std::vector<uint32_t> m_active;  // root tweens, in creation order
  bool m_needsCompact = false;  // something died or joined a sequence since the last compaction
  uint32_t m_rng = 0x9e3779b9u;
};

}  // namespace tweening
}  // namespace engine
