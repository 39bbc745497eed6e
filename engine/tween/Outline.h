#pragma once
/// The outline effect's component: which object is outlined, in what colour and width. The renderer draws it
/// for every enabled Outline on an active object; tweens change its fields (a width pulse with an id, say).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class Outline : public Behaviour {
 public:
  enum class Mode {
    OutlineAll = 0,            ///< the outline shows in front of and behind other geometry
    OutlineVisible = 1,        ///< only where the object is visible
    OutlineHidden = 2,         ///< only where the object is hidden behind others
    OutlineAndSilhouette = 3,  ///< outline everywhere, plus a filled silhouette where hidden
    SilhouetteOnly = 4,        ///< only the silhouette where hidden
  };

  Color OutlineColor = Color::White();
  /// In pixels at the reference resolution (0 draws nothing).
  float OutlineWidth = 2.0f;
  Mode OutlineMode = Mode::OutlineAll;
};

template <>
struct EnumNames<Outline::Mode> {
  static constexpr EnumName<Outline::Mode> kItems[] = {{Outline::Mode::OutlineAll, "OutlineAll"},
                                                       {Outline::Mode::OutlineVisible, "OutlineVisible"},
                                                       {Outline::Mode::OutlineHidden, "OutlineHidden"},
                                                       {Outline::Mode::OutlineAndSilhouette, "OutlineAndSilhouette"},
                                                       {Outline::Mode::SilhouetteOnly, "SilhouetteOnly"}};
};
template <>
struct FieldCodec<Outline::Mode> : NamedEnumCodec<Outline::Mode> {};

class Tween;
/// Tweens the outline's width (target: the outline).
Tween DOOutlineWidth(Outline* outline, float width, float duration);
/// Tweens the outline's colour (target: the outline).
Tween DOOutlineColor(Outline* outline, Color color, float duration);

}  // namespace engine
