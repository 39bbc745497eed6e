/*
 * Holds a flag that ZoomOut flips, so a second call undoes the first.
 */
#include "game/camera/ZoomCamera.h"

#include "engine/render/Camera.h"

GAPCAR_REFLECT(ZoomCamera, engine::Behaviour) {
  t.Field("Cam", &ZoomCamera::Cam);
  t.Field("ZoomBool", &ZoomCamera::ZoomBool);
  t.Method("ZoomOut", &ZoomCamera::ZoomOut);
}

void ZoomCamera::ZoomOut() { ZoomBool = !ZoomBool; }
