/*
 * Gives the items of three design categories their click actions, locks and markers, and applies a
 * picked design to the car. AssignFuncToBtn binds Params to the buttons; a tap takes them to
 * ButtonPressedFunc, which changes the parts through CarManager, stores the choice in PlayerPrefs
 * and moves the selected marker. A tap on a locked item's cover shows a timed hint instead. Taps
 * are sorted by category name but markers and locks use fixed positions, so category must list
 * tyres, bodies and weights in that order. The hub's PrevTyreIndex holds the tyre that the
 * wrong-tyre alert puts back.
 */
#include "game/ui/InventoryUIManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/MainPart.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/Tyre.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightHighlight.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

// Rejects a value that is not an object. Unknown members are reported and make the result false,
// but reading goes on, so one pass reports all of them.
bool engine::FieldCodec<InventoryCategory>::Read(InventoryCategory& v, const nlohmann::json& j, FieldReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an InventoryCategory object, got " + j.dump());
    return false;
  }
  bool ok = true;
  for (auto& [k, x] : j.items()) {
    if (k != "categoryParent") {
      ctx.Error("unknown member \"" + k + "\" of InventoryCategory");
      ok = false;
      continue;
    }
    // The read stands before && ok so that it still runs after an earlier member has failed.
    ok = FieldCodec<Ref<GameObject>>::Read(v.categoryParent, x, ctx) && ok;
  }
  return ok;
}

nlohmann::json engine::FieldCodec<InventoryCategory>::Write(const InventoryCategory& v) {
  return {{"categoryParent", FieldCodec<Ref<GameObject>>::Write(v.categoryParent)}};
}

GAPCAR_REFLECT(InventoryUIManager, engine::Behaviour) {
  t.Field("category", &InventoryUIManager::category);
  t.Field("categoryNames", &InventoryUIManager::categoryNames);
  t.Field("inventoryObject", &InventoryUIManager::inventoryObject);
  t.Field("tyreAlert", &InventoryUIManager::tyreAlert);
  t.Field("WrongTyreSelected", &InventoryUIManager::WrongTyreSelected);
  t.Field("checkPointSound", &InventoryUIManager::checkPointSound);
  t.Field("keyCollectSound", &InventoryUIManager::keyCollectSound);
  t.Field("mirrorBreakSound", &InventoryUIManager::mirrorBreakSound);
  t.Field("tissueBreakSound", &InventoryUIManager::tissueBreakSound);
  t.Field("lockHint", &InventoryUIManager::lockHint);
  t.Field("lockHintLabel", &InventoryUIManager::lockHintLabel);
  t.Field("lockHintSeconds", &InventoryUIManager::lockHintSeconds);

  t.Method("OpenInventory", &InventoryUIManager::OpenInventory);
  t.Method("ToggleInventory", &InventoryUIManager::ToggleInventory);
  t.Method("TyreSetterFunc", &InventoryUIManager::TyreSetterFunc);
  t.Method("SetTyresLock", &InventoryUIManager::SetTyresLock);
  t.Method("SetBodyLock", &InventoryUIManager::SetBodyLock);
  t.Method("SetWeightLock", &InventoryUIManager::SetWeightLock);
  t.Method("PrevTyreIndexer", &InventoryUIManager::PrevTyreIndexer);
  t.Method("AlertNextBtn", &InventoryUIManager::AlertNextBtn);
  t.Method("TyreSetterInvoke", &InventoryUIManager::TyreSetterInvoke);
  t.Method("Shop_EnteredEventCaller", &InventoryUIManager::Shop_EnteredEventCaller);
  t.Method("Shop_ExitEventCaller", &InventoryUIManager::Shop_ExitEventCaller);
  t.Method("AssignFuncToBtn", &InventoryUIManager::AssignFuncToBtn);
  t.Method("HideLockHint", &InventoryUIManager::HideLockHint);
}

