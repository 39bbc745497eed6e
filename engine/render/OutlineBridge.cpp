/*
 * Turns the enabled outline components into draw records appended to the caller's list, without
 * clearing it first; built without GAPCAR_HAVE_OUTLINE, it adds nothing.
 */
#include "engine/render/OutlineBridge.h"

#include "engine/render/Renderer.h"

#if GAPCAR_HAVE_OUTLINE
#include "engine/core/Find.h"
#include "engine/render/Screen.h"
#include "engine/tween/Outline.h"
#endif

namespace engine {

void CollectOutlines(std::vector<OutlineDraw>& out) {
#if GAPCAR_HAVE_OUTLINE
  for (Outline* o : FindObjectsOfType<Outline>()) {
    if (!o->IsActiveAndEnabled()) continue;
    OutlineDraw d;
    d.renderers = o->GetComponentsInChildren<MeshRenderer>();
    d.color = o->OutlineColor;
    // Widths are given at the 1080 × 1920 reference screen.
    d.width = o->OutlineWidth * float(Screen::height()) / 1920.0f;
    // Tests for the one mode that is not drawn through covering objects, so a mode added later
    // counts as hidden.
    d.hidden = o->OutlineMode != Outline::Mode::OutlineVisible;
    out.push_back(std::move(d));
  }
#else
  (void)out;
#endif
}

}  // namespace engine
