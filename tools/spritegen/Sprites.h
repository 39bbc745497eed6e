#pragma once
// The catalogue of sprites the tool draws.
#include <functional>
#include <string>
#include <vector>

#include "Raster.h"

namespace spritegen {

struct SpriteDef {
  std::string name;
  int width = 256, height = 256;
  std::function<void(Canvas&)> draw;
  /// Sliced sprites: borders in pixels (left, bottom, right, top) written to sprites.json; all 0 otherwise.
  float border[4] = {0, 0, 0, 0};
};

void AddIcons(std::vector<SpriteDef>& out);
void AddParts(std::vector<SpriteDef>& out);
void AddPanels(std::vector<SpriteDef>& out);
void AddMap(std::vector<SpriteDef>& out);
void AddSkins(std::vector<SpriteDef>& out);

/// Text with a dark outline, `height` pixels tall (cap height), centred.
void Label(Canvas& c, const std::string& text, V2 centre, float height, RGBA fill, RGBA outline, float outlineWidth);

}  // namespace spritegen