namespace {

/// Key names live on the level's PrefsManager; its defaults apply before a level is placed.
struct KeyNames {
  std::string currentTyrePref = "currentTyrePref", currentBodyPref = "currentBodyPref",
              currentWeightPref = "currentWeightPref";
  std::vector<std::string> tyrePrefs{"tyre1", "tyre2", "tyre3", "tyre4", "tyre5", "tyre6"};
  std::vector<std::string> bodyPrefs{"body1", "body2", "body3", "body4", "body5"};
  std::vector<std::string> weightPrefs{"weight1", "weight2", "weight3", "weight4", "weight5", "weight6"};
};

// Refreshes one static copy on each call and returns its address. The pointer is never null, but a
// later call overwrites the strings behind it, so copy a name that must outlast the next call.
const KeyNames* Keys() {
  static KeyNames k;
  if (const PrefsManager* p = PrefsManager::Instance()) {
    k.currentTyrePref = p->currentTyrePref;
    k.currentBodyPref = p->currentBodyPref;
    k.currentWeightPref = p->currentWeightPref;
    k.tyrePrefs = p->tyrePrefs;
    k.bodyPrefs = p->bodyPrefs;
    k.weightPrefs = p->weightPrefs;
  } else {
    // Drops names copied from an earlier PrefsManager once there is none.
    k = KeyNames{};
  }
  return &k;
}

// Returns null for a null item or when it has too few children, so callers can address marker
// children that an item lacks. The index must not be negative.
engine::GameObject* ChildOf(engine::GameObject* item, int i) {
  engine::Transform* t = item ? item->transform() : nullptr;
  return t && i < t->childCount() ? t->GetChild(i)->gameObject() : nullptr;
}

void SetChildActive(engine::GameObject* item, int i, bool on) {
  if (engine::GameObject* c = ChildOf(item, i)) c->SetActive(on);
}

// The position in this list is the item's design number, so the order of the children under the
// parent matters.
std::vector<engine::GameObject*> Items(engine::GameObject* parent) {
  std::vector<engine::GameObject*> out;
  if (!parent) return out;
  engine::Transform* t = parent->transform();
  for (int i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i)->gameObject());
  return out;
}

}  // namespace

void InventoryUIManager::OnEnable() {
  AssignFuncToBtn();
  SetTyresLock();
  SetBodyLock();
  SetWeightLock();
  // The hub may not exist yet at this point, so recording its tyre is left to a coroutine.
  StartCoroutine(PrevTyreIndexStarter());
}

void InventoryUIManager::AssignFuncToBtn() {
  // The listeners hold a Ref and check it on each click, instead of keeping a bare this.
  engine::Ref<InventoryUIManager> self(this);
  for (size_t i = 0; i < category.size(); ++i) {
    const std::string name = i < categoryNames.size() ? categoryNames[i] : std::string();
    std::vector<engine::GameObject*> items = Items(category[i].categoryParent.Get());
    for (size_t j = 0; j < items.size(); ++j) {
      engine::Button* b = items[j]->GetComponent<engine::Button>();
      if (!b) continue;
      // The index handed to the listeners counts from 1; HowToWin and ButtonPressedFunc subtract 1
      // to get the design number.
      const Params p{int(j) + 1, name};
      b->onClick.AddListener([self, p] {
        if (InventoryUIManager* inv = self.Get()) inv->ButtonPressedFunc(p);
      });
      // The item's own button is off while it is locked; its cover takes the tap instead.
      if (engine::GameObject* cover = ChildOf(items[j], kLock))
        if (engine::Button* lb = cover->GetComponent<engine::Button>())
          lb->onClick.AddListener([self, p] {
            if (InventoryUIManager* inv = self.Get()) inv->LockedItemPressed(p);
          });
    }
  }
}

std::string InventoryUIManager::HowToWin(const Params& p) {
  // Gift chests offer body skins only: the gift level whose meter reaches 100 gives BodySpriteNum[its place / 5].
  if (p._cType.find("body") != std::string::npos)
    if (const LevelManager2* gifts = engine::FindObjectOfType<LevelManager2>(true)) {
      // For the third item, _indexNo is 3 and the skin looked for is 2.
      const int skin = p._indexNo - 1;
      for (size_t a = 0; a < gifts->LevelNumbers.size() && a < gifts->EndingVal.size(); ++a) {
        if (gifts->EndingVal[a] != LevelManager2::kGiftComplete) continue;
        // Five consecutive gift levels share one skin: place 7 in LevelNumbers gives 7 / 5 = 1, so
        // BodySpriteNum[1] is compared. The first matching level in the list is the one named.
        const size_t b = a / 5;
        if (b < gifts->BodySpriteNum.size() && gifts->BodySpriteNum[b] == skin)
          return "Win it in the gift chest of level " + std::to_string(gifts->LevelNumbers[a]);
      }
    }
  return "No gift chest offers it yet";
}

void InventoryUIManager::LockedItemPressed(Params p) {
  if (engine::Text* label = lockHintLabel.Get()) label->SetText(HowToWin(p));
  if (engine::GameObject* hint = lockHint.Get()) hint->SetActive(true);
  // A new tap restarts the countdown. With a setting of 3 s, taps at 0 s and 2 s hide the hint at
  // 5 s, not at 3 s.
  CancelInvoke("HideLockHint");
  Invoke("HideLockHint", lockHintSeconds);
}

