#pragma once
/// The tweening library as game code calls it: DOTween (generic tweens, sequences, global control), DOVirtual
/// (value tweens without a target) and the transform shortcuts (DOMove, DOPunchScale…, in TransformTweens.h).
///
///   DOTween::To([o] { return o->OutlineWidth; }, [o](float w) { o->OutlineWidth = w; }, 10.0f, 0.5f)
///       ->SetTarget(o)->SetLoops(-1, LoopType::Yoyo)->SetId(121);
///   Sequence s = DOTween::Sequence();
///   s.Append(DOLocalMove(transform(), v, 1.0f)->SetEase(Ease::OutBack)).AppendInterval(0.5f);
///   s.SetLoops(-1, LoopType::Yoyo);
///   DOTween::Kill(121);
///
/// Value types of DOTween::To are taken from the getter: float, int (a float end value and every value on the
/// way are rounded half to even), Vec2, Vec3, Color, and Quat (with a Vec3 end value in Euler degrees and a
/// RotateMode, or a Quat end value, slerped).
///
/// Tweens for components of other modules are a few lines over the generic calls; give them the component as
/// target, so the tween ends quietly when it is destroyed (the getter and setter are never called after that):
///
///   // engine/ui: fade, colour and fill of an Image
///   inline Tween DOFade(Image* i, float alpha, float d) {
///     return DOTween::ToAlpha([i] { return i->color; }, [i](Color c) { i->color = c; }, alpha, d)->SetTarget(i);
///   }
///   inline Tween DOColor(Image* i, Color c, float d) {
///     return DOTween::To([i] { return i->color; }, [i](Color v) { i->color = v; }, c, d)->SetTarget(i);
///   }
///   inline Tween DOFillAmount(Image* i, float f, float d) {
///     return DOTween::To([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, f, d)->SetTarget(i);
///   }
///   // engine/ui: a scroll view's normalised position, a rect's anchored position shake
///   inline Tween DOHorizontalNormalizedPos(ScrollRect* s, float p, float d) {
///     return DOTween::To([s] { return s->horizontalNormalizedPosition(); },
///                        [s](float v) { s->SetHorizontalNormalizedPosition(v); }, p, d)->SetTarget(s);
///   }
///   inline Tween DOShakeAnchorPos(RectTransform* r, float d, float strength, int vibrato, float randomness,
///                                 bool snapping, bool fadeOut) {
///     return DOTween::Shake([r] { Vec2 p = r->anchoredPosition(); return Vec3{p.x, p.y, 0}; },
///                           [r](Vec3 p) { r->SetAnchoredPosition({p.x, p.y}); }, d, Vec3{strength, strength, 0},
///                           vibrato, randomness, fadeOut, snapping)->SetTarget(r);
///   }
///   // engine/render: a material that is not an engine object is a key target, linked to its renderer
///   inline Tween DOColor(MeshRenderer* r, Material* m, Color c, float d) {
///     return DOTween::To([m] { return m->color; }, [m](Color v) { m->color = v; }, c, d)->SetTarget(m)->SetLink(r);
///   }
/// To let DOTweenAnimation colour or fill such a component from content, register it too (TweenTargets.h).
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace tween_detail {
Tween MakeVector(std::function<Vec4()> get, std::function<void(const Vec4&)> set, Vec4 end, int channels,
                 float duration, unsigned axisMask = 0xF);
Tween MakeInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);
Tween MakeEuler(std::function<Quat()> get, std::function<void(Quat)> set, Vec3 endEuler, float duration,
                RotateMode mode);
Tween MakeSlerp(std::function<Quat()> get, std::function<void(Quat)> set, Quat end, float duration);
}  // namespace tween_detail

struct DOTween {
  /// Tweens the value behind `getter`/`setter` to `endValue` over `duration` seconds. The start value is read
  /// when the tween starts (after its delay).
  template <class G, class S, class E>
  static Tween To(G getter, S setter, E endValue, float duration, RotateMode mode = RotateMode::Fast);

