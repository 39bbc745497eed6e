/*
 * Opens, closes and lays out the tyre pop-up. Opening switches the frames and then starts
 * ScaleSetterRoutine, which counts the visible buttons and looks up positions and widths for that
 * count. ButtonsChanged runs the same layout while the pop-up is open, or closes it when the last
 * button has gone.
 */
#include "game/ui/TyreButtonHandler.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kRowOffsetX = 118;

void SetLocalX(engine::Transform* t, float x) {
  engine::Vec3 p = t->localPosition();
  p.x = x;
  t->SetLocalPosition(p);
}

void SetWidth(engine::Transform* t, float w) {
  if (engine::RectTransform* r = engine::RectTransform::Of(t->gameObject()))
    r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w);
}

// Maps a button count to its table entry: n = 3 reads v[2]. Past the end of the table the result
// is null, and the caller leaves that dimension alone. n must be at least 1.
const float* Entry(const std::vector<float>& v, int n) { return n - 1 < int(v.size()) ? &v[size_t(n - 1)] : nullptr; }

}  // namespace

void TyreButtonHandler::TyrePopUpToggle() {
  // A tutorial level adds tyres with the tyre button itself, so one HUD serves both kinds of level.
  if (UIManager* hud = UIManager::Instance(); hud && hud->isTutorialLevel) {
    hud->TyreAdd();
    return;
  }
  if (isOpen()) {
    Smaller();
  } else {
    // Opening comes first because the layout counts buttons that are active in the hierarchy, and
    // a button under a hidden frame would not count.
    Bigger();
    ScaleSetter();
    if (Tutorial* tutorial = Tutorial::Instance()) tutorial->MoveToTyrePopupObj();
  }
}

void TyreButtonHandler::Bigger() {
  if (BG_Big) BG_Big->SetActive(true);
  if (TyrePopupBG) TyrePopupBG->gameObject()->SetActive(true);
  if (BG_Small) BG_Small->SetActive(false);
}

void TyreButtonHandler::Smaller() {
  if (BG_Small) BG_Small->SetActive(true);
  if (TyrePopupBG) TyrePopupBG->gameObject()->SetActive(false);
  if (BG_Big) BG_Big->SetActive(false);
}

// The state is read from the background object itself, so there is no flag to keep in step;
// without a background the pop-up counts as closed.
bool TyreButtonHandler::isOpen() const { return TyrePopupBG && TyrePopupBG->gameObject()->activeSelf(); }

void TyreButtonHandler::ButtonsChanged() {
  if (!isOpen()) return;
  int shown = 0;
  if (TyrePopupObj)
    for (engine::Transform* c : TyrePopupObj->children())
      if (c->gameObject()->activeSelf()) ++shown;
  // An open frame with no button left would be an empty box over the car.
  if (shown == 0)
    Smaller();
  else
    ScaleSetter();
}

void TyreButtonHandler::ScaleSetter() {
  // A ready-made car presses the pop-up's buttons while the intro hides the HUD: nothing is on screen to lay
  // out, and opening the pop-up lays it out again.
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine(ScaleSetterRoutine());
}

engine::Routine TyreButtonHandler::ScaleSetterRoutine() {
  int n = 0;
  if (TyrePopupObj)
    for (engine::Transform* c : TyrePopupObj->children())
      if (c->gameObject()->activeInHierarchy()) ++n;
  // With no button counted the layout for one is used, which also keeps Entry's index from going
  // below 0.
  n = std::max(n, 1);
  // This is the component's own field, not the HUD flag that TyrePopUpToggle tests; when it is
  // true the frame keeps the placement it has.
  if (!isTutorialLevel) {
    if (engine::Transform* bg = TyrePopupBG.Get()) {
      if (const float* x = Entry(TyrePopUpBGPosX, n)) SetLocalX(bg, *x);
      if (const float* w = Entry(TyrePopUpBGWidh, n)) SetWidth(bg, *w);
    }
    if (engine::Transform* row = TyrePopupObj.Get()) {
      if (const float* w = Entry(TyrePopUpWidth, n)) SetWidth(row, *w);
      // Row positions are stored without the fixed offset: an entry of -50 puts the row at 68.
      if (const float* x = Entry(TyrePopUpPosX, n)) SetLocalX(row, *x + kRowOffsetX);
    }
  }
  // This co_await makes the function a coroutine; no work is left after it.
  co_await engine::NextFrame();
}

GAPCAR_REFLECT(TyreButtonHandler, engine::Behaviour) {
  t.Field("BG_Big", &TyreButtonHandler::BG_Big);
  t.Field("BG_Small", &TyreButtonHandler::BG_Small);
  t.Field("TyrePopupBG", &TyreButtonHandler::TyrePopupBG);
  t.Field("TyrePopupObj", &TyreButtonHandler::TyrePopupObj);
  t.Field("TyrePopUpBGWidh", &TyreButtonHandler::TyrePopUpBGWidh);
  t.Field("TyrePopUpPosX", &TyreButtonHandler::TyrePopUpPosX);
  t.Field("TyrePopUpWidth", &TyreButtonHandler::TyrePopUpWidth);
  t.Field("TyrePopUpBGPosX", &TyreButtonHandler::TyrePopUpBGPosX);
  t.Field("isTutorialLevel", &TyreButtonHandler::isTutorialLevel);
  t.Method("TyrePopUpToggle", &TyreButtonHandler::TyrePopUpToggle);
  t.Method("ScaleSetter", &TyreButtonHandler::ScaleSetter);
  t.Method("Bigger", &TyreButtonHandler::Bigger);
  t.Method("Smaller", &TyreButtonHandler::Smaller);
}