void InventoryUIManager::HideLockHint() {
  if (engine::GameObject* hint = lockHint.Get()) hint->SetActive(false);
}

// Flips the panel's state, and refreshes locks and markers on opening because prefs and the car's
// parts may have changed while it was closed.
void InventoryUIManager::SwitchPanel() {
  engine::GameObject* panel = inventoryObject.Get();
  if (!panel) return;
  panel->SetActive(!panel->activeInHierarchy());
  // Asked again after the switch, since a panel under an inactive parent stays hidden even when
  // set active.
  if (panel->activeInHierarchy()) {
    SetTyresLock();
    SetBodyLock();
    SetWeightLock();
    ShowMarkers();
  }
}

void InventoryUIManager::OpenInventory() {
  SwitchPanel();
  // SwitchPanel may just have closed the panel; the event is scheduled only if it ended up open.
  if (engine::GameObject* panel = inventoryObject.Get(); panel && panel->activeInHierarchy())
    Invoke("Shop_EnteredEventCaller", 4.0f);
}

void InventoryUIManager::ToggleInventory() {
  // While the wrong tyre is selected the panel keeps its state and the alert is shown instead.
  if (WrongTyreSelected) {
    if (engine::GameObject* alert = tyreAlert.Get()) alert->SetActive(true);
  } else {
    SwitchPanel();
  }
  Invoke("Shop_ExitEventCaller", 4.0f);
}

void InventoryUIManager::Shop_EnteredEventCaller() { RemoteConfigManager::SendNamedEvent("Shop_Entered"); }
void InventoryUIManager::Shop_ExitEventCaller() { RemoteConfigManager::SendNamedEvent("Shop_Exit"); }

// Picks the branch by a substring of the category name, tested in the order tyre, body, weight.
// Whichever branch runs, the HUD is refreshed at the end, after the parts have changed.
void InventoryUIManager::ButtonPressedFunc(Params p) {
  const int k = p._indexNo - 1;
  CarManager* hub = CarManager::Instance();
  if (p._cType.find("tyre") != std::string::npos) {
    // The hub's type is set here because TyreSetterFunc changes the tyres, the stored choice and
    // the markers, but not this field.
    if (hub) hub->TyreType = static_cast<tyretype>(k);
    TyreSetterFunc(k);
  } else if (p._cType.find("body") != std::string::npos) {
    // The hub's list holds the bodies active when it was last filled; platforms added since must change too.
    if (hub) hub->PlatformMeshParentSetter();
    if (hub)
      for (const auto& m : hub->PlatformMeshParents)
        if (PlatformMesh* mesh = m.Get()) mesh->PlatformSetter(k);
    if (hub)
      if (MainPart* body = hub->_MainPart.Get()) body->DesignSetter(k);
    // The choice is stored even without a hub, so it does not depend on a car being present.
    PlayerPrefs::SetInt(Keys()->currentBodyPref, k);
    if (category.size() > 1) SelectedSpriteActive(category[1].categoryParent.Get(), k);
  } else if (p._cType.find("weight") != std::string::npos) {
    if (hub) {
      hub->WeightType = static_cast<CarManager::weighttype>(k);
      // Weights that are not active in the scene are skipped and keep their mesh.
      for (const auto& w : hub->Weights)
        if (Weight* weight = w.Get(); weight && weight->gameObject()->activeInHierarchy())
          if (auto* mesh = weight->GetComponentInChildren<WeightMeshParent>(true)) mesh->WeightSetter(k);
    }
    PlayerPrefs::SetInt(Keys()->currentWeightPref, k);
    if (category.size() > 2) SelectedSpriteActive(category[2].categoryParent.Get(), k);
  }
  if (UIManager* hud = UIManager::Instance()) hud->ThingsSetter();
}

// Shared by a tap on a tyre item and by the alert's return to the previous tyre. The index counts
// from 0.
void InventoryUIManager::TyreSetterFunc(int indexNo) {
  if (CarManager* hub = CarManager::Instance()) {
    // The loop walks a copy, so it stays valid even if a TyreSetter call changes the hub's list.
    const std::vector<engine::Ref<Tyre>> tyres = hub->ActiveTyres;
    for (const auto& t : tyres)
      if (Tyre* tyre = t.Get()) tyre->TyreSetter(indexNo);
  }
  PlayerPrefs::SetInt(Keys()->currentTyrePref, indexNo);
  if (!category.empty()) {
    SelectedSpriteActive(category[0].categoryParent.Get(), indexNo);
    // A fresh pick replaces the stored choice, so the marker of the earlier one is cleared.
    DesiredSpriteActive(category[0].categoryParent.Get());
  }
}

