#pragma once
// Text as shapes: the outlines of a TrueType font's letters, flattened to polygons.
#include <string>

#include "Raster.h"

namespace spritegen {

/// The shape of `text` in the bold UI font, centred on `centre`, `height` pixels from baseline to cap top.
/// An empty shape (always outside) when the font cannot be read; `error` says why.
Sdf TextShape(const std::string& text, V2 centre, float height, std::string* error = nullptr);

}  // namespace spritegen
