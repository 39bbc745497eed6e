// What the player sees of the whole screens, by their rectangles on phones of several sizes: the build HUD with
// its part strip, the completion panel's coin numbers after a won level, the level map around its bars and under
// its cover, and the map's clean-up question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/ui/ConfirmDialog.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/LevelButtonsInfo.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/UIManager.h"
#include "tests/game/flow/FlowGame.h"

using engine::PlayerPrefs;
using engine::Rect;
using engine::Vec2;

namespace {

struct ScreenSize {
  ScreenSize(int w, int h) { engine::Screen::SetResolution(w, h, engine::Screen::kDefaultDpi); }
  ~ScreenSize() { engine::Screen::ResetToDefault(); }
};

struct Phone {
  int w, h;
};
std::string PhoneName(const ::testing::TestParamInfo<Phone>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

/// The element's whole rectangle on the screen, masks left out.
Rect WholeRect(engine::GameObject* go) {
  engine::Vec3 c[4];
  engine::RectTransform::Of(go)->GetWorldCorners(c);
  const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return Rect{x0, y0, x1 - x0, y1 - y0};
}
/// The part of the element the player sees (clipped by its masks); empty when none.
Rect SeenRect(engine::GameObject* go) {
  Rect r{};
  if (!engine::EventSystem::current()->ScreenRect(engine::RectTransform::Of(go), r)) return Rect{};
  return r;
}
bool Inside(const Rect& in, const Rect& out, float slack = 0.5f) {
  return in.x >= out.x - slack && in.y >= out.y - slack && in.xMax() <= out.xMax() + slack &&
         in.yMax() <= out.yMax() + slack;
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.xMax() && b.x < a.xMax() &&
         a.y < b.yMax() && b.y < a.yMax();
}
Rect ScreenRectOfPhone() { return Rect{0, 0, float(engine::Screen::width()), float(engine::Screen::height())}; }
std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}
bool IsOrUnder(engine::GameObject* hit, engine::GameObject* control) {
  for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == control) return true;
  return false;
}

/// A touch at the centre of what the player sees of `control` reaches it, not something drawn over it.
void ExpectTappable(engine::GameObject* control) {
  ASSERT_NE(control, nullptr);
  ASSERT_TRUE(control->activeInHierarchy()) << control->Path();
  const Rect seen = SeenRect(control);
  ASSERT_GT(seen.width * seen.height, 0) << control->Path() << " is not seen";
  engine::GameObject* hit = engine::testing::TopmostUIAt(seen.center());
  EXPECT_TRUE(IsOrUnder(hit, control)) << "a touch on " << control->Path() << " lands on "
                                       << (hit ? hit->Path() : std::string("nothing"));
}

// ---- the build HUD

class BuildHud : public ::testing::TestWithParam<Phone> {};