// Clears the marker on all items before setting one, so at most one is marked. An index out of
// range, such as the -1 ShowMarkers passes without a hub, leaves none marked.
void InventoryUIManager::SelectedSpriteActive(engine::GameObject* parentObject, int indexNo) {
  std::vector<engine::GameObject*> items = Items(parentObject);
  for (engine::GameObject* item : items) SetChildActive(item, kSelected, false);
  if (indexNo >= 0 && indexNo < int(items.size())) SetChildActive(items[size_t(indexNo)], kSelected, true);
}

// Hides the chosen-before marker on all items; ShowMarkers is what turns it on.
void InventoryUIManager::DesiredSpriteActive(engine::GameObject* parentObject) {
  for (engine::GameObject* item : Items(parentObject)) SetChildActive(item, kChosenBefore, false);
}

// Pairs items with keys by position and stops at the shorter list: with 6 keys and 8 items, the
// last two keep their present lock state.
void InventoryUIManager::SetLock(size_t categoryIndex, const std::vector<std::string>& keys) {
  if (categoryIndex >= category.size()) return;
  std::vector<engine::GameObject*> items = Items(category[categoryIndex].categoryParent.Get());
  for (size_t i = 0; i < items.size() && i < keys.size(); ++i) {
    // A stored 1 means locked; another value opens the item.
    const bool locked = PlayerPrefs::GetInt(keys[i]) == 1;
    SetChildActive(items[i], kLock, locked);
    // Keeps the item's own button and its cover opposite, so a tap reaches the pick or the hint,
    // not both.
    if (engine::Button* b = items[i]->GetComponent<engine::Button>()) b->SetEnabled(!locked);
  }
}

void InventoryUIManager::SetTyresLock() { SetLock(0, Keys()->tyrePrefs); }
void InventoryUIManager::SetBodyLock() { SetLock(1, Keys()->bodyPrefs); }
void InventoryUIManager::SetWeightLock() { SetLock(2, Keys()->weightPrefs); }

void InventoryUIManager::ShowMarkers() {
  // Selected: the design on the car now. Chosen before: the stored choice of an earlier visit (the tyre's marker
  // goes once a tyre is picked here).
  CarManager* hub = CarManager::Instance();
  // Listed in category order, as are the keys below, so that one index c serves all three.
  const int now[3] = {hub ? int(hub->TyreType) : -1, hub ? int(hub->PlatformType) : -1,
                      hub ? int(hub->WeightType) : -1};
  const std::string keys[3] = {Keys()->currentTyrePref, Keys()->currentBodyPref, Keys()->currentWeightPref};
  for (size_t c = 0; c < category.size() && c < 3; ++c) {
    engine::GameObject* parent = category[c].categoryParent.Get();
    SelectedSpriteActive(parent, now[c]);
    // 0 is a valid design, so a missing key must become -1, which matches no item, instead of
    // marking the first one.
    const int before = PlayerPrefs::HasKey(keys[c]) ? PlayerPrefs::GetInt(keys[c]) : -1;
    std::vector<engine::GameObject*> items = Items(parent);
    for (size_t i = 0; i < items.size(); ++i) SetChildActive(items[i], kChosenBefore, int(i) == before);
  }
}

// Records the car's tyre as the one to return to. While the wrong tyre is selected nothing is
// recorded, so the earlier value survives for AlertNextBtn.
void InventoryUIManager::PrevTyreIndexer() {
  if (WrongTyreSelected) return;
  if (CarManager* hub = CarManager::Instance()) hub->PrevTyreIndex = int(hub->TyreType);
}

engine::Routine InventoryUIManager::PrevTyreIndexStarter() {
  // The wait can outlast this component, so the coroutine checks a Ref afterwards instead of using
  // this.
  engine::Ref<InventoryUIManager> self(this);
  co_await engine::WaitUntil([] { return CarManager::Instance() != nullptr; });
  if (InventoryUIManager* inv = self.Get()) inv->PrevTyreIndexer();
}

// Puts the recorded tyre back, then closes the alert. Without the wrong-tyre flag it does nothing.
void InventoryUIManager::AlertNextBtn() {
  if (!WrongTyreSelected) return;
  TyreSetterInvoke();
  // The alert's one button answers it.
  if (engine::GameObject* alert = tyreAlert.Get()) alert->SetActive(false);
}

void InventoryUIManager::TyreSetterInvoke() {
  // Goes through TyreSetterFunc, so the stored choice and the selected marker return to the
  // previous tyre together with the meshes.
  if (CarManager* hub = CarManager::Instance()) TyreSetterFunc(hub->PrevTyreIndex);
}
