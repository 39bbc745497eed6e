// Sliced panels and buttons: rounded rectangles whose corners stay crisp at any size.
#include "Look.h"
#include "Sprites.h"

namespace spritegen {

using namespace shape;

void AddPanels(std::vector<SpriteDef>& out) {
  // The returned closure captures its colours by value, so it can still draw after AddPanels has
  // returned.
  auto panel = [](RGBA base, RGBA outline, RGBA inner) {
    return [=](Canvas& c) {
      Look l;
      l.base = base;
      l.outline = outline;
      l.outlineWidth = 6;
      l.lip = 10;
      l.gloss = 0;
      l.shadow = 0.2f;
      // The box covers y 10 to 110. The outline takes it to 116, and the shadow, dropped by 6 and
      // blurred by 5, ends at 127, just inside the 128 canvas.
      Sdf s = Box({64, 60}, {54, 50}, 30);
      Blob(c, s, l);
      c.Fill(Shell(Offset(s, -10), 2), inner);
    };
  };
  SpriteDef white{"PanelRounded", 128, 128, panel(Hex(0xf4f8ff), Hex(0x3a4a7a), Hex(0xdbe6fa)), {48, 56, 48, 48}};
  out.push_back(white);
  SpriteDef dark{"PanelDark", 128, 128, panel(Hex(0x34437a), Hex(0x161d3c), Hex(0x4a5a96)), {48, 56, 48, 48}};
  out.push_back(dark);

  auto button = [](RGBA base) {
    return [=](Canvas& c) {
      Look l;
      l.base = base;
      l.outlineWidth = 6;
      l.lip = 14;
      l.gloss = 0.4f;
      l.shadow = 0.22f;
      Blob(c, Box({64, 60}, {54, 48}, 30), l);
    };
  };
  struct Named {
    const char* name;
    RGBA base;
  };
  for (const Named& n : {Named{"ButtonGreen", color::Green()}, Named{"ButtonBlue", color::Blue()},
                         Named{"ButtonOrange", color::Orange()}, Named{"ButtonRed", color::Red()},
                         Named{"ButtonGrey", color::Grey()}}) {
    // The name pointer refers to a string literal, so it outlives the temporary list.
    SpriteDef d{n.name, 128, 128, button(n.base), {46, 58, 46, 46}};
    out.push_back(d);
  }
}

}  // namespace spritegen
