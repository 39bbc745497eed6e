// The level map on the real play scene: the first launch, the blocks and their buttons, the scroll position, the
// opening animation that unlocks the start button, the choice of a level, the direct start after a retry or a
// skip, the home button and the cache clean-up.
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameStart.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/PrefsManager.h"
#include "game/ui/LevelButtonsInfo.h"
#include "game/ui/LevelSelection.h"
#include "game/ui/LevelsCointainer.h"
#include "tests/game/flow/FlowGame.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Fixture for tests on the loaded play scene. Open stores the progress and loads the scene, the
// lookups read the map afresh on each call, and the finger presses and drags it.
class Map : public ::testing::Test {
 protected:
  // Statics such as LevelSelection::onApplicationstarted and PrefsManager::RetryCounter, which
  // some tests here set, live as long as the process, so each test starts with a reset.
  void SetUp() override { flowtest::ResetProcessFlags(); }

  /// Loads the play scene with "LevelNum" `levelNum` (and "LevelID" the same) and lets `seconds` pass.
  void Open(int levelNum, double seconds = 0.2) {
    // Progress is a zero-based index: 0 means level 1 is current, 7 means seven levels are done
    // and level 8 is current. It must be stored before the scene loads, because the map is built
    // from it.
    PlayerPrefs::SetInt("LevelNum", levelNum);
    PlayerPrefs::SetInt("LevelID", levelNum);
    ASSERT_TRUE(game.LoadScene("Gameplay"));
    game.Seconds(seconds);
  }
  // Inactive objects are searched as well, so the map is still found after a started level has
  // hidden it. Take the reference again after each Open, which loads the scene anew.
  LevelSelection& map() const { return *engine::FindObjectOfType<LevelSelection>(true); }
  // The index is the button's place on the map. It equals the level index until the map moves on;
  // with 11 levels dropped, level index 57 sits at place 46. A place outside the map makes at()
  // throw.
  LevelButtonsInfo& Button(int levelIndex) const {
    return *map().cointainersButtons.at(size_t(levelIndex))->GetComponent<LevelButtonsInfo>();
  }
  static bool On(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool On(const engine::GameObject* g) { return g && g->activeInHierarchy(); }
  std::string Placed() const {
    const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
    return lm2 && lm2->currentLevel ? lm2->currentLevel->name() : "<none>";
  }
  void Tap(engine::GameObject* go) {
    std::string why;
    // A failed assert leaves this helper but not the test that called it, which goes on with its
    // next line.
    ASSERT_TRUE(finger.Tap(go, &why)) << why;
  }
  // 0 is the bottom end of the map, where the first levels are, and 1 is the top.
  float Position() const { return map().ScrollRect->verticalNormalizedPosition(); }
  /// Drags the map as a player does until the button of `levelIndex` shows well inside the screen.
  void DragToButton(int levelIndex) {
    engine::GameObject* b = Button(levelIndex).completedLevelButton->gameObject();
    for (int drags = 0; drags < 40; ++drags) {
      // The screen point may be missing, so the direction of the next drag is chosen from the
      // transform's position, which is there even when the button is out of view.
      const auto at = engine::testing::ScreenPointOf(b);
      const float y = b->transform()->position().y;
      if (at && at->y > 150 && at->y < 1770) return;
      // Earlier levels lie lower on the map: pushing it up brings them in.
      if (y < 950) finger.Drag({540, 700}, {540, 1000}, 0.3);
      else finger.Drag({540, 1000}, {540, 700}, 0.3);
      // Lets the glide after the release die down, so that the next reading is of a map nearly at
      // rest.
      game.Seconds(1.5);
    }
    // Marks the test as failed after 40 drags but does not stop it, so the caller still tries its
    // tap.
    ADD_FAILURE() << "the button of level index " << levelIndex << " never came into view";
  }

  // The order of these two members matters: the finger is built from the game's engine, so the
  // game must be declared first.
  engine::testing::TestGame game;
  engine::testing::Pointer finger{game.engine()};
};

TEST_F(Map, AFirstLaunchShowsLevelOneCurrentTheRestLockedAtTheBottomAndUnlocksStartAfterTheAnimation) {
  // Open lets 0.2 s pass, and the times noted further down include it: 0.2 + 3.3 = 3.5 s, then 4.1
  // s and 4.3 s.
  Open(0);
  LevelSelection& m = map();
  ASSERT_EQ(m.cointainersButtons.size(), 55u) << "6 in the first block, 5 in the second, then 4 x (6 + 5)";
  ASSERT_EQ(m.Instantiaters.size(), 10u);
  EXPECT_EQ(Button(0).levelNo->text, "1");
  EXPECT_FALSE(On(Button(0).starPanel.Get()));
  EXPECT_TRUE(On(Button(0).lockedImage.Get())) << "until the opening animation removes it";
  EXPECT_EQ(m.currentLevelBtn.Get(), m.cointainersButtons[0]->transform());
  // Samples the level after the current one, the first of the second block (the first block holds
  // indexes 0 to 5), one midway and the last on the map.
  for (int i : {1, 6, 30, 54}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(On(Button(i).lockedImage.Get()));
    EXPECT_FALSE(On(Button(i).completedLevelButton.Get()));
    EXPECT_EQ(Button(i).levelNo->text, "");
  }
  EXPECT_FLOAT_EQ(Position(), 0.0f);
  // The first levels are at the bottom end: block A is the content's last child, level 1 below level 7.
  engine::Transform* content = m.ContentParent.Get();
  EXPECT_EQ(content->GetChild(content->childCount() - 1)->gameObject(), m.Instantiaters[0].Get());
  EXPECT_LT(m.cointainersButtons[0]->transform()->position().y, m.cointainersButtons[6]->transform()->position().y);
  EXPECT_TRUE(On(m.MainMenuBG_New.Get()));
  EXPECT_FALSE(m.StartButton->interactable());

  // 3.2 s after the map showed the logo fades and the background grows away; 0.1 s later the button shakes and
  // grows; about 4.2 s after the map showed, the start button can be pressed.
  game.Seconds(3.3);  // 3.5 s
  EXPECT_LT(m.Logo_New->color.a, 0.9f);
  EXPECT_GT(m.MainMenuBG_New->localScale().x, 1.5f);
  game.Seconds(0.6);  // 4.1 s
  EXPECT_FALSE(On(m.MainMenuBG_New.Get()));
  EXPECT_FALSE(On(m.Logo_New.Get()));
  // Still shut at 4.1 s and open at 4.3 s: the two checks bracket the moment of unlocking at about
  // 4.2 s.
  EXPECT_FALSE(m.StartButton->interactable());
  game.Seconds(0.2);  // 4.3 s
  EXPECT_TRUE(m.StartButton->interactable());
  EXPECT_TRUE(On(Button(0).levelSelectedGlowImage.Get()));
  EXPECT_FALSE(On(Button(0).lockedImage.Get()));
  EXPECT_NEAR(m.currentLevelBtn->localScale().x, 1.2f, 1e-3f);

  Tap(m.StartButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(Placed(), "Level_1");
  EXPECT_FALSE(On(&m));
  EXPECT_TRUE(On(game.Find("Inventory"))) << "the inventory comes with the level";
}

struct PositionCase {
  int levelNum;
  float position;
};

// Joins the fixture with a parameter, so the cases below can use Open and Position.
class MapPosition : public Map, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(MapPosition, FollowsTheStoredLevel) {
  Open(GetParam().levelNum);
  EXPECT_NEAR(Position(), GetParam().position, 1e-4f);
}

// Between the ends the position is 0.08 + (levelNum - 6) / 49. For 2 that is 0.08 - 4 / 49, just
// below zero, so it is held at 0; from 50 to 54 the map stands at the top. At 60 the map has
// dropped 11 levels, so it stands where 49 does.
INSTANTIATE_TEST_SUITE_P(Levels, MapPosition,
                         ::testing::Values(PositionCase{2, 0.0f}, PositionCase{3, 0.08f - 3.0f / 49},
                                           PositionCase{6, 0.08f}, PositionCase{7, 0.08f + 1.0f / 49},
                                           PositionCase{49, 0.08f + 43.0f / 49}, PositionCase{50, 1.0f},
                                           PositionCase{54, 1.0f}, PositionCase{60, 0.08f + 43.0f / 49}));

TEST_F(Map, LevelSevenShowsSevenCompletedLevelsAndLevelEightCurrent) {
  Open(7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Button(i).levelNo->text, std::to_string(i + 1));
    EXPECT_TRUE(On(Button(i).starPanel.Get()));
    EXPECT_TRUE(On(Button(i).completedLevelButton.Get()));
    EXPECT_FALSE(On(Button(i).lockedImage.Get()));
  }
  EXPECT_EQ(Button(7).levelNo->text, "8");
  EXPECT_EQ(map().currentLevelBtn.Get(), map().cointainersButtons[7]->transform());
  // Index 7 is the current level, so 8 is the first that must stay locked.
  EXPECT_TRUE(On(Button(8).lockedImage.Get()));
}

TEST_F(Map, PastTheLevelsItHoldsTheMapMovesOnSoTheNewestLevelIsCurrentAndStartPlaysIt) {
  // The map holds 55 levels; players go on in the repeat cycle without end.
  struct Case {
    int levelNum;
    int firstShown;  // level index of the first button
  } cases[] = {{54, 0}, {55, 11}, {60, 11}, {65, 11}, {66, 22}, {200, 154}};
  // The map moves on in steps of 11, one pair of blocks (6 + 5), until the current level fits
  // among its 55 buttons. Index 65 needs one step, as 65 - 11 = 54 is the last place; 66 needs two
  // and lands on 44.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelNum);
    engine::Log::ClearRecent();
    // 4.4 s outlasts the opening animation, so the start button can be checked and pressed.
    Open(c.levelNum, 4.4);
    LevelSelection& m = map();
    ASSERT_TRUE(m.currentLevelBtn);
    const size_t at = size_t(c.levelNum - c.firstShown);
    EXPECT_EQ(m.currentLevelBtn.Get(), m.cointainersButtons.at(at)->transform());
    EXPECT_EQ(Button(int(at)).levelNo->text, std::to_string(c.levelNum + 1));
    EXPECT_EQ(Button(0).levelNo->text, std::to_string(c.firstShown + 1));
    EXPECT_FALSE(engine::Log::RecentContains("CurrentLevelButton not set"));
    EXPECT_TRUE(m.StartButton->interactable());
  }
  // The map still shows the last case, level index 200.
  Tap(map().StartButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(LevelManager::Instance()->levelIndexNo, 200);
  EXPECT_NE(Placed(), "<none>") << "a level of the repeat cycle";

  Open(60, 4.4);
  // Place 46 on a map that starts at index 11 is level index 57, three before the current one.
  Tap(Button(60 - 11 - 3).completedLevelButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelID"), 57) << "a finished level of the moved map";
  EXPECT_EQ(LevelManager::Instance()->levelIndexNo, 57);
}

TEST_F(Map, WithLevelFortyReachedTheDesignedLevelsAreAllOnTheMapStartPlaysFortyAndFinishedOnesReplay) {
  Open(39, 4.4);
  LevelSelection& m = map();
  for (int i = 0; i < 39; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Button(i).levelNo->text, std::to_string(i + 1));
    EXPECT_TRUE(On(Button(i).completedLevelButton.Get()));
    EXPECT_TRUE(On(Button(i).starPanel.Get()));
  }
  EXPECT_EQ(Button(39).levelNo->text, "40");
  EXPECT_EQ(m.currentLevelBtn.Get(), m.cointainersButtons[39]->transform());
  EXPECT_TRUE(On(Button(40).lockedImage.Get()));
  // Every block is set in one backdrop, green with trees or water, alternating from the third block on.
  for (size_t b = 0; b < m.Instantiaters.size(); ++b) {
    SCOPED_TRACE("block " + std::to_string(b));
    const auto* block = m.Instantiaters[b]->GetComponent<LevelsCointainer>();
    ASSERT_NE(block, nullptr);
    // The two must differ, so exactly one backdrop is on: neither both nor none passes.
    EXPECT_NE(On(block->BG_Green.Get()), On(block->BG_Water.Get()));
    EXPECT_EQ(On(block->Trees.Get()), On(block->BG_Green.Get()));
    if (b >= 2) {
      // Blocks go in pairs from the third on: 2 and 3 give 0 and have water, 4 and 5 give 1 and
      // are green, 6 and 7 have water again.
      EXPECT_EQ(On(block->BG_Water.Get()), (b - 2) / 2 % 2 == 0);
    }
  }
  Tap(m.StartButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(Placed(), "Level_40");

  for (int level : {1, 13, 24, 33, 39}) {
    SCOPED_TRACE(level);
    // Starting a level hides the map, so it is opened anew for each replay.
    Open(39, 4.4);
    // The map opens around level 40, so the button of an early level has to be dragged into view
    // before a tap can reach it.
    DragToButton(level - 1);
    Tap(Button(level - 1).completedLevelButton->gameObject());
    game.Frames(2);
    EXPECT_EQ(Placed(), "Level_" + std::to_string(level)) << "a finished level replays itself";
    // Replaying an old level must leave the furthest level reached as it was.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 39);
  }

  // Level forty won: the map offers level 41, which the repeat cycle serves.
  Open(40, 4.4);
  EXPECT_EQ(map().currentLevelBtn.Get(), map().cointainersButtons[40]->transform());
  Tap(map().StartButton->gameObject());
  game.Frames(2);
  const LevelManager2* lm2 = engine::FindObjectOfType<LevelManager2>(true);
  ASSERT_FALSE(lm2->levelNumbers.empty());
  // Index 40 takes entry 20 of the list, wrapped by its length: a list of 15 would give entry 5.
  EXPECT_EQ(Placed(), "Level_" + std::to_string(lm2->levelNumbers[size_t(20 % lm2->levelNumbers.size())]));
  EXPECT_NE(Placed(), "Level_40");
}

TEST_F(Map, TheChestsStillToWinAreMarkedOnTheirLevelsInGiftModeOnly) {
  struct Case {
    int mode, levelNum;
    std::vector<int> marked;  // level numbers
  } cases[] = {
      {2, 0, {4, 8, 12, 16}}, {2, 4, {8, 12, 16}}, {2, 15, {16}}, {2, 16, {}}, {2, 39, {}}, {1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gift mode " + std::to_string(c.mode) + ", level index " + std::to_string(c.levelNum));
    PlayerPrefs::SetInt("LevelIterator", c.mode);
    Open(c.levelNum);
    std::vector<int> marked;
    for (int i = 0; i < int(map().cointainersButtons.size()); ++i) {
      // A button without a marker object counts as unmarked, the same as one whose marker is
      // hidden.
      engine::Transform* m = map().cointainersButtons[size_t(i)]->transform()->Find("GiftMarker");
      if (m && On(m->gameObject())) marked.push_back(i + 1);
    }
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(Map, AKnownLevelLogsNoMissingCurrentButton) {
  engine::Log::ClearRecent();
  Open(7);
  EXPECT_FALSE(engine::Log::RecentContains("CurrentLevelButton not set"));
}

TEST_F(Map, ACompletedLevelsButtonStartsThatLevelWithoutTouchingTheFurthestLevel) {
  Open(4, 4.4);
  // Place 2 is level 3. The tap changes the level to play (LevelID 2), while the furthest level
  // (LevelNum 4) stays.
  Tap(Button(2).completedLevelButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelID"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelNum"), 4);
  EXPECT_EQ(LevelManager::Instance()->LevelID, 2);
  EXPECT_EQ(Placed(), "Level_3");
  EXPECT_FALSE(On(&map()));
}

TEST_F(Map, ALockedLevelDoesNothing) {
  Open(1, 4.4);
  // With index 1 current, place 3 is level 4, two beyond what may be played. The tap itself has to
  // succeed, so the missing level is the lock's doing.
  Tap(Button(3).lockedImage->gameObject());
  game.Frames(2);
  EXPECT_EQ(Placed(), "<none>");
  EXPECT_TRUE(On(&map()));
}

TEST_F(Map, TheCurrentLevelsButtonWorksWithTheMouseAsWithTouch) {
  Open(1, 4.4);
  // The current level has a button object of its own, apart from the one shown on finished levels
  // and from the start button.
  Tap(Button(1).currentLevelButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(Placed(), "Level_2");
  EXPECT_EQ(PlayerPrefs::GetInt("LevelID"), 1);
}

TEST_F(Map, ARetryOrASkipStartsTheLevelAtOnceButNotOnTheFirstMapOfAProcess) {
  struct Case {
    const char* what;
    bool shownBefore;
    int retries, skip;
    bool direct;
  } cases[] = {
      {"a retry", true, 1, 0, true},
      {"a checkpoint skip", true, 0, 2, true},
      {"a level completed", true, 0, 0, false},
      {"a retry in a new process", false, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // These statics and the skip value must be set before Open, because the choice between map and
    // direct start is made as the scene comes up.
    LevelSelection::onApplicationstarted = c.shownBefore;
    PrefsManager::RetryCounter = c.retries;
    // True in every case, so the outcome turns on the counter, the skip value and whether the map
    // was shown before.
    PrefsManager::RetryCounterBool = true;
    PlayerPrefs::SetInt("SkipLevel", c.skip);
    // 0.1 s is far shorter than the opening animation, so a level found now was started directly.
    Open(2, 0.1);
    EXPECT_EQ(Placed() == "Level_3", c.direct);
    EXPECT_EQ(On(&map()), !c.direct);
    EXPECT_NEAR(map().delay_duration, c.shownBefore ? LevelSelection::kLaterDelay : 3.2f, 1e-6f);
  }
}

TEST_F(Map, ShownAgainAfterADirectStartItsNewestLevelAndStartButtonWork) {
  LevelSelection::onApplicationstarted = true;
  PrefsManager::RetryCounter = 1;
  PrefsManager::RetryCounterBool = true;
  Open(2, 4.5);
  ASSERT_EQ(Placed(), "Level_3");
  Tap(game.Find("MapButton"));
  // Enough here because the map counts as shown before and uses the shorter later delay; the first
  // map's delay alone is 3.2 s.
  game.Seconds(1.5);
  LevelSelection& m = map();
  ASSERT_TRUE(On(&m));
  EXPECT_EQ(Placed(), "<none>") << "the map button removes the level";
  // The direct start passed over the opening animation, yet the current level must have lost its
  // lock by now.
  EXPECT_FALSE(On(Button(2).lockedImage.Get()));
  EXPECT_TRUE(m.StartButton->interactable());
  Tap(m.StartButton->gameObject());
  game.Frames(2);
  EXPECT_EQ(Placed(), "Level_3");
}

TEST_F(Map, DragsScrollTheMapWhichGlidesOnAfterTheRelease) {
  Open(20, 4.4);
  const float before = Position();
  // Screen y grows upward, so going from 1200 to 700 pulls the map down. The quick stroke leaves
  // it with speed at the release.
  finger.Drag({540, 1200}, {540, 700}, 0.15);
  const float released = Position();
  EXPECT_GT(released, before) << "pulling the map down shows later levels";
  game.Frames(5);
  const float early = Position() - released;
  EXPECT_GT(early, 0.0f) << "inertia";
  game.Seconds(3);
  const float later = Position();
  // Measures the same five frames as right after the release, so the two distances compare
  // directly: a first glide of 0.02 allows less than 0.002 here.
  game.Frames(5);
  EXPECT_LT(Position() - later, early * 0.1f) << "the glide dies down";
}

TEST_F(Map, TheHomeButtonLoadsTheStartUpScene) {
  Open(0, 4.4);
  Tap(game.Find("HomeButton"));
  game.Frames(1);
  EXPECT_NE(engine::SceneManager::GetSceneByName("Splash"), nullptr);
}

// ---- the cache clean-up

std::filesystem::path Touch(const std::filesystem::path& p) {
  // Creates the folders on the way, which is how the data, outside and sub folders of the next
  // test come into being.
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
  return p;
}

TEST(ClearCache, DeletesOnlyTheMediaFilesDirectlyInTheDataFolder) {
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("gapcar-cache-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const fs::path data = root / "data";
  const fs::path outside = root / "outside";
  for (const char* f : {"a.png", "b.jpg", "c.mp4", "d.jpeg"}) Touch(data / f);
  // Near misses that must stay: "png" is a bare name, "x.png.bak" ends in another extension, and
  // "Photo.PNG" differs in case.
  for (const char* f : {"prefs.db", "notes.txt", "png", "x.png.bak", "Photo.PNG"}) Touch(data / f);
  Touch(data / "sub" / "deep.png");
  const fs::path victim = Touch(outside / "victim.png");
  // Both links carry a media extension, one to a file and one to a folder, so the name alone must
  // not be enough to delete them or what they point to.
  fs::create_symlink(victim, data / "link.png");
  fs::create_directory_symlink(outside, data / "escape.jpg");

  // The result counts deleted files: the four plain media files, without the links or the picture
  // in the subfolder.
  EXPECT_EQ(LevelSelection::ClearCacheIn(data), 4);
  for (const char* f : {"a.png", "b.jpg", "c.mp4", "d.jpeg"}) EXPECT_FALSE(fs::exists(data / f)) << f;
  for (const char* f : {"prefs.db", "notes.txt", "png", "x.png.bak", "Photo.PNG", "sub/deep.png"})
    EXPECT_TRUE(fs::exists(data / f)) << f;
  EXPECT_TRUE(fs::exists(victim)) << "a link is never followed out of the folder";
  EXPECT_TRUE(fs::is_symlink(data / "link.png"));
  // A folder that does not exist gives 0 instead of an error.
  EXPECT_EQ(LevelSelection::ClearCacheIn(root / "missing"), 0);
  fs::remove_all(root);
}

TEST_F(Map, TheCleanButtonClearsTheGamesOwnDataFolder) {
  Open(0, 4.4);
  // Made after Open, next to the game's own data, so the file is there when the clean-up runs.
  const fs::path shot = Touch(game.dataDir() / "shot.png");
  Tap(game.Find("ClearCacheButton"));
  // The button asks first (tests/game/ui/screens_test.cpp).
  Tap(game.Find("ClearCacheConfirm")->transform()->Find("Panel/Box/Yes")->gameObject());
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(PlayerPrefs::HasKey("LevelNum")) << "the store is untouched";
}

}  // namespace
