/*
 * Stops the car in a trigger area for a rebuild and saves the build once the car has left.
 * OnTriggerStay first offers the tutorials, then stops the car if the hub's
 * OutsideRearrangementArea is set. OnTriggerExit sets that flag again, which readies the next
 * stop.
 */
#include "game/core/ReArrangmentAreaScript.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraFollower.h"
#include "game/core/CarManager.h"
#include "game/drive/FlowCalls.h"
#include "game/tutorial/Tutorial5.h"
#include "game/tutorial/Tutorial_Level_2.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/TyrePopUp.h"
#include "game/ui/UIManager.h"

GAPCAR_REFLECT(ReArrangmentAreaScript, engine::Behaviour) {
  t.Field("Sizes", &ReArrangmentAreaScript::Sizes);
  t.Field("Plane", &ReArrangmentAreaScript::Plane);
  t.Field("boxCol", &ReArrangmentAreaScript::boxCol);
  t.Field("Once", &ReArrangmentAreaScript::Once);
  t.Method("ChangeSize", &ReArrangmentAreaScript::ChangeSize);
}

void ReArrangmentAreaScript::Start() { boxCol = GetComponent<engine::BoxCollider>(); }

void ReArrangmentAreaScript::ChangeSize() {
  // A short list leaves the scale as it was instead of reading past its end.
  if (Sizes.size() < 2) {
    spdlog::error("{}: ReArrangmentAreaScript.Sizes needs at least two entries (entry 1 is the width)",
                  gameObject()->Path());
    return;
  }
  transform()->SetLocalScale({Sizes[1], 1, 1});
}

namespace {

// Sets once only if the HUD carries one of the two tutorials; with neither, the lookup repeats on
// each later stay call.
void ConsiderTutorials(UIManager& hud, bool& once) {
  engine::GameObject* hudObject = hud.gameObject();
  if (Tutorial_Level_2* tut = hudObject->GetComponent<Tutorial_Level_2>()) {
    once = true;
    // One already enabled (by a TutorialCollider) has started, or has given Go back because it cannot run.
    if (!tut->isTutorialComplete() && !tut->enabled()) {
      // Go is put away before the tutorial starts, so one that cannot run can give it back.
      if (GoButtonHolder* go = hud.goButtonHolder.Get()) {
        if (auto* button = go->GetComponent<engine::Button>()) button->SetInteractable(false);
        go->gameObject()->SetActive(false);
      }
      tut->HideTarget3();
      tut->SetEnabled(true);
    }
  }
  if (Tutorial5* tut = hudObject->GetComponent<Tutorial5>()) {
    once = true;
    if (!tut->isTutorialComplete()) tut->StartTutorial();
  }
}

}  // namespace

void ReArrangmentAreaScript::OnTriggerStay(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("ReArrangementCol")) return;
  CarManager* hub = CarManager::Instance();
  if (!hub) return;
  // Mesh1 must come within 0.1 of Plane on all axes together: 0.09 away goes on, 0.1 returns, and
  // without a Plane it never stops here. Mesh0 needs only the overlap, and other kinds are
  // ignored.
  if (hub->PlatformType == CarManager::platformtype::Mesh1) {
    if (!Plane || engine::Distance(hub->transform()->position(), Plane->position()) >= 0.1f) return;
  } else if (hub->PlatformType != CarManager::platformtype::Mesh0) {
    return;
  }
  UIManager* hud = UIManager::Instance();
  // Placed before the flag test, so the tutorials are considered even when no stop is due.
  if (!Once && hud) ConsiderTutorials(*hud, Once);
  if (!hub->OutsideRearrangementArea) return;

  if (engine::BoxCollider* box = boxCol.Get()) {
    const engine::Vec3 s = box->size();
    box->SetSize({1.41f, s.y, s.z});
  }
  hub->CarUnSetBool = false;
  hub->StopCarOneTime();
  if (hud) {
    hud->UIelementScaleIncreaser();
    hud->StartCoroutine(hud->Tweener());
  }
}

void ReArrangmentAreaScript::OnTriggerExit(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("ReArrangementColFront")) return;
  CarManager* hub = CarManager::Instance();
  // A car held in hand does not count as leaving, and a flag already set keeps a repeated exit
  // from saving twice.
  if (!hub || hub->inHand || hub->OutsideRearrangementArea) return;
  hub->OutsideRearrangementArea = true;
  if (hub->transform()->localPosition().x > 0.5f)
    if (CameraFollower* cam = hub->MainCam.Get()) cam->OffsetDecreaser2();
  flowcalls::SaveBuild();
  // The request is cleared before the lookups, so it is used up even if the HUD or the pop-up is
  // absent.
  if (hub->MediumTyreNotToShowButton2) {
    hub->MediumTyreNotToShowButton2 = false;
    if (UIManager* hud = UIManager::Instance())
      if (TyrePopUp* popup = hud->TyrePopUpObj.Get()) popup->LimitChecker(1);
  }
}
