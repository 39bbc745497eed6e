// Every skin the inventory offers is backed by content: pressing an item (all skins unlocked) dresses every part of
// its kind on the car in exactly that design, and the HUD's part button shows the item's own icon.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "engine/core/Prefab.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestGame.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Image.h"
#include "game/core/CarManager.h"
#include "game/flow/PrefsManager.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/Tyre.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightHighlight.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;

namespace {

using Designs = std::vector<engine::Ref<engine::GameObject>>;
using Icons = std::vector<engine::Ref<engine::Image>>;

struct Category {
  const char* name;  // the item group under the inventory's card
  int items;
  const char* partButton;  // the HUD button that adds a part of this kind
};

class Skins : public ::testing::TestWithParam<Category> {
 protected:
  void SetUp() override {
    flowtest::ResetProcessFlags();
    ASSERT_TRUE(game.LoadScene("Gameplay"));
    game.Frames(1);
    engine::FindObjectOfType<LevelSelection>()->LevelStartButton();
    game.Seconds(4.5);
    ASSERT_NE(CarManager::Instance(), nullptr);
    const PrefsManager* keys = PrefsManager::Instance();
    ASSERT_NE(keys, nullptr);
    for (const auto* list : {&keys->tyrePrefs, &keys->bodyPrefs, &keys->weightPrefs})
      for (const std::string& k : *list) PlayerPrefs::SetInt(k, 2);
  }

  void Tap(const std::string& path, double settle = 0.3) {
    engine::GameObject* go = game.Find(path);
    ASSERT_NE(go, nullptr) << path;
    std::string why;
    ASSERT_TRUE(finger.Tap(go, &why)) << path << ": " << why;
    game.Seconds(settle);
  }
  /// Two parts of the category's kind on the car, so "every part" means more than one.
  void AddParts(const Category& c) {
    for (int i = 0; i < 2; ++i) {
      if (std::string(c.partButton) == "TyreButton") {
        if (!game.Find("TyrePopupBG")->activeInHierarchy()) Tap("TyreButton", 0.4);
        Tap("TyreBtn1", 0.6);
      } else {
        Tap(c.partButton, 0.6);
      }
    }
  }
  std::string Item(const Category& c, int n) const {
    return "Inventory/Panel/Card/" + std::string(c.name) + "/Items/Item" + std::to_string(n);
  }

  /// The design lists of every part of the category on the car, each with the design it must show.
  std::vector<const Designs*> PartDesigns(const Category& c) const {
    CarManager& hub = *CarManager::Instance();
    std::vector<const Designs*> out;
    const std::string n = c.name;
    if (n == "Tyres") {
      for (const auto& t : hub.ActiveTyres) out.push_back(&t->TyreMeshes);
    } else if (n == "Bodies") {
      // The main body and every added platform, whether or not the hub listed it at level start.
      for (PlatformMesh* m : engine::FindObjectsOfType<PlatformMesh>()) out.push_back(&m->PlatformMeshes);
    } else {
      for (const auto& w : hub.Weights)
        if (w && w->gameObject()->activeInHierarchy())
          out.push_back(&w->GetComponentInChildren<WeightMeshParent>(true)->WeightMeshes);
    }
    return out;
  }
  const Icons& HudIcons(const Category& c) const {
    UIManager& hud = *UIManager::Instance();
    const std::string n = c.name;
    return n == "Tyres" ? hud.TyreImages : n == "Bodies" ? hud.PlatformImages : hud.WeightImages;
  }

