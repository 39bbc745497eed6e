#pragma once
// The game's look: bright shapes with a bold dark outline, a soft drop shadow, a lighter top and a darker lip at
// the bottom, and a glossy highlight following the top edge.
#include "Raster.h"

namespace spritegen {

struct Look {
  RGBA base;
  /// Outline colour; a deep shade of the base when alpha is 0.
  RGBA outline{};
  float outlineWidth = 7;
  /// Height of the darker band along the bottom edge (0 for none).
  float lip = 10;
  /// Strength of the highlight along the top (0 for none).
  float gloss = 0.38f;
  /// Drop shadow strength (0 for none) and its offset downwards.
  float shadow = 0.22f;
  float shadowDrop = 6;
};

/// Draws a shape in the look.
void Blob(Canvas& c, const Sdf& s, const Look& look);
/// The same look without outline, shadow or lip: details on top of a blob.
void Detail(Canvas& c, const Sdf& s, RGBA base, float gloss = 0.25f);

/// Palette.
namespace color {
inline RGBA Outline() { return Hex(0x2b1d3a); }
inline RGBA Green() { return Hex(0x4cd94c); }
inline RGBA Blue() { return Hex(0x3aa6ff); }
inline RGBA Orange() { return Hex(0xff9a1f); }
inline RGBA Red() { return Hex(0xff4d5a); }
inline RGBA Yellow() { return Hex(0xffd23f); }
inline RGBA Gold() { return Hex(0xffc21a); }
inline RGBA Purple() { return Hex(0x9b5cff); }
inline RGBA Grey() { return Hex(0xa3abbd); }
inline RGBA White() { return Hex(0xffffff); }
inline RGBA Wood() { return Hex(0xc9803f); }
inline RGBA Skin() { return Hex(0xffd2ad); }
inline RGBA Rubber() { return Hex(0x3a3f4d); }
}  // namespace color

}  // namespace spritegen
