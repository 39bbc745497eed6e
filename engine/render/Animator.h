#pragma once
/// A small keyframe animator: named states that move, turn and scale the object and its children relative
/// to their rest pose (a cheering bounce, a waving arm), switched by Play, triggers and bools.
///
/// Content:
///   { "type": "Animator", "defaultState": "Idle", "speed": 1,
///     "states": [ { "name": "Cheer", "length": 0.6, "loop": true, "next": "",
///                   "tracks": [ { "path": "", "property": "position", "smooth": true,
///                                 "keys": [[0, 0,0,0], [0.3, 0,0.4,0], [0.6, 0,0,0]] },
///                               { "path": "ArmR", "property": "rotation", "keys": [[0, 0,0,0], [0.3, 0,0,-60]] } ] } ],
///     "transitions": [ { "from": "Any", "to": "Cheer", "trigger": "Win" } ] }
/// Keys are [time, x, y, z]: a position offset, Euler degrees turned after the rest rotation, or a scale
/// factor (per axis, multiplied). "path" names a descendant ("" is the animator's own object). A state that
/// does not loop moves on to "next" when it ends (or holds its last pose). The animator owns the animated
/// properties of its targets while it runs.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

struct AnimationTrack {
  enum class Property { Position, Rotation, Scale };
  std::string path;
  Property property = Property::Position;
  bool smooth = false;
  std::vector<Vec4> keys;  ///< time, x, y, z
  /// The value at `t` seconds (the first key's value before it, the last's after).
  Vec3 Evaluate(float t) const;
  bool operator==(const AnimationTrack&) const = default;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;
  bool loop = true;
  std::string next;
  std::vector<AnimationTrack> tracks;
  bool operator==(const AnimatorState&) const = default;
};

/// From a state ("Any" or empty: from every state) to another when a trigger is set or a bool has a value.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string trigger;
  std::string boolName;
  bool boolValue = true;
  bool operator==(const AnimatorTransition&) const = default;
};

template <>
struct FieldCodec<AnimatorState> {
  static std::string Name() { return "animator state"; }
  static bool Read(AnimatorState& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const AnimatorState& v);
};

template <>
struct FieldCodec<AnimatorTransition> {
  static std::string Name() { return "animator transition"; }
  static bool Read(AnimatorTransition& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const AnimatorTransition& v);
};

class Animator : public Behaviour {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;
  float speed = 1.0f;
  /// Seconds over which a state change blends from the old pose.
  float transitionDuration = 0.15f;

  /// Starts a state from its beginning; an unknown name is logged and ignored.
  void Play(std::string name);
  void SetTrigger(std::string name);
  void ResetTrigger(std::string name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  /// The state playing, "" when none.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  /// Seconds into the current state (unlooped: keeps growing past a looping state's length).
  float stateTime() const { return m_time; }
  /// Advances by `dt` seconds of game time (the render world calls this each frame).
  void Step(float dt);

  void OnEnable() override;
  void OnDisable() override;
  int worldSlot = -1;

 private:
  struct Target {
    Ref<Transform> t;
    Vec3 restPos, restScale;
    Quat restRot;
    Vec3 pos, euler, scale;  // this frame's pose offsets
    Vec3 fromPos, fromEuler, fromScale;  // pose offsets when the last state change began
  };
  int FindState(std::string_view name) const;
  Target* TargetFor(const std::string& path);
  void Enter(int state);
  void Apply();

  std::vector<Target> m_targets;
  std::vector<std::string> m_targetPaths;
  std::vector<std::string> m_triggers;
  std::vector<std::pair<std::string, bool>> m_bools;
  int m_state = -1;
  float m_time = 0;
  float m_blend = 1;  // 0 at a state change, 1 once the old pose is forgotten
  bool m_ready = false;
};

}  // namespace engine