TEST_P(BuildHud, FitsTheScreenAndEveryControlTakesItsTouches) {
  ScreenSize screen(GetParam().w, GetParam().h);
  flowtest::PlainFirstLevel farm;
  flowtest::FlowGame f(flowtest::WithAssets(farm.dir()));
  PlayerPrefs::SetInt("LevelNum", 0);  // level 1: all four strip buttons, the swap button last
  PlayerPrefs::SetInt("LevelID", 0);
  f.LaunchPlayScene(1.0);
  ASSERT_TRUE(f.game.RunUntil([&] { return f.hud().ScreenTapBool; }, 15)) << "the intro never ended";
  f.game.Seconds(1.0);
  UIManager& hud = f.hud();
  ASSERT_TRUE(hud.SwapButton->gameObject()->activeInHierarchy());
  const Rect phone = ScreenRectOfPhone();
  engine::GameObject* strip = hud._ScrollRect->gameObject();
  EXPECT_TRUE(Inside(WholeRect(strip), phone)) << "strip " << Show(WholeRect(strip));

  std::vector<engine::GameObject*> controls = {
      hud.MapButton->gameObject(),      hud.InventoryBtn->gameObject(),     f.game.Find("RestartButton"),
      hud.ZoomButton->gameObject(),     hud.ZoomSlider->gameObject(),       hud.deleteBtn.Get(),
      hud.goButtonHolder->gameObject(), hud.ButtonsBGArrowRight->gameObject()};
  for (engine::GameObject* c : controls) {
    SCOPED_TRACE(c->Path());
    EXPECT_TRUE(Inside(WholeRect(c), phone)) << Show(WholeRect(c));
    ExpectTappable(c);
  }
  // At the strip's left end the first three buttons show whole and the swap button's edge peeks out beside the
  // arrow; a touch on that edge is the swap button's.
  for (auto* b : {hud.PlatformButton.Get(), hud.TyreButton.Get(), hud.WeightButton.Get()}) {
    SCOPED_TRACE(b->gameObject()->Path());
    EXPECT_TRUE(Inside(WholeRect(b->gameObject()), SeenRect(strip))) << Show(WholeRect(b->gameObject()));
    ExpectTappable(b->gameObject());
  }
  ExpectTappable(hud.SwapButton->gameObject());

  std::string why;
  ASSERT_TRUE(f.finger.Tap(hud.ButtonsBGArrowRight->gameObject(), &why)) << why;
  f.game.Seconds(0.5);
  engine::GameObject* swap = hud.SwapButton->gameObject();
  EXPECT_TRUE(Inside(WholeRect(swap), SeenRect(strip))) << "swap " << Show(WholeRect(swap));
  ExpectTappable(swap);
  EXPECT_TRUE(Inside(WholeRect(hud.ButtonsBGArrowLeft->gameObject()), phone));
  ExpectTappable(hud.ButtonsBGArrowLeft->gameObject());
  const bool triangular = f.hub().isTriangularMesh;
  ASSERT_TRUE(f.finger.Tap(swap, &why)) << why;
  f.game.Seconds(0.5);
  EXPECT_NE(f.hub().isTriangularMesh, triangular) << "the swap button switched the body";
}

INSTANTIATE_TEST_SUITE_P(Phones, BuildHud, ::testing::Values(Phone{540, 960}, Phone{720, 1280}, Phone{1080, 1920}),
                         PhoneName);

// ---- the completion panel

std::string LabelOf(const engine::Text* number) {
  engine::Transform* box = number->transform()->parent();
  engine::Transform* label = box ? box->Find("Label") : nullptr;
  const engine::Text* t = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
  return t && t->gameObject()->activeInHierarchy() ? t->text : "<no label>";
}

TEST(CompletionPanel, AWonLevelShowsTheEarnedAndTheTotalCoinsLabelledAndInOneFormat) {
  flowtest::FlowGame f;
  PlayerPrefs::SetInt("PlayerCash", 1000);
  PlayerPrefs::SetInt("LevelNum", 2);
  PlayerPrefs::SetInt("LevelID", 2);
  f.LaunchPlayScene();
  // Level 3's winning build, by taps: two platforms and five tyres.
  f.AddPlatform();
  f.AddPlatform();
  for (int i = 0; i < 5; ++i) f.AddTyre();
  ASSERT_EQ(f.hub().ActiveTyres.size(), 5u);
  std::string why;
  ASSERT_TRUE(f.finger.Down(f.hud().goButtonHolder->gameObject(), &why)) << why;
  const bool opened = f.game.RunUntil(
      [] {
        engine::GameObject* p = UIManager::Instance() ? UIManager::Instance()->LevelCompletePanel.Get() : nullptr;
        return p && p->activeInHierarchy();
      },
      20);
  f.finger.Up();
  ASSERT_TRUE(opened) << "level 3 was not won";
  f.game.Frames(2);
  const LevelCompletePanel* panel = f.hud().LevelCompletePanel->GetComponent<LevelCompletePanel>();
  const engine::Text* earned = panel->earnedRewardCash.Get();
  const engine::Text* total = panel->cashText.Get();
  EXPECT_EQ(LabelOf(earned), "EARNED");
  EXPECT_EQ(LabelOf(total), "TOTAL");
  EXPECT_EQ(earned->text, "200");
  EXPECT_EQ(total->text, "1,200");
  // Each label sits with its own number, the two boxes apart.
  EXPECT_FALSE(Overlap(SeenRect(earned->transform()->parent()->gameObject()),
                       SeenRect(total->transform()->parent()->gameObject())));

  // The count-up after Next writes the total the way the panel first showed it, and ends on the same text.
  const std::regex grouped("[0-9]{1,3}(,[0-9]{3})*");
  ASSERT_TRUE(f.finger.Tap(panel->NextButton.Get(), &why)) << why;
  std::string last = total->text;
  for (int i = 0; i < 40; ++i) {
    f.game.Frames(1);  // the next level loads seconds later
    EXPECT_TRUE(std::regex_match(total->text, grouped)) << total->text;
    last = total->text;
  }
  EXPECT_EQ(last, "1,200");
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 1200);
}

