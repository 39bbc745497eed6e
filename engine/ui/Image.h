#pragma once
/// Images: a sprite (or a plain colour) over the element's rectangle, drawn whole, sliced (borders kept) or filled
/// part-way (bars and radial timers).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  /// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  /// The picture; without one the rectangle is filled with the colour.
  SpritePtr sprite;
  /// How the sprite covers the rectangle ("imageType" in content, where "type" names the component).
  Type type = Type::Simple;
  /// Simple and filled images keep the sprite's aspect inside the rectangle.
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// 0..1 of the image shown.
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Sliced: draw the middle part (false leaves a frame).
  bool fillCenter = true;
  /// Sliced: divides the borders (2 draws them half as wide).
  float pixelsPerUnitMultiplier = 1;
  /// Without a sprite: rounds the rectangle's corners by this many canvas units.
  float cornerRadius = 0;

  /// Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();
  /// The sprite shown, for code that reads it back.
  const SpritePtr& overrideSprite() const { return sprite; }

  void Draw(const UiDrawContext& ctx) override;
  Vec2 preferredSize() const override;
};

template <> struct EnumNames<Image::Type> {
  static constexpr EnumName<Image::Type> kItems[] = {
      {Image::Type::Simple, "Simple"}, {Image::Type::Sliced, "Sliced"}, {Image::Type::Filled, "Filled"}};
};
template <> struct FieldCodec<Image::Type> : NamedEnumCodec<Image::Type> {};
template <> struct EnumNames<Image::FillMethod> {
  static constexpr EnumName<Image::FillMethod> kItems[] = {{Image::FillMethod::Horizontal, "Horizontal"},
                                                           {Image::FillMethod::Vertical, "Vertical"},
                                                           {Image::FillMethod::Radial360, "Radial360"}};
};
template <> struct FieldCodec<Image::FillMethod> : NamedEnumCodec<Image::FillMethod> {};

}  // namespace engine
