#pragma once
/// Particle systems for smoke, confetti and explosions. They simulate in the frame's tween phase whether or
/// not anything is drawn, so headless runs see the same particle counts as a window.
///
/// Emission follows engine semantics: a system plays for `duration` seconds (again and again with `loop`),
/// emitting `rateOverTime` particles per second plus its bursts. Stop() ends emission and lets the live
/// particles finish; Clear() removes them. Shapes emit along the transform's local +z (Cone, Hemisphere,
/// Box) or in every direction (Sphere).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

/// A value that is a constant or random between two constants: 3 or [2, 4] in content.
struct MinMax {
  float min = 0, max = 0;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float a, float b) : min(a), max(b) {}
  float Evaluate(float t01) const { return min + (max - min) * t01; }
  bool operator==(const MinMax&) const = default;
};

/// A burst of `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0;
  MinMax count = 10;
  int cycles = 1;
  float interval = 0.01f;
  bool operator==(const ParticleBurst&) const = default;
};

template <>
struct FieldCodec<MinMax> {
  static std::string Name() { return "number or [min, max]"; }
  static bool Read(MinMax& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const MinMax& v);
};

/// {"time": 0, "count": 30, "cycles": 1, "interval": 0.1}; count may be [min, max].
template <>
struct FieldCodec<ParticleBurst> {
  static std::string Name() { return "burst"; }
  static bool Read(ParticleBurst& v, const nlohmann::json& j, FieldReadContext& ctx);
  static nlohmann::json Write(const ParticleBurst& v);
};

class ParticleSystem : public Behaviour {
 public:
  enum class Shape { Cone = 0, Sphere = 1, Hemisphere = 2, Box = 3 };
  enum class SimulationSpace { Local = 0, World = 1 };
  enum class RenderShape { Billboard = 0, Confetti = 1, Stretched = 2 };

  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1;
    float size = 1, rotation = 0, angularVelocity = 0;
    Color color;
    float seed = 0;  ///< 0..1, fixed per particle (flutter phase, colour pick)
  };

  // Main.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  float startDelay = 0;
  MinMax startLifetime = 5.0f;
  MinMax startSpeed = 5.0f;
  MinMax startSize = 1.0f;
  /// Degrees.
  MinMax startRotation = 0.0f;
  Color startColor = Color::White();
  /// When not empty, each particle picks one of these at random instead of startColor.
  std::vector<Color> startColors;
  float gravityModifier = 0;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  /// 0 picks a fresh seed each play; any other value repeats the same sequence.
  uint32_t randomSeed = 0;
  // Emission.
  MinMax rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // Shape.
  Shape shape = Shape::Cone;
  /// Cone half-angle in degrees.
  float shapeAngle = 25.0f;
  float shapeRadius = 1.0f;
  Vec3 shapeBoxSize{1, 1, 1};
  // Over lifetime.
  /// Size multipliers spread evenly over the lifetime (empty: 1).
  std::vector<float> sizeOverLifetime;
  /// Colours multiplied in, spread evenly over the lifetime (empty: white).
  std::vector<Color> colorOverLifetime;
  /// A constant velocity added in world space (smoke drifting up, wind).
  Vec3 velocityOverLifetime{};
  /// Fraction of speed lost per second.
  float drag = 0;
  /// Degrees per second.
  MinMax rotationOverLifetime = 0.0f;
  // Renderer.
  MaterialPtr material;
  RenderShape renderShape = RenderShape::Billboard;
  /// Confetti: turns per second of the paper flip.
  float flutter = 2.0f;

  void Play();
  /// Ends emission; live particles finish their lives (or vanish too with `clear`).
  void Stop(bool clear = false);
  void Pause();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Advances the system by `dt` seconds (the render world calls this each frame).
  void Simulate(float dt);

  bool isPlaying() const { return m_playing && !m_paused; }
  bool isEmitting() const { return m_playing && !m_paused && (loop || m_time < duration); }
  bool isPaused() const { return m_paused; }
  bool isStopped() const { return !m_playing && m_particles.empty(); }
  /// True while it plays or has live particles.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  int particleCount() const { return int(m_particles.size()); }
  /// Seconds into the current cycle.
  float time() const { return m_time; }
  const std::vector<Particle>& particles() const { return m_particles; }
  /// The material drawn with (the default particle material when none is set).
  const Material& drawMaterial() const;

  void OnEnable() override;
  void OnDisable() override;
  int worldSlot = -1;

 private:
  void EmitOne();
  /// xorshift32, as the tweens use: the same numbers from every standard library and platform.
  float Random01() {
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return float(m_rng >> 8) / float(1u << 24);
  }

  std::vector<Particle> m_particles;
  uint32_t m_rng = 12345;
  float m_time = 0;
  float m_delayLeft = 0;
  float m_emitCarry = 0;
  std::vector<int> m_burstDone;  // cycles fired per burst in the current loop
  uint32_t m_playCount = 0;
  bool m_playing = false;
  bool m_paused = false;
};

/// A particle's size and colour now, with the over-lifetime curves applied.
float ParticleSizeAt(const ParticleSystem& ps, const ParticleSystem::Particle& p);
Color ParticleColorAt(const ParticleSystem& ps, const ParticleSystem::Particle& p);

}  // namespace engine
