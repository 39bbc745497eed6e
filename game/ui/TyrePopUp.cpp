/*
 * Keeps the per-size tyre buttons in step with the car's tyre list: which ones show, and how many
 * tyres each still offers. One index i links the buttons, limits, counters, labels and the car's
 * TyreTypes2. Awake runs Setter at once and StarterCaller 0.1 s later; Starter takes the limits
 * from the car, then applies the stored counts. A press runs from TyreAdder through the HUD's
 * TyreSetter to TyreAdded and LimitChecker. TyreRemoved takes a tyre off the count again, and
 * CheckPointHandler raises a quota and reruns Starter.
 */
#include "game/ui/TyrePopUp.h"

#include <cstdlib>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/parts/Tyre.h"
#include "game/flow/PrefsManager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/TyreButtonHandler.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

namespace {

// Gives null past the end, so the per-button vectors may differ in length. A negative int cast to
// size_t becomes a huge index and gives null too.
template <class V>
auto* At(V& v, size_t i) {
  return i < v.size() ? &v[i] : nullptr;
}

void SetLabel(const std::vector<engine::Ref<engine::Text>>& labels, size_t i, int value) {
  if (i < labels.size() && labels[i]) labels[i]->SetText(std::to_string(value));
}

// The number a label shows; 0 when it shows none.
int Shown(const std::vector<engine::Ref<engine::Text>>& labels, size_t i) {
  if (i >= labels.size() || !labels[i]) return 0;
  return int(std::strtol(labels[i]->text.c_str(), nullptr, 10));
}

}  // namespace

void TyrePopUp::Awake() {
  Setter();
  Invoke("StarterCaller", 0.1f);
}

void TyrePopUp::Setter() {
  if (TyreCounter.size() < DesignObjs.size()) TyreCounter.resize(DesignObjs.size());
  for (size_t i = 0; i < DesignObjs.size(); ++i) {
    engine::GameObject* o = DesignObjs[i].Get();
    // A missing button still gets a null entry, so image i and button i belong to object i. These
    // calls append, so a second run would add a second set.
    DesignImgs.push_back(o ? o->GetComponent<engine::Image>() : nullptr);
    DesignBtns.push_back(o ? o->GetComponent<engine::Button>() : nullptr);
    TyreCounter[i] = 0;
  }
}

void TyrePopUp::StarterCaller() {
  // A fresh attempt arms the pop-up with the game's own first press; a retry has none, and the player's first
  // press must add a tyre there too.
  if (PrefsManager::RetryCounter != 0) OnetimeClick = true;
  // CheckPointHandler sets StarterPref to 1; from then on the limits are not built here.
  if (PlayerPrefs::GetInt("StarterPref") != 1) Starter();
  // Runs after Starter because it refills both enum lists with one entry per tyre style, including
  // those with a counter of 0, which Starter leaves out.
  TyreEnumSetters();
}

void TyrePopUp::ShowDesign(int i, const tyreTypes2& e) {
  UIManager* ui = UIManager::Instance();
  if (auto* img = At(DesignImgs, size_t(i)); img && *img && ui) {
    // The HUD's icons come one per tyre kind (the part button shows the exact kind); the pop-up wants the
    // design's picture, which is its medium tyre.
    const size_t d = size_t(MakeTyreType(e.TyreEnumDesign, tyreEnumSize::medium));
    if (d < ui->TyreImages.size() && ui->TyreImages[d]) (*img)->sprite = ui->TyreImages[d]->sprite;
  }
  if (auto* obj = At(DesignObjs, size_t(i)); obj && *obj) {
    // Sizes is indexed by the tyre size and not by the button, so the order of the buttons does
    // not affect the scale.
    if (auto* s = At(Sizes, size_t(e.TyreEnumSize)))
      // z stays 1: a flat zero would make the button's placement singular, and touches are mapped through its
      // inverse.
      (*obj)->transform()->SetLocalScale(engine::Vec3(s->x, s->y, 1));
  }
}

