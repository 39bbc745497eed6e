// A tree that is not shown (its canvas switched off, or its canvas object inactive) is not laid out; whatever
// changed in it while hidden is in place the moment it is shown again: for a tap aimed at once, and for code that
// reads its rectangles.
#include "UiTest.h"

namespace uitest {
namespace {

using engine::Vec2;

struct HideCase {
  const char* name;
  void (*show)(engine::GameObject* panel, bool on);
};

const HideCase kHides[] = {
    {"CanvasOff", [](engine::GameObject* panel, bool on) { panel->GetComponent<engine::Canvas>()->SetEnabled(on); }},
    {"ObjectOff", [](engine::GameObject* panel, bool on) { panel->SetActive(on); }},
};

class HiddenRowBase : public UiTest {
 protected:
  /// A panel with its own canvas over the screen, holding a 900-wide row of buttons A and B that share its width.
  void Build() {
    canvas = MakeCanvas("Canvas");
    panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    panel->AddComponent<engine::Canvas>();
    row = MakeRect("Row", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 200});
    group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->childControlWidth = true;
    MakeButton("A", row, {});
    MakeButton("B", row, {});
    game.Frames(2);
  }
  /// Hides the panel, changes the row, lets frames pass and shows it again (unless told); no frame runs after that.
  void ChangeWhileHidden(bool showAgain = true) {
    show(panel, false);
    game.Frames(2);
    // A third button first in the row (the others move right and narrow) and room on the left.
    MakeButton("C", row, {})->transform()->SetAsFirstSibling();
    group->padding.left = 90;
    game.Frames(2);
    if (showAgain) show(panel, true);
  }
  /// The row starts at 540 - 450; 90 of padding, then three cells of 270.
  void ExpectFreshRow() {
    const float left = 540 - 450 + 90;
    const char* order[] = {"C", "A", "B"};
    for (int i = 0; i < 3; ++i) {
      auto [mn, mx] = Corners(engine::GameObject::Find(order[i]));
      EXPECT_NEAR(mn.x, left + 270 * i, 1e-2) << order[i];
      EXPECT_NEAR(mx.x, left + 270 * (i + 1), 1e-2) << order[i];
      EXPECT_NEAR(mn.y, 960 - 100, 1e-2) << order[i];
    }
  }

  engine::GameObject* canvas = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* row = nullptr;
  engine::HorizontalLayoutGroup* group = nullptr;
  void (*show)(engine::GameObject* panel, bool on) = kHides[0].show;
};

class HiddenRow : public HiddenRowBase, public ::testing::WithParamInterface<HideCase> {
 protected:
  void SetUp() override {
    HiddenRowBase::SetUp();
    show = GetParam().show;
  }
};

TEST_P(HiddenRow, ATapAimedTheMomentItIsShownLandsOnTheButtonAimedAt) {
  Build();
  ChangeWhileHidden();
  engine::testing::Pointer finger(game.engine());
  for (const char* name : {"A", "B", "C"}) {
    std::string why;
    ASSERT_TRUE(finger.Tap(engine::GameObject::Find(name), &why)) << why;
  }
  EXPECT_EQ(Events(), (std::vector<std::string>{"A:click", "B:click", "C:click"}));
}

TEST_P(HiddenRow, ItsRectanglesReadTheMomentItIsShownAreThoseOfAFreshRow) {
  Build();
  ChangeWhileHidden();
  ExpectFreshRow();
  // And as the next frame lays it out.
  game.Frames(1);
  ExpectFreshRow();
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenRow, ::testing::ValuesIn(kHides),
                         [](const auto& info) { return std::string(info.param.name); });

// Code may read the rectangles of a tree whose canvas is off (an object inactive reads its last placement).
TEST_F(HiddenRowBase, ItsRectanglesReadWhileItsCanvasIsOffAreThoseOfAFreshRow) {
  Build();
  ChangeWhileHidden(false);
  ExpectFreshRow();
}

// A canvas sorted on its own is drawn, and takes taps, even under a switched-off one.
TEST_F(HiddenRowBase, ACanvasSortedOnItsOwnUnderASwitchedOffOneIsLaidOutAndTapped) {
  Build();
  panel->GetComponent<engine::Canvas>()->SetEnabled(false);
  auto* own = row->AddComponent<engine::Canvas>();
  own->overrideSorting = true;
  game.Frames(1);
  MakeButton("C", row, {})->transform()->SetAsFirstSibling();
  group->padding.left = 90;
  game.Frames(1);
  engine::testing::Pointer finger(game.engine());
  finger.Tap({540 - 450 + 90 + 270 + 135, 960});
  EXPECT_EQ(Events(), std::vector<std::string>{"A:click"});
  ExpectFreshRow();
}

}  // namespace
}  // namespace uitest
