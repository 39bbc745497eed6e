#pragma once
/// A ribbon left behind a moving object (tyre marks, fire trails). Points are laid every frame the object has
/// moved `minVertexDistance`, whether or not anything is drawn, and fade out `time` seconds after they were
/// laid; the ribbon is drawn through them to the object's present position.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  /// Seconds a point lives.
  float time = 5.0f;
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  /// A new point is laid once the object has moved this far from the last one.
  float minVertexDistance = 0.1f;
  bool emitting = true;
  /// Destroys the object once its trail has faded away completely.
  bool autodestruct = false;

  struct Point {
    Vec3 position;
    double born = 0;
  };

  int positionCount() const { return int(m_points.size()); }
  Vec3 GetPosition(int i) const { return m_points.at(size_t(i)).position; }
  const std::vector<Point>& points() const { return m_points; }
  void AddPosition(Vec3 p);
  void Clear() { m_points.clear(); }
  /// Width at a point of the given age (0 = head).
  float WidthAt(float age) const;
  Color ColorAt(float age) const;

  /// Lays and expires points for the frame at game time `now` (the render world calls this).
  void Sample(double now);
  Bounds bounds() const override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Point> m_points;
  double m_now = 0;
  bool m_hadPoints = false;
};

}  // namespace engine