void TyrePopUp::Starter() {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  TyreEnumDesigns.clear();
  TyreEnumSizes.clear();
  // Runs after the stored counts are applied below and turns the labels into what is left: limit 5
  // with 2 added shows 3.
  Invoke("DotChecker", 0.1f);
  HowMany = int32_t(car->TyreTypes2.size());
  for (int32_t i = 0; i < HowMany; ++i) {
    tyreTypes2& e = car->TyreTypes2[size_t(i)];
    int32_t c = e.counter;
    // A style without tyres gets no button, but i still advances, so button and list indexes stay
    // equal.
    if (c == 0) continue;
    if (auto* obj = At(DesignObjs, size_t(i)); obj && *obj) {
      if (engine::Transform* parent = (*obj)->transform()->parent()) parent->gameObject()->SetActive(true);
      (*obj)->SetActive(true);
    }
    // e refers into the car's list, so the design is written there, where IndexCalculator reads it
    // afterwards.
    e.TyreEnumDesign = car->TyreDesign;
    ShowDesign(i, e);
    // Entries skipped before i get a limit of 0 from the resize.
    if (TyreLimits.size() <= size_t(i)) TyreLimits.resize(size_t(i) + 1);
    TyreLimits[size_t(i)] = c;
    SetLabel(DotsText, size_t(i), c);
    TyreEnumDesigns.push_back(e.TyreEnumDesign);
    TyreEnumSizes.push_back(e.TyreEnumSize);
  }
  IndexCalculator();
  TyreLimitSetterStarter();
  // A checkpoint may add a size while the pop-up is open: its frame takes the new button in.
  if (auto* frame = GetComponent<TyreButtonHandler>()) frame->ButtonsChanged();
}

void TyrePopUp::TyreEnumSetters() {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  TyreEnumDesigns.clear();
  TyreEnumSizes.clear();
  HowMany = int32_t(car->TyreTypes2.size());
  for (int32_t i = 0; i < HowMany; ++i) {
    tyreTypes2& e = car->TyreTypes2[size_t(i)];
    if (e.counter == 0) continue;
    e.TyreEnumDesign = car->TyreDesign;
    ShowDesign(i, e);
  }
  for (const tyreTypes2& e : car->TyreTypes2) {
    TyreEnumDesigns.push_back(e.TyreEnumDesign);
    TyreEnumSizes.push_back(e.TyreEnumSize);
  }
}

// Adds an entry for each style, even one with a counter of 0, so a button's index can be used
// directly. HowMany must be set first.
void TyrePopUp::IndexCalculator() {
  TyreTypesIndexes.clear();
  CarManager* car = CarManager::Instance();
  if (!car) return;
  for (int32_t i = 0; i < HowMany && size_t(i) < car->TyreTypes2.size(); ++i) {
    const tyreTypes2& e = car->TyreTypes2[size_t(i)];
    TyreTypesIndexes.push_back(int32_t(MakeTyreType(e.TyreEnumDesign, e.TyreEnumSize)));
  }
}

void TyrePopUp::TyreLimitSetterStarter() {
  for (size_t i = 0; i < DesignObjs.size(); ++i) {
    if (!DesignObjs[i]) continue;
    // The key is the object's name plus "count", the same one TyreAdder and TyreRemoved update. A
    // button without a stored key keeps the counter it has.
    std::string key = DesignObjs[i]->name() + "count";
    if (!PlayerPrefs::HasKey(key)) continue;
    int v = PlayerPrefs::GetInt(key);
    if (auto* c = At(TyreCounter, i)) *c = v;
    // This shows the used count; when Starter is the caller, DotChecker soon replaces it with the
    // remainder.
    SetLabel(DotsText, i, v);
    LimitChecker(int(i));
  }
}

void TyrePopUp::DotChecker() {
  for (size_t i = 0; i < DesignObjs.size(); ++i) {
    const int32_t* limit = At(TyreLimits, i);
    const int32_t* count = At(TyreCounter, i);
    if (limit && count) SetLabel(DotsText, i, *limit - *count);
  }
}

