/*
 * Press and release mirror each other: the press clears the camera's PositionBool and deactivates
 * the HUD's EverythingElse object, and the release sets both back. Camera and HUD are looked up
 * anew on each event, and whichever is absent is skipped.
 */
#include "game/ui/ZoomSlider.h"

#include "engine/ui/Slider.h"
#include "game/camera/CameraFollower.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(ZoomSlider, engine::Behaviour) { t.Field("Slider", &ZoomSlider::Slider); }

void ZoomSlider::Start() { Slider = GetComponent<engine::Slider>(); }

void ZoomSlider::OnPointerDown(engine::PointerEventData&) {
  spdlog::info("Pointer Down");
  if (CameraFollower* cam = CameraFollower::Main()) cam->PositionBool = false;
  if (UIManager* hud = UIManager::Instance())
    if (hud->EverythingElse) hud->EverythingElse->SetActive(false);
}

void ZoomSlider::OnPointerUp(engine::PointerEventData&) {
  if (CameraFollower* cam = CameraFollower::Main()) cam->PositionBool = true;
  if (UIManager* hud = UIManager::Instance())
    if (hud->EverythingElse) hud->EverythingElse->SetActive(true);
}
