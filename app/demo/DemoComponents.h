#pragma once
/// Components of the render test scene (assets/scenes/RenderTest.json): an orbit camera driven by mouse or
/// finger drags, movers and spinners that give trails and tyres something to do, a repeating effect player
/// and on-screen labels drawn through the 2D layer. No level uses them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"

namespace engine {
class ParticleSystem;
}

namespace app {

/// Orbits a point: drag horizontally to turn around it, vertically to tilt; turns slowly by itself when
/// left alone.
class OrbitCamera : public engine::Behaviour {
 public:
  engine::Vec3 target{0, 0, 0};
  float distance = 10.0f;
  float yaw = 0.0f;    ///< degrees about world up
  float pitch = 25.0f; ///< degrees above the horizon
  float minPitch = 5.0f, maxPitch = 80.0f;
  /// Degrees turned by a drag across the whole screen width.
  float dragDegrees = 240.0f;
  /// Degrees per second while nobody drags (after `idleDelay` seconds).
  float autoRotateSpeed = 6.0f;
  float idleDelay = 2.0f;

  void LateUpdate() override;
  void Start() override { Place(); }

 private:
  void Place();
  bool m_dragging = false;
  engine::Vec2 m_last;
  float m_idle = 0;
};

/// Moves its object round a horizontal circle about where it started.
class CircleMover : public engine::Behaviour {
 public:
  float radius = 1.0f;
  /// Turns per second.
  float speed = 0.25f;
  float bobHeight = 0.0f;
  void Start() override { m_centre = transform()->localPosition(); }
  void Update() override;

 private:
  engine::Vec3 m_centre;
  float m_t = 0;
};

/// Turns its object at a constant rate (degrees per second about each local axis).
class DemoSpin : public engine::Behaviour {
 public:
  engine::Vec3 degreesPerSecond{0, 90, 0};
  void Update() override;
};

/// Plays the ParticleSystem on its object again every `interval` seconds (a confetti burst on repeat).
class EffectRepeater : public engine::Behaviour {
 public:
  float interval = 3.0f;
  float firstDelay = 0.2f;
  void Start() override { m_wait = firstDelay; }
  void Update() override;

 private:
  float m_wait = 0;
};

/// Text on the screen, placed by a normalised anchor (0,0 bottom-left … 1,1 top-right) and an offset in
/// reference pixels (1080 × 1920, scaled to the screen), optionally on a rounded panel.
class ScreenLabel : public engine::Behaviour {
 public:
  std::string text;
  engine::FontPtr font;
  float size = 48;
  engine::Color color = engine::Color::White();
  engine::Vec2 anchor{0.5f, 0.9f};
  engine::Vec2 offset{0, 0};
  float outlineWidth = 0;
  engine::Color outlineColor = engine::Color::Black();
  engine::Color shadowColor = engine::Color(0, 0, 0, 0.35f);
  /// Panel behind the text (alpha 0 for none) and its padding in reference pixels.
  engine::Color panelColor = engine::Color::Clear();
  float panelPadding = 24;
  float panelRadius = 28;
  /// Appends the frame rate to the text.
  bool showFps = false;
  void LateUpdate() override;

 private:
  float m_fps = 60;
};

}  // namespace app
