/*
 * Lists the demo components' fields for reflection and implements their per-frame work. Start, in
 * the header, seeds the state that the updates go on from: the circle's centre, the first wait and
 * the camera's first placement. Motion and effects run on scaled time, while the camera's idle
 * clock and the frame rate use unscaled time.
 */
#include "app/demo/DemoComponents.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"

#if GAPCAR_HAVE_INPUT
#include "engine/input/Input.h"
#endif

namespace app {

using namespace engine;

GAPCAR_REFLECT(app::OrbitCamera, engine::Behaviour) {
  t.Field("target", &OrbitCamera::target);
  t.Field("distance", &OrbitCamera::distance);
  t.Field("yaw", &OrbitCamera::yaw);
  t.Field("pitch", &OrbitCamera::pitch);
  t.Field("minPitch", &OrbitCamera::minPitch);
  t.Field("maxPitch", &OrbitCamera::maxPitch);
  t.Field("dragDegrees", &OrbitCamera::dragDegrees);
  t.Field("autoRotateSpeed", &OrbitCamera::autoRotateSpeed);
  t.Field("idleDelay", &OrbitCamera::idleDelay);
}

GAPCAR_REFLECT(app::CircleMover, engine::Behaviour) {
  t.Field("radius", &CircleMover::radius);
  t.Field("speed", &CircleMover::speed);
  t.Field("bobHeight", &CircleMover::bobHeight);
}

GAPCAR_REFLECT(app::DemoSpin, engine::Behaviour) { t.Field("degreesPerSecond", &DemoSpin::degreesPerSecond); }

GAPCAR_REFLECT(app::EffectRepeater, engine::Behaviour) {
  t.Field("interval", &EffectRepeater::interval);
  t.Field("firstDelay", &EffectRepeater::firstDelay);
}

GAPCAR_REFLECT(app::ScreenLabel, engine::Behaviour) {
  t.Field("text", &ScreenLabel::text);
  t.Field("font", &ScreenLabel::font);
  t.Field("size", &ScreenLabel::size);
  t.Field("color", &ScreenLabel::color);
  t.Field("anchor", &ScreenLabel::anchor);
  t.Field("offset", &ScreenLabel::offset);
  t.Field("outlineWidth", &ScreenLabel::outlineWidth);
  t.Field("outlineColor", &ScreenLabel::outlineColor);
  t.Field("shadowColor", &ScreenLabel::shadowColor);
  t.Field("panelColor", &ScreenLabel::panelColor);
  t.Field("panelPadding", &ScreenLabel::panelPadding);
  t.Field("panelRadius", &ScreenLabel::panelRadius);
  t.Field("showFps", &ScreenLabel::showFps);
}

void OrbitCamera::Place() {
  // The clamped value is stored back, so dragging beyond a limit builds up no excess and dragging
  // back responds at once.
  pitch = Clamp(pitch, minPitch, maxPitch);
  Quat q = Quat::Euler(pitch, yaw, 0);
  transform()->SetPosition(target + q * Vec3{0, 0, -distance});
  transform()->LookAt(target);
}

void OrbitCamera::LateUpdate() {
  bool held = false;
  Vec2 pos;
#if GAPCAR_HAVE_INPUT
  // The mouse is read only when there are no touches. Without input support `held` stays false,
  // and the camera just turns by itself.
  if (Input::touchCount() > 0) {
    Touch t = Input::GetTouch(0);
    held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    pos = t.position;
  } else if (Input::GetMouseButton(0)) {
    held = true;
    Vec3 m = Input::mousePosition();
    pos = {m.x, m.y};
  }
#endif
  if (held) {
    // The first held frame only records the position: m_last still belongs to the previous drag,
    // and using it would make the view jump.
    if (m_dragging) {
      Vec2 d = pos - m_last;
      // Both axes divide by the width, so a pixel turns equally far either way: at 240 degrees and
      // 1080 pixels, a drag of 540 turns 120 degrees.
      float perPixel = dragDegrees / float(Screen::width());
      yaw += d.x * perPixel;
      pitch -= d.y * perPixel;
    }
    m_last = pos;
    m_idle = 0;
  } else {
    m_idle += Time::unscaledDeltaTime();
    if (m_idle > idleDelay) yaw += autoRotateSpeed * Time::deltaTime();
  }
  m_dragging = held;
  Place();
}

void CircleMover::Update() {
  // m_t counts turns, so a speed of 0.25 takes four seconds a circle. The bob uses twice the angle
  // and rises twice per turn.
  m_t += Time::deltaTime() * speed;
  float a = m_t * 2 * kPi;
  transform()->SetLocalPosition(m_centre + Vec3{std::cos(a) * radius, std::sin(a * 2) * bobHeight, std::sin(a) * radius});
}

void DemoSpin::Update() { transform()->Rotate(degreesPerSecond * Time::deltaTime()); }

void EffectRepeater::Update() {
  m_wait -= Time::deltaTime();
  if (m_wait > 0) return;
  // Adding the interval keeps the overshoot, so the rhythm does not drift: -0.02 plus 3 waits 2.98
  // seconds.
  m_wait += interval;
  if (auto* ps = GetComponent<ParticleSystem>()) {
    ps->Stop();
    ps->Play();
  }
}

void ScreenLabel::LateUpdate() {
  float dt = Time::unscaledDeltaTime();
  // Moves 5% of the way to this frame's rate: from 60, a frame at 30 gives 58.5. A zero step is
  // skipped to avoid dividing by it.
  if (dt > 0) m_fps = Lerp(m_fps, 1.0f / dt, 0.05f);
  std::string s = text;
  if (showFps) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%s%.0f fps", s.empty() ? "" : "  ", double(m_fps));
    s += buf;
  }
  if (s.empty()) return;
  // Sizes scale by height alone: a screen 960 high halves text, offset, outline and panel.
  const float k = float(Screen::height()) / 1920.0f;
  TextStyle st;
  st.font = font;
  st.size = size * k;
  st.color = color;
  st.wrap = false;
  st.align = TextAlign::MiddleCenter;
  st.outlineWidth = outlineWidth * k;
  st.outlineColor = outlineColor;
  st.shadowColor = shadowColor;
  st.shadowOffset = {2 * k, -3 * k};
  Vec2 ts = Draw2D::MeasureText(s, st);
  Vec2 c{anchor.x * float(Screen::width()) + offset.x * k, anchor.y * float(Screen::height()) + offset.y * k};
  Rect r{c.x - ts.x * 0.5f, c.y - ts.y * 0.5f, ts.x, ts.y};
  if (panelColor.a > 0) {
    float p = panelPadding * k;
    // Drawn before the text so that it lies beneath. The sides get 1.6 times the padding: 24 gives
    // 38.4 left and right, 24 above and below.
    Draw2D::FillRect({r.x - p * 1.6f, r.y - p, r.width + p * 3.2f, r.height + p * 2}, panelColor, panelRadius * k);
  }
  Draw2D::Text(s, r, st);
}

}  // namespace app
