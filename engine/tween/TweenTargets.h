#pragma once
/// Colour and number properties of components that DOTweenAnimation may tween from content (its Color, Fade,
/// FillAmount and Float types). Modules register their components' properties in a .cpp:
///
///   GAPCAR_TWEEN_COLOR_TARGET(engine::Image, [](engine::Image& i) { return i.color; },
///                             [](engine::Image& i, engine::Color c) { i.color = c; });
///   GAPCAR_TWEEN_FLOAT_TARGET(engine::Image, "fillAmount", [](engine::Image& i) { return i.fillAmount; },
///                             [](engine::Image& i, float f) { i.fillAmount = f; });
///
/// An animation picks the first component of its target object (in the object's order) with a registered
/// property of the wanted kind (and name).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

struct TweenColorProperty {
  bool (*isA)(const Component*) = nullptr;
  std::function<Color(Component*)> get;
  std::function<void(Component*, Color)> set;
};

struct TweenFloatProperty {
  std::string name;
  bool (*isA)(const Component*) = nullptr;
  std::function<float(Component*)> get;
  std::function<void(Component*, float)> set;
};

struct TweenTargets {
  static void AddColor(TweenColorProperty p);
  static void AddFloat(TweenFloatProperty p);
  /// The colour property of the first component of `go` that has one; `owner` receives that component.
  static const TweenColorProperty* FindColor(GameObject* go, Component** owner);
  static const TweenFloatProperty* FindFloat(GameObject* go, std::string_view name, Component** owner);

  template <class T, class G, class S>
  static bool RegisterColor(G get, S set) {
    AddColor({[](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
              [get](Component* c) { return get(*static_cast<T*>(c)); },
              [set](Component* c, Color v) { set(*static_cast<T*>(c), v); }});
    return true;
  }
  template <class T, class G, class S>
  static bool RegisterFloat(std::string name, G get, S set) {
    AddFloat({std::move(name), [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
              [get](Component* c) { return get(*static_cast<T*>(c)); },
              [set](Component* c, float v) { set(*static_cast<T*>(c), v); }});
    return true;
  }
};

}  // namespace engine

#define GAPCAR_TWEEN_TARGET_CAT2(a, b) a##b
#define GAPCAR_TWEEN_TARGET_CAT(a, b) GAPCAR_TWEEN_TARGET_CAT2(a, b)
#define GAPCAR_TWEEN_COLOR_TARGET(T, get, set)                             \
  static const bool GAPCAR_TWEEN_TARGET_CAT(gapcarTweenColor_, __LINE__) = \
      ::engine::TweenTargets::RegisterColor<T>(get, set)
#define GAPCAR_TWEEN_FLOAT_TARGET(T, name, get, set)                       \
  static const bool GAPCAR_TWEEN_TARGET_CAT(gapcarTweenFloat_, __LINE__) = \
      ::engine::TweenTargets::RegisterFloat<T>(name, get, set)