// ---- the level map

/// The play scene as it opens on the map, with `levelNum` the newest level, after `seconds`.
void OpenMap(flowtest::FlowGame& f, int levelNum, double seconds) {
  PlayerPrefs::SetInt("LevelNum", levelNum);
  PlayerPrefs::SetInt("LevelID", levelNum);
  ASSERT_TRUE(f.game.LoadScene("Gameplay"));
  f.game.Seconds(seconds);
}
LevelSelection& TheMap() { return *engine::FindObjectOfType<LevelSelection>(true); }
/// The rectangle less half a pixel all round: rectangles that only share an edge do not overlap.
Rect Inset(Rect r) { return Rect{r.x + 0.5f, r.y + 0.5f, r.width - 1, r.height - 1}; }

struct MapCase {
  Phone phone;
  int levelNum;
};

class MapLayout : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapLayout, NoLevelButtonSitsUnderTheBarsAndTheNewestLevelShowsWhole) {
  ScreenSize screen(GetParam().phone.w, GetParam().phone.h);
  flowtest::FlowGame f;
  OpenMap(f, GetParam().levelNum, 4.5);  // the opening animation is over and the map sits at its start position
  LevelSelection& map = TheMap();
  ASSERT_TRUE(map.StartButton->interactable());
  const Rect start = Inset(SeenRect(map.StartButton->gameObject()));
  const Rect top = Inset(SeenRect(f.game.Find("TopBar")));
  int seen = 0;
  for (const auto& b : map.cointainersButtons) {
    const Rect r = SeenRect(b.Get());
    if (r.width <= 0 || r.height <= 0) continue;
    ++seen;
    EXPECT_FALSE(Overlap(r, start)) << b->Path() << " under Start at " << Show(r);
    EXPECT_FALSE(Overlap(r, top)) << b->Path() << " under the top bar at " << Show(r);
  }
  EXPECT_GE(seen, 4);
  ASSERT_TRUE(map.currentLevelBtn);
  engine::GameObject* current = map.currentLevelBtn->gameObject();
  EXPECT_TRUE(Inside(WholeRect(current), SeenRect(map.ScrollRect->gameObject()))) << Show(WholeRect(current));
  ExpectTappable(current->GetComponent<LevelButtonsInfo>()->currentLevelButton->gameObject());
  ExpectTappable(map.StartButton->gameObject());
  ExpectTappable(f.game.Find("HomeButton"));
  ExpectTappable(f.game.Find("ClearCacheButton"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MapLayout,
    ::testing::Values(MapCase{{540, 960}, 0}, MapCase{{540, 960}, 3}, MapCase{{540, 960}, 5}, MapCase{{540, 960}, 7},
                      MapCase{{540, 960}, 20}, MapCase{{540, 960}, 33}, MapCase{{540, 960}, 49},
                      MapCase{{540, 960}, 54}, MapCase{{1080, 1920}, 0}, MapCase{{1080, 1920}, 7},
                      MapCase{{1080, 1920}, 54}),
    [](const auto& info) {
      return std::to_string(info.param.phone.w) + "x" + std::to_string(info.param.phone.h) + "_LevelNum" +
             std::to_string(info.param.levelNum);
    });

/// Whether the image draws opaque at a screen point (a simple image, its sprite stretched over its rectangle).
bool OpaqueAt(const engine::Image* img, Vec2 p) {
  if (!img || !img->gameObject()->activeInHierarchy() || !img->enabled() || img->color.a < 0.99f) return false;
  const Rect r = WholeRect(img->gameObject());
  if (p.x < r.x || p.y < r.y || p.x > r.xMax() || p.y > r.yMax()) return false;
  if (!img->sprite) return true;
  const engine::Sprite& s = *img->sprite;
  const float u = (p.x - r.x) / r.width, v = (p.y - r.y) / r.height;
  const int tx = int(s.textureRect.x + u * (s.textureRect.width - 1));
  const int fromBottom = int(s.textureRect.y + v * (s.textureRect.height - 1));
  return (s.texture->PixelRGBA(tx, s.texture->height - 1 - fromBottom) & 0xff) >= 250;
}

TEST(MapCover, NoLockShowsThroughTheCoverBeforeItOpens) {
  for (int levelNum : {0, 3, 7, 20}) {
    SCOPED_TRACE(levelNum);
    flowtest::FlowGame f;
    OpenMap(f, levelNum, 0.5);
    LevelSelection& map = TheMap();
    const auto* cover = map.MainMenuBG_New->gameObject()->GetComponent<engine::Image>();
    const auto* logo = map.Logo_New.Get();
    ASSERT_TRUE(cover->gameObject()->activeInHierarchy());
    int sampled = 0;
    for (const auto& b : map.cointainersButtons) {
      const engine::Image* lock = b->GetComponent<LevelButtonsInfo>()->lockedImage.Get();
      if (!lock || !lock->gameObject()->activeInHierarchy()) continue;
      const Rect r = SeenRect(lock->gameObject());
      for (int i = 0; i < 9 && r.width > 0; ++i)
        for (int j = 0; j < 9; ++j) {
          const Vec2 p{r.x + r.width * (float(i) + 0.5f) / 9, r.y + r.height * (float(j) + 0.5f) / 9};
          ++sampled;
          EXPECT_TRUE(OpaqueAt(cover, p) || OpaqueAt(logo, p))
              << b->Path() << "'s lock shows at (" << p.x << ", " << p.y << ")";
        }
    }
    EXPECT_GT(sampled, 0);
  }
}

// ---- the map's clean-up question

std::filesystem::path Touch(const std::filesystem::path& p) {
  std::ofstream(p) << "x";
  return p;
}

struct AnswerCase {
  const char* name;
  const char* answer;  // "" to leave the question open
  bool deleted;
};

class CleanUp : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CleanUp, TheCleanButtonAsksFirstAndOnlyYesDeletes) {
  flowtest::FlowGame f;
  OpenMap(f, 0, 4.5);
  const std::filesystem::path shot = Touch(f.game.dataDir() / "shot.png");
  std::string why;
  ASSERT_TRUE(f.finger.Tap(f.game.Find("ClearCacheButton"), &why)) << why;
  auto* dialog = f.game.Find("ClearCacheConfirm")->GetComponent<ConfirmDialog>();
  ASSERT_TRUE(dialog->isOpen());
  EXPECT_TRUE(std::filesystem::exists(shot)) << "deleted before the player answered";
  // The question holds the screen: the map under it takes no touch.
  EXPECT_FALSE(IsOrUnder(engine::testing::TopmostUIAt(SeenRect(TheMap().StartButton->gameObject()).center()),
                         TheMap().StartButton->gameObject()));
  if (*GetParam().answer) {
    engine::Transform* t = dialog->panel->transform()->Find(std::string("Box/") + GetParam().answer);
    engine::GameObject* button = t ? t->gameObject() : nullptr;
    ExpectTappable(button);
    ASSERT_TRUE(f.finger.Tap(button, &why)) << why;
    EXPECT_FALSE(dialog->isOpen());
  }
  f.game.Seconds(0.2);
  EXPECT_EQ(std::filesystem::exists(shot), !GetParam().deleted);
  EXPECT_TRUE(PlayerPrefs::HasKey("LevelNum")) << "the store is untouched";
}

INSTANTIATE_TEST_SUITE_P(Answers, CleanUp,
                         ::testing::Values(AnswerCase{"Unanswered", "", false}, AnswerCase{"Yes", "Yes", true},
                                           AnswerCase{"No", "No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
