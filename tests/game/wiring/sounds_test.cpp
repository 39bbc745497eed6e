// The game's sounds as a player hears them: the music across level reloads, the tyre drop, and the course's
// own sounds (a table landed on, a fall into the water, a hit on the floor), from the audio layer's record.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyrePosition.h"
#include "tests/game/drive/DriveLevel.h"
#include "tests/game/drive/SoundsFixture.h"
#include "tests/game/flow/FlowGame.h"

using drivetest::DriveLevel;
using engine::Vec3;

namespace {

int Played(const std::string& clip) {
  const auto& log = engine::AudioSystem::PlayedLog();
  return int(std::count_if(log.begin(), log.end(), [&](const engine::PlayedSound& s) { return s.clip == clip; }));
}

}  // namespace

TEST(Sounds, TheMusicCarriesOnThroughLevelReloads) {
  flowtest::ResetProcessFlags();
  flowtest::FlowGame f;
  f.Launch();
  SoundsManager* sounds = SoundsManager::Instance();
  ASSERT_NE(sounds, nullptr);
  engine::AudioSource* music = sounds->Sound(SoundType::BGMusic);
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(Played("BGMusic"), 1);
  for (int reload = 0; reload < 2; ++reload) {
    const float before = music->time();
    f.Tap("RestartButton", 0);
    ASSERT_TRUE(f.UntilReloaded()) << reload;
    ASSERT_EQ(SoundsManager::Instance(), sounds) << "the first manager keeps serving";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(music->time(), before) << "not restarted at reload " << reload;
  }
  EXPECT_EQ(Played("BGMusic"), 1);
}

TEST(Sounds, EveryTyreDroppedOnASlotSoundsOnce) {
  enum class Drop { OnAFreeSlot, BackOnItsOwnSlot, OverThePartStrip };
  struct Case {
    const char* what;
    Drop drop;
  };
  const Case cases[] = {
      {"onto a free slot", Drop::OnAFreeSlot},
      {"back where it was", Drop::BackOnItsOwnSlot},
      {"dragged off over the part strip", Drop::OverThePartStrip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(cartest::kPlainBuild);
    l.game.InstantiateJson(drivetest::kSoundsJson);
    l.Tap(drivetest::kBody);
    for (int button : {1, 1, 2}) l.AddTyreFromPopUp(button);  // the level offers two small tyres
    CarManager& hub = l.hub();
    ASSERT_EQ(hub.ActiveTyres.size(), 3u);
    engine::AudioSystem::ClearPlayedLog();
    int drops = 0;
    // Every tyre twice, so each one is dropped both from where the pop-up put it and from where it was dropped.
    for (int round = 0; round < 2; ++round)
      for (const auto& t : hub.ActiveTyres) {
        const Vec3 at = t->transform()->position();
        TyrePosition* expected = t->currentTyrePos.Get();
        if (c.drop == Drop::OnAFreeSlot) {
          for (const auto& s : hub.TyrePositions)
            if (s && s->gameObject()->activeInHierarchy() && !s->isPositionOccupied) expected = s.Get();
          ASSERT_NE(expected, t->currentTyrePos.Get()) << "a free slot";
          l.DragWorld(at, expected->transform()->position());
        } else if (c.drop == Drop::BackOnItsOwnSlot) {
          l.DragWorld(at, at + Vec3{0.05f, 0.03f, 0});
        } else {
          l.DragWorldTo(at, l.ScreenOfHud("EverythingElse/ExceptZoom/StripView/ButtonsBG/WeightButton"));
        }
        ++drops;
        EXPECT_EQ(t->currentTyrePos.Get(), expected) << "drop " << drops;
        EXPECT_EQ(Played("TyreDrop"), drops) << "drop " << drops;
      }
  }
}

TEST(Sounds, AFallSoundsTheFirstSurfaceOnceAndALandingOnATableSoundsOnce) {
  struct Case {
    const char* what;
    const char* level;
    int platforms, tyres;
    const char* farTable;
    float shift;
    int fall, hit;
  };
  // Level 3 crosses water onto a far table; pushed away, the car falls into the water. The plain level's gap is
  // ground.
  const Case cases[] = {
      {"crossing", "Level_3", 2, 5, "Course/FarTable", 0.0f, 0, 0},
      {"into the water", "Level_3", 2, 5, "Course/FarTable", 1.2f, 1, 0},
      {"onto the floor", cartest::kPlainBuild, 0, 2, nullptr, 0.0f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriveLevel l(c.level);
    l.game.InstantiateJson(drivetest::kSoundsJson);
    l.Build(c.platforms, c.tyres);
    if (c.farTable && c.shift != 0) {
      engine::Transform* far = l.At(c.farTable)->transform();
      far->SetPosition(far->position() + Vec3{c.shift, 0, 0});
    }
    engine::AudioSystem::ClearPlayedLog();
    l.HoldGoUntil([&] { return l.Won() || l.hub().Fell; }, 14);
    l.game.Seconds(2.0);
    EXPECT_EQ(Played("FallDown"), c.fall);
    EXPECT_EQ(Played("Hit"), c.hit);
    if (c.fall + c.hit == 0) EXPECT_EQ(Played("CarCrossingTable"), 2) << "the start table, then the far one";
  }
}
