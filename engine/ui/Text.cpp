/*
 * Measures text for layout and draws it with its outline and shadow. Measuring and drawing both
 * take their size from drawnFontSize, which searches for a fitting size when bestFit is on, so
 * layout and picture agree. Measuring works in the rectangle's units, while Draw scales everything
 * to screen pixels. The fitted size, the unwrapped measurement and the drawn layout are kept
 * between calls, since laying out text again each frame would be wasted work.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GAPCAR_REFLECT(engine::Text, engine::Graphic) {
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("wrap", &Text::wrap);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("bestFit", &Text::bestFit);
  t.Field("minFontSize", &Text::minFontSize);
  t.Field("maxFontSize", &Text::maxFontSize);
  t.Field("outlineWidth", &Text::outlineWidth);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("shadowColor", &Text::shadowColor);
  t.Field("shadowOffset", &Text::shadowOffset);
  t.Method("SetText", &Text::SetText);
}

namespace {
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
}  // namespace

const FontPtr& Text::drawFont() const {
  if (font) return font;
  // Fetched when first needed and kept apart from the font field, so the fallback does not show up
  // as a chosen font.
  if (!m_defaultFont) m_defaultFont = FontLibrary::DefaultBold();
  return m_defaultFont;
}

float Text::drawnFontSize() const {
  if (!bestFit) return fontSize;
  const FontPtr& f = drawFont();
  RectTransform* rt = rectTransform();
  if (!f || !rt) return fontSize;
  Vec2 size = rt->rect().size();
  if (m_fitText == text && m_fitRect == size && m_fitFor == maxFontSize + minFontSize * 1000) return m_fitSize;
  // The largest size in [min, max] at which the text fits, to half a unit.
  float lo = std::max(1.0f, minFontSize), hi = std::max(lo, maxFontSize);
  auto fits = [&](float px) {
    // A width of 0 means no wrapping. The half unit of slack keeps tiny rounding differences from
    // rejecting a size that fits.
    Vec2 m = f->Measure(text, px, wrap ? size.x : 0, lineSpacing);
    return m.x <= size.x + 0.5f && m.y <= size.y + 0.5f;
  };
  // Tested first because the halving below only closes in on the maximum and would not return it
  // exactly.
  if (fits(hi)) {
    lo = hi;
  } else {
    // Keeps the largest size known to fit in lo. From 10 to 40 the gap of 30 falls below half a
    // unit after six halvings. If nothing tried fits, lo stays at the minimum, which is used even
    // though the text may overflow.
    while (hi - lo > 0.5f) {
      float mid = (lo + hi) * 0.5f;
      if (fits(mid)) lo = mid;
      else hi = mid;
    }
  }
  m_fitText = text;
  m_fitRect = size;
  m_fitFor = maxFontSize + minFontSize * 1000;
  m_fitSize = lo;
  return lo;
}

Vec2 Text::Measure(bool wrapped) const {
  const FontPtr& f = drawFont();
  if (!f) return {};
  float width = 0;
  if (wrapped)
    if (RectTransform* rt = rectTransform()) width = rt->rect().width;
  const float px = drawnFontSize();
  // Wrapped results are not kept; a rectangle without width falls through to the unwrapped
  // measurement.
  if (width > 0) return f->Measure(text, px, width, lineSpacing);
  // Layout groups ask every pass; the answer only changes with what it is measured from.
  if (m_measuredFont != f || m_measuredPx != px || m_measuredSpacing != lineSpacing || m_measuredText != text) {
    m_measured = f->Measure(text, px, 0, lineSpacing);
    m_measuredText = text;
    m_measuredFont = f;
    m_measuredPx = px;
    m_measuredSpacing = lineSpacing;
  }
  return m_measured;
}

Vec2 Text::preferredSize() const {
  Vec2 unwrapped = Measure(false);
  return unwrapped;
}

void Text::Draw(const UiDrawContext& ctx) {
  if (text.empty()) return;
  Color c = WithAlpha(drawColor(), ctx.alpha);
  if (c.a <= 0) return;
  // The vertical scale alone drives the font size, outline and shadow, so they grow together: size
  // 20 at scale 1.5 is drawn at 30 pixels.
  const float scale = ctx.pixelScale.y;
  TextStyle style;
  style.font = drawFont();
  style.size = drawnFontSize() * scale;
  style.color = c;
  // Relies on both enums giving the same numbers to the same alignments, so a change to one must
  // be made in the other.
  style.align = static_cast<TextAlign>(int(alignment));
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  style.outlineWidth = outlineWidth * scale;
  // c.a already holds the text's own alpha times the context's, so the outline and shadow fade
  // with the text: 0.5 and 0.5 leave a quarter of their own alpha.
  style.outlineColor = WithAlpha(outlineColor, c.a);
  style.shadowColor = WithAlpha(shadowColor, c.a);
  style.shadowOffset = shadowOffset * scale;
  const Rect bounds = ctx.ScreenBounds();
  if (!style.font || style.size <= 0) {
    Draw2D::Text(text, bounds, style);  // counted as submitted, drawing nothing
    return;
  }
  const float width = wrap ? bounds.width : 0;
  const Font* f = style.font.get();
  // Only what shapes the layout is compared. Colours, alignment, outline and shadow travel in the
  // style, so fading or recolouring text reuses the stored layout.
  if (!m_drawn.Matches(text, f, style.size, width, lineSpacing)) {
    m_drawn.layout = style.font->Layout(text, style.size, width, lineSpacing);
    m_drawn.text = text;
    m_drawn.font = style.font;
    m_drawn.px = style.size;
    m_drawn.width = width;
    m_drawn.lineSpacing = lineSpacing;
  }
  Draw2D::Text(m_drawn.layout, bounds, style);
}

}  // namespace engine