  flowtest::PlainFirstLevel farm;  // a car to build on, not the first level's lesson
  engine::testing::TestGame game{flowtest::WithAssets(farm.dir())};
  engine::testing::Pointer finger{game.engine()};
};

/// What a design looks like: its drawn meshes with their tints.
std::multiset<std::tuple<std::string, float, float, float>> Look(engine::GameObject* design) {
  std::multiset<std::tuple<std::string, float, float, float>> out;
  for (auto* r : design->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (const engine::MeshData* m = r->drawMesh()) out.insert({m->name, r->color.r, r->color.g, r->color.b});
  return out;
}

TEST_P(Skins, EveryItemShowsExactlyItsDesignOnEveryPartAndItsIconOnTheHud) {
  const Category c = GetParam();
  AddParts(c);
  ASSERT_GE(PartDesigns(c).size(), 2u) << "parts of the kind on the car";
  Tap("InventoryBtn");
  // The default item last, so each press changes the car.
  for (int n = 2; n <= c.items + 1; ++n) {
    const int item = n <= c.items ? n : 1, k = item - 1;
    SCOPED_TRACE(Item(c, item));
    Tap(Item(c, item));
    for (const Designs* designs : PartDesigns(c)) {
      ASSERT_GT(int(designs->size()), k) << "no design " << k << " on a part";
      for (size_t i = 0; i < designs->size(); ++i) {
        engine::GameObject* d = (*designs)[i].Get();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->activeInHierarchy(), int(i) == k) << d->Path();
      }
      EXPECT_FALSE(Look((*designs)[size_t(k)].Get()).empty()) << "design " << k << " draws nothing";
    }
    const Icons& icons = HudIcons(c);
    ASSERT_GT(int(icons.size()), k) << "no HUD icon for design " << k;
    for (size_t i = 0; i < icons.size(); ++i)
      EXPECT_EQ(icons[i]->gameObject()->activeSelf(), int(i) == k) << "HUD icon " << i;  // the button hides at its limit
    const engine::Image* itemIcon = game.Find(Item(c, item) + "/Icon")->GetComponent<engine::Image>();
    ASSERT_TRUE(itemIcon->sprite && icons[size_t(k)]->sprite);
    EXPECT_EQ(icons[size_t(k)]->sprite->name, itemIcon->sprite->name) << "the HUD shows the chosen item's icon";
  }
}

INSTANTIATE_TEST_SUITE_P(Categories, Skins,
                         ::testing::Values(Category{"Tyres", 6, "TyreButton"}, Category{"Bodies", 5, "PlatformButton"},
                                           Category{"Weights", 6, "WeightButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The offered designs of each list differ from one another in what they draw, and their icons differ too.
TEST(SkinContent, EveryOfferedDesignLooksDifferentAndHasItsOwnIcon) {
  engine::testing::TestGame game;
  game.NewScene();
  struct List {
    const char* prefab;
    int offered;
    std::function<const Designs*(engine::GameObject*)> designs;
  };
  const List lists[] = {
      {"Tyre", 6, [](engine::GameObject* g) { return &g->GetComponent<Tyre>()->TyreMeshes; }},
      {"Platform", 5, [](engine::GameObject* g) { return &g->GetComponentInChildren<PlatformMesh>(true)->PlatformMeshes; }},
      {"Weight", 6, [](engine::GameObject* g) { return &g->GetComponentInChildren<WeightMeshParent>(true)->WeightMeshes; }},
      {"WeightSlot", 6, [](engine::GameObject* g) { return &g->GetComponentInChildren<WeightHighlight>(true)->WeightMeshes; }},
  };
  for (const List& l : lists) {
    SCOPED_TRACE(l.prefab);
    std::vector<std::string> problems;
    auto def = game.engine().prefabs().Get(l.prefab, &problems);
    ASSERT_NE(def, nullptr);
    auto roots = engine::InstantiateDef(*def, game.engine().activeScene(), nullptr, problems);
    ASSERT_EQ(roots.size(), 1u);
    engine::GameObject* g = roots[0];
    const Designs* d = l.designs(g);
    ASSERT_GE(int(d->size()), l.offered);
    std::set<decltype(Look(nullptr))> looks;
    for (int i = 0; i < l.offered; ++i) looks.insert(Look((*d)[size_t(i)].Get()));
    EXPECT_EQ(int(looks.size()), l.offered);
  }
  std::vector<std::string> problems;
  auto def = game.engine().prefabs().Get("HUD", &problems);
  ASSERT_NE(def, nullptr);
  auto roots = engine::InstantiateDef(*def, game.engine().activeScene(), nullptr, problems);
  ASSERT_EQ(roots.size(), 1u);
  const UIManager* hud = roots[0]->GetComponent<UIManager>();
  ASSERT_NE(hud, nullptr);
  for (const auto* icons : {&hud->TyreImages, &hud->PlatformImages, &hud->WeightImages}) {
    std::set<std::string> names;
    for (const auto& i : *icons) names.insert(i->sprite ? i->sprite->name : "");
    EXPECT_EQ(names.size(), icons->size());
  }
}

}  // namespace
