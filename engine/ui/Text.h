#pragma once
/// Text labels: a string drawn with a TrueType font inside the element's rectangle.
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  /// DejaVuSans-Bold when empty.
  FontPtr font;
  /// Em size in canvas units.
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines between words to fit the width.
  bool wrap = true;
  float lineSpacing = 1;
  /// Shrink (down to minFontSize) or grow (up to maxFontSize) the size so the text fits the rectangle.
  bool bestFit = false;
  float minFontSize = 10;
  float maxFontSize = 72;
  /// Outline around the letters in canvas units (0 for none).
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  /// Drop shadow (alpha 0 for none), offset in canvas units.
  Color shadowColor = Color::Clear();
  Vec2 shadowOffset{3, -3};

  void SetText(std::string t) { text = std::move(t); }
  /// The font size drawn: fontSize, or the best fit for the rectangle.
  float drawnFontSize() const;
  /// Width and height of the text in canvas units, unwrapped (or wrapped to the rectangle when `wrapped`).
  Vec2 Measure(bool wrapped = false) const;

  void Draw(const UiDrawContext& ctx) override;
  Vec2 preferredSize() const override;

 private:
  const FontPtr& drawFont() const;
  /// Laid-out glyphs for what they were laid out from; any change of string, font, pixel size, wrap width, line
  /// spacing or atlas size lays them out again. Alignment and the rectangle's place are applied when drawing.
  struct LayoutCache {
    std::string text;
    FontPtr font;
    float px = -1, width = -1, lineSpacing = -1;
    TextLayout layout;
    bool Matches(const std::string& t, const Font* f, float p, float w, float ls) const {
      return font.get() == f && px == p && width == w && lineSpacing == ls && layout.atlasHeight == f->atlas()->height &&
             text == t;
    }
  };
  LayoutCache m_drawn;
  // The unwrapped size layout groups ask for, for the string, font, size and spacing it was measured with.
  mutable std::string m_measuredText;
  mutable FontPtr m_measuredFont;
  mutable float m_measuredPx = -1, m_measuredSpacing = -1;
  mutable Vec2 m_measured;
  mutable FontPtr m_defaultFont;
  // Best fit is remembered for the text and rectangle it was found for.
  mutable std::string m_fitText;
  mutable Vec2 m_fitRect{-1, -1};
  mutable float m_fitSize = 0, m_fitFor = 0;
};

}  // namespace engine
