#pragma once
// Sits on a target and spins there (a propeller on a toy plane's nose); with `ignoreTimescale` it also drifts,
// on real time, so it goes on while the game is paused.
#include "engine/core/Core.h"
#include "game/world/Vector3andSpace.h"

class AutoMoveAndRotate2 : public engine::MonoBehaviour {
 public:
  /// The same record as the shared Vector3andSpace, kept apart as designers had it.
  struct Vector3andSpace {
    engine::Vec3 value{};
    engine::Space space = engine::Space::Self;
  };

  Vector3andSpace moveUnitsPerSecond;
  /// Turned in the space of moveUnitsPerSecond.
  Vector3andSpace rotateDegreesPerSecond;
  engine::Ref<engine::Transform> Target;
  bool ignoreTimescale = false;

  void Start() override;
  void Update() override;

 private:
  engine::Routine StartRotation();
  float m_LastRealTime = 0;
  bool Starter = false;
};

template <>
struct engine::FieldCodec<AutoMoveAndRotate2::Vector3andSpace> {
  static std::string Name() { return "AutoMoveAndRotate2.Vector3andSpace"; }
  static bool Read(AutoMoveAndRotate2::Vector3andSpace& v, const nlohmann::json& j, FieldReadContext& ctx) {
    return vector3andspace_detail::Read(v, j, ctx, "AutoMoveAndRotate2.Vector3andSpace");
  }
  static nlohmann::json Write(const AutoMoveAndRotate2::Vector3andSpace& v) { return vector3andspace_detail::Write(v); }
};