  /// Tweens only the alpha of a colour.
  static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                       float duration);

  /// Punches a vector away by `punch` and springs back to its start value, swinging `vibrato` times a second;
  /// `elasticity` (0..1) scales the swings past the start. Ends exactly at the start value.
  static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                     int vibrato = 10, float elasticity = 1.0f);
  /// Shakes a vector in random directions up to `strength` per axis, `vibrato` times a second; each new direction
  /// turns back by up to `randomness` degrees from the reverse of the last one. With `fadeOut` the swings die
  /// down. Ends exactly at the start value.
  static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration, Vec3 strength,
                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true, bool snapping = false);

  /// An empty sequence, playing (it starts in the next tween update).
  static engine::Sequence Sequence();

  /// Each returns how many tweens it acted on. Only root tweens (not those inside sequences) are matched.
  static int Kill(int id, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
  static int Kill(const Object* target, bool complete = false);
  /// By a key given with SetTarget(const void*).
  static int Kill(const void* key, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(int id);
  static int Complete(const Object* target);
  static int Complete(const void* key);
  static int Pause(int id);
  static int Pause(const Object* target);
  static int Pause(const void* key);
  static int Play(int id);
  static int Play(const Object* target);
  static int Play(const void* key);
  static int Restart(int id);
  static int Restart(const Object* target);
  static int Restart(const void* key);
  static bool IsTweening(int id, bool alsoCheckIfIsPlaying = false);
  static bool IsTweening(std::string_view id, bool alsoCheckIfIsPlaying = false);
  static bool IsTweening(const char* id, bool alsoCheckIfIsPlaying = false) {
    return IsTweening(std::string_view(id), alsoCheckIfIsPlaying);
  }
  static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
  static bool IsTweening(const void* key, bool alsoCheckIfIsPlaying = false);
  static int TotalActiveTweens();
  static int TotalPlayingTweens();
};

/// Tweens of plain values with no target; the value goes to a callback.
struct DOVirtual {
  static Tween Float(float from, float to, float duration, std::function<void(float)> onVirtualUpdate);
  /// `from` and `to` are rounded half to even; so is every value passed on.
  static Tween Int(float from, float to, float duration, std::function<void(int)> onVirtualUpdate);
  static Tween Vector3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onVirtualUpdate);
  static Tween Color(engine::Color from, engine::Color to, float duration,
                     std::function<void(engine::Color)> onVirtualUpdate);
  /// Calls `callback` after `delay` seconds (unscaled time unless `ignoreTimeScale` is false).
  static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);
  /// The value between `from` and `to` at normalised time `t` on `ease`.
  static float EasedValue(float from, float to, float t, Ease ease);
};

template <class G, class S, class E>
Tween DOTween::To(G getter, S setter, E endValue, float duration, RotateMode mode) {
  using T = std::remove_cvref_t<std::invoke_result_t<G&>>;
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    static_assert(std::is_arithmetic_v<E>, "a float tween needs a number as end value");
    return tween_detail::MakeVector([g = std::move(getter)]() mutable { return Vec4(float(g()), 0, 0, 0); },
                                    [s = std::move(setter)](const Vec4& v) mutable { s(T(v.x)); },
                                    Vec4(float(endValue), 0, 0, 0), 1, duration);
  } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    static_assert(std::is_arithmetic_v<E>, "an int tween needs a number as end value");
    int end;
    if constexpr (std::is_floating_point_v<E>) end = RoundToInt(float(endValue));
    else end = int(endValue);
    return tween_detail::MakeInt([g = std::move(getter)]() mutable { return int(g()); },
                                 [s = std::move(setter)](int v) mutable { s(T(v)); }, end, duration);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    Vec2 e = endValue;
    return tween_detail::MakeVector(
        [g = std::move(getter)]() mutable {
          Vec2 v = g();
          return Vec4(v.x, v.y, 0, 0);
        },
        [s = std::move(setter)](const Vec4& v) mutable { s(Vec2(v.x, v.y)); }, Vec4(e.x, e.y, 0, 0), 2, duration);
  } else if constexpr (std::is_same_v<T, Vec3>) {
    Vec3 e = endValue;
    return tween_detail::MakeVector(
        [g = std::move(getter)]() mutable {
          Vec3 v = g();
          return Vec4(v.x, v.y, v.z, 0);
        },
        [s = std::move(setter)](const Vec4& v) mutable { s(Vec3(v.x, v.y, v.z)); }, Vec4(e.x, e.y, e.z, 0), 3,
        duration);
  } else if constexpr (std::is_same_v<T, Color>) {
    Color e = endValue;
    return tween_detail::MakeVector(
        [g = std::move(getter)]() mutable {
          Color c = g();
          return Vec4(c.r, c.g, c.b, c.a);
        },
        [s = std::move(setter)](const Vec4& v) mutable { s(Color(v.x, v.y, v.z, v.w)); }, Vec4(e.r, e.g, e.b, e.a), 4,
        duration);
  } else if constexpr (std::is_same_v<T, Quat>) {
    if constexpr (std::is_same_v<std::remove_cvref_t<E>, Quat>)
      return tween_detail::MakeSlerp(std::move(getter), std::move(setter), endValue, duration);
    else
      return tween_detail::MakeEuler(std::move(getter), std::move(setter), Vec3(endValue), duration, mode);
  } else {
    static_assert(sizeof(T) == 0, "DOTween::To tweens float, int, Vec2, Vec3, Color or Quat values");
  }
}

}  // namespace engine