void TyrePopUp::LimitChecker(int index) {
  if (index < 0) return;
  engine::GameObject* btn = nullptr;
  if (auto* obj = At(DesignObjs, size_t(index))) btn = obj->Get();
  if (!btn) return;
  engine::Transform* parent = btn->transform()->parent();
  const int32_t* count = At(TyreCounter, size_t(index));
  const int32_t* limit = At(TyreLimits, size_t(index));
  // With a limit of 3, a count of 2 shows the button and a count of 3 hides it. A missing count or
  // limit hides it as well.
  if (count && limit && *count < *limit) {
    CarManager* car = CarManager::Instance();
    // Leaves the second button as it is and skips the frame update too.
    if (index == 1 && car && car->MediumTyreNotToShowButton2) return;
    if (parent) parent->gameObject()->SetActive(true);
    btn->SetActive(true);
  } else {
    if (parent) parent->gameObject()->SetActive(false);
    btn->SetActive(false);
  }
  // The number of visible buttons may have changed, so the frame is laid out again or closed.
  if (auto* frame = GetComponent<TyreButtonHandler>()) frame->ButtonsChanged();
}

int TyrePopUp::IndexOf(const engine::Button* b) const {
  // Null is rejected first, since an empty entry in DesignBtns would compare equal to it.
  if (!b) return -1;
  for (size_t i = 0; i < DesignBtns.size(); ++i)
    if (DesignBtns[i].Get() == b) return int(i);
  return -1;
}

void TyrePopUp::TyreAdder(engine::Button* CallerBtn) {
  if (!OnetimeClick) {
    OnetimeClick = true;
    return;
  }
  int i = IndexOf(CallerBtn);
  if (i < 0) return;
  // The automatic build presses these buttons while the pop-up (or the whole build strip) is hidden: the car
  // hub, up for the whole level, runs the routine that records the press.
  engine::Behaviour* runner = this;
  if (!gameObject()->activeInHierarchy()) {
    if (CarManager* hub = CarManager::Instance(); hub && hub->gameObject()->activeInHierarchy())
      runner = hub;
    else if (UIManager* hud = UIManager::Instance(); hud && hud->gameObject()->activeInHierarchy())
      runner = hud;
  }
  runner->StartCoroutine(TyreAddButtonsAdder(CallerBtn));
  // The stored count rises with the press itself, while TyreCounter waits for TyreAdded below.
  std::string key = CallerBtn->gameObject()->name() + "count";
  PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) + 1);

  UIManager* ui = UIManager::Instance();
  CarManager* car = CarManager::Instance();
  if (!ui || !car || size_t(i) >= car->TyreTypes2.size() || size_t(i) >= TyreTypesIndexes.size()) return;
  const tyreTypes2 e = car->TyreTypes2[size_t(i)];
  ui->TyreSetter(TyreTypesIndexes[size_t(i)], e.TyreEnumSize, e.TyreEnumDesign);
  // The flag is cleared as soon as it is read, so one raise accounts for one tyre.
  if (ui->TyreAdderBool2) {
    ui->TyreAdderBool2 = false;
    TyreAdded(i);
  }
  if (Tutorial* tutorial = Tutorial::Instance()) tutorial->Swiper();
}

void TyrePopUp::TyreAdderNamed(std::string callerName) {
  engine::Button* caller = nullptr;
  for (size_t i = 0; i < DesignObjs.size() && !caller; ++i)
    if (DesignObjs[i] && DesignObjs[i]->name() == callerName && i < DesignBtns.size()) caller = DesignBtns[i].Get();
  // An unknown name passes null, which adds no tyre but still arms a pop-up that was not armed,
  // because TyreAdder tests OnetimeClick first.
  TyreAdder(caller);
}

engine::Routine TyrePopUp::TyreAddButtonsAdder(engine::Ref<engine::Button> CallerBtn) {
  co_await engine::WaitForSeconds(0.15f);
  if (UIManager* ui = UIManager::Instance()) ui->TyreAddButtons.push_back(CallerBtn);
}

void TyrePopUp::TyreAdded(int index) {
  if (auto* c = At(TyreCounter, size_t(index))) *c += 1;
  // Counts down from the number the label shows now: "3" becomes "2". An empty label reads as 0.
  SetLabel(DotsText, size_t(index), Shown(DotsText, size_t(index)) - 1);
  LimitChecker(index);
}

void TyrePopUp::TyreRemoved(tyreEnumSize TES, tyreEnumDesign /*TED*/) {
  int b = -1;
  // The first entry of this size gives the button whose stored count drops.
  for (size_t i = 0; i < TyreEnumSizes.size() && b < 0; ++i)
    if (TyreEnumSizes[i] == TES) b = int(i);
  if (b < 0) return;
  if (auto* obj = At(DesignObjs, size_t(b)); obj && *obj) {
    std::string key = (*obj)->name() + "count";
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key) - 1);
  }
  CarManager* car = CarManager::Instance();
  if (!car) return;
  for (int32_t i = 0; i < HowMany && size_t(i) < car->TyreTypes2.size(); ++i) {
    if (car->TyreTypes2[size_t(i)].TyreEnumSize != TES) continue;
    int32_t* count = At(TyreCounter, size_t(i));
    const int32_t* limit = At(TyreLimits, size_t(i));
    if (!count) continue;
    *count -= 1;
    // With limit 3 and count 3, a removal leaves count 2, the label shows 1 and LimitChecker
    // brings the button back.
    if (limit) SetLabel(DotsText, size_t(i), *limit - *count);
    LimitChecker(int(i));
  }
}

void TyrePopUp::CheckPointHandler(tyreTypes2 TT) {
  CarManager* car = CarManager::Instance();
  if (!car) return;
  bool merged = false;
  for (tyreTypes2& e : car->TyreTypes2)
    if (e.TyreEnumSize == TT.TyreEnumSize) {
      // Styles are merged by size alone: a counter of 2 and a checkpoint's 1 give 3, and the
      // design in TT is dropped.
      e.counter += TT.counter;
      merged = true;
      break;
    }
  if (!merged) car->TyreTypes2.push_back(TT);
  // Makes StarterCaller skip its own Starter until PrefsDeleter removes the key.
  PlayerPrefs::SetInt("StarterPref", 1);
  Starter();
}

void TyrePopUp::Converter(int index, Tyre* T) {
  // The range check comes before the cast; an index outside the known kinds leaves the tyre
  // unchanged.
  if (!T || index < 0 || index > int(tyretype::largeDesign4)) return;
  tyretype kind = static_cast<tyretype>(index);
  T->TyreEnumDesign = DesignOf(kind);
  T->TyreEnumSize = SizeOf(kind);
}

void TyrePopUp::PrefsDeleter() {
  if (PlayerPrefs::HasKey("StarterPref")) PlayerPrefs::DeleteKey("StarterPref");
  for (const auto& o : DesignObjs) {
    if (!o) continue;
    std::string key = o->name() + "count";
    if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
  }
}

// Invoke takes StarterCaller and DotChecker as strings, so those strings must match the names
// registered here.
GAPCAR_REFLECT(TyrePopUp, engine::Behaviour) {
  t.Field("TyreLimits", &TyrePopUp::TyreLimits);
  t.Field("TyreCounter", &TyrePopUp::TyreCounter);
  t.Field("DotsText", &TyrePopUp::DotsText);
  t.Field("Sizes", &TyrePopUp::Sizes);
  t.Field("DesignObjs", &TyrePopUp::DesignObjs);
  t.Field("DesignImgs", &TyrePopUp::DesignImgs);
  t.Field("DesignBtns", &TyrePopUp::DesignBtns);
  t.Field("TyreTypesIndexes", &TyrePopUp::TyreTypesIndexes);
  t.Field("HowMany", &TyrePopUp::HowMany);
  t.Field("TyreEnumDesigns", &TyrePopUp::TyreEnumDesigns);
  t.Field("TyreEnumSizes", &TyrePopUp::TyreEnumSizes);
  t.Field("OnetimeClick", &TyrePopUp::OnetimeClick);
  t.Method("TyreAdder", &TyrePopUp::TyreAdderNamed);
  t.Method("LimitChecker", &TyrePopUp::LimitChecker);
  t.Method("PrefsDeleter", &TyrePopUp::PrefsDeleter);
  t.Method("TyreAdded", &TyrePopUp::TyreAdded);
  t.Method("TyreLimitSetterStarter", &TyrePopUp::TyreLimitSetterStarter);
  t.Method("IndexCalculator", &TyrePopUp::IndexCalculator);
  t.Method("Starter", &TyrePopUp::Starter);
  t.Method("TyreEnumSetters", &TyrePopUp::TyreEnumSetters);
  t.Method("Setter", &TyrePopUp::Setter);
  t.Method("StarterCaller", &TyrePopUp::StarterCaller);
  t.Method("DotChecker", &TyrePopUp::DotChecker);
}
