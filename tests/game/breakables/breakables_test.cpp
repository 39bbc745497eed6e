// The breakables and explosives of level 15, played like a player: the build by taps, Go held, released and held
// again. A thought-out car breaks through the tissue and the mirror, gets away from the charge and blows the tower
// apart; a car one platform short or a player who dawdles at the charge loses.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/DOTweenPath.h"
#include "game/core/CarManager.h"
#include "game/flow/SoundsManager.h"
#include "game/ui/GoButtonHolder.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/UIManager.h"
#include "game/world/BreakingBad.h"
#include "game/world/Explosion.h"
#include "game/world/TowerExplosion.h"
#include "game/world/breakCircle.h"
#include "tests/game/drive/DriveLevel.h"
#include "tests/game/drive/SoundsFixture.h"

namespace {

using drivetest::DriveLevel;

// Plays level 15's prop course by pressing and releasing Go, and waits at each prop for the game
// to change state: a wall's collider switched off, MoveBool dropped, a sound started. The numbers
// given to RunUntil are limits on that wait, not expected times. The winning run meets tissue,
// mirror, charge, ring and tower in course order, so each step needs the one before it to have
// left the car driving. The other tests change the car, the player's timing or the first contact
// and expect a loss.
constexpr const char* kWeightButton = "EverythingElse/ExceptZoom/StripView/ButtonsBG/WeightButton";

// The defaults are the build that wins. A case overrides them in the order platforms, tyres,
// weights, so {1, 3, 1} is the same car with one platform less.
struct Car {
  int platforms = 2;
  int tyres = 3;
  int weights = 1;
};

/// Level 15 with the play scene's sounds and the inventory (which carries the breakables' sounds), built by taps.
struct PropLevel : DriveLevel {
  explicit PropLevel(Car b) : DriveLevel(15) {
    game.InstantiateJson(drivetest::kSoundsJson);
    engine::Instantiate(engine::PrefabRef{"Inventory"});
    DriveLevel::Build(b.platforms, b.tyres);
    // Build takes platforms and tyres only, so the weights are added with one tap each.
    for (int i = 0; i < b.weights; ++i) Tap(kWeightButton);
  }
  template <class T>
  T* Prop(const std::string& path) const {
    engine::GameObject* go = At(path);
    // EXPECT is used because ASSERT cannot return from a function that has a result. Callers must
    // check for null, which also means that the object lacks the component.
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<T>() : nullptr;
  }
  engine::AudioSource* Sound(SoundType t) const { return SoundsManager::Instance()->Sound(t); }
  /// Holds Go until the charge's pad lets go of it; true when the car stands on the pad.
  bool DriveOntoTheCharge() {
    PressGo();
    // GoBool still on with MoveBool off means that the car was stopped while Go was held. The x >
    // 8 rules out a stop earlier on the course.
    return game.RunUntil([&] { return hub().GoBool && !hub().MoveBool && CarPosition().x > 8; }, 12);
  }
};

TEST(Breakables, AThoughtOutCarDrivenOnAtOnceBreaksThroughEveryPropAndWins) {
  PropLevel l({});
  InventoryUIManager* inv = InventoryUIManager::Instance();
  ASSERT_NE(inv, nullptr);
  l.PressGo();

  struct Case {
    const char* prop;
    engine::AudioSource* sound;
  };
  for (const Case& c : {Case{"Course/Tissue", inv->tissueBreakSound.Get()}, Case{"Course/Mirror", inv->mirrorBreakSound.Get()}}) {
    SCOPED_TRACE(c.prop);
    auto* breakable = l.Prop<BreakingBad>(c.prop);
    auto* wall = l.Prop<engine::BoxCollider>(c.prop);
    ASSERT_TRUE(breakable && wall && c.sound);
    EXPECT_TRUE(breakable->OriginalObj->activeSelf());
    EXPECT_FALSE(breakable->PiecesParent->activeSelf());
    // The disabled collider is taken as the moment of the break; the swap of the whole object for
    // its pieces is checked right after it.
    ASSERT_TRUE(l.game.RunUntil([&] { return !wall->enabled(); }, 8)) << "the car breaks it";
    EXPECT_TRUE(c.sound->isPlaying());
    // Checked in the tissue's pass alone, because the mirror lies further on and has not been
    // reached yet.
    if (c.sound == inv->tissueBreakSound.Get()) EXPECT_FALSE(inv->mirrorBreakSound->isPlaying()) << "paper, not glass";
    EXPECT_FALSE(breakable->OriginalObj->activeSelf());
    EXPECT_TRUE(breakable->PiecesParent->activeSelf());
    l.game.Frames(2);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(breakable->Pieces.empty());
    for (const auto& piece : breakable->Pieces) {
      EXPECT_GT(piece->velocity().x, 0.5f) << "pieces fly on ahead of the car";
      EXPECT_GT(piece->angularVelocity().Length(), 0.1f) << "and spin";
    }
  }

  // The pad lets go of Go and lights the fuse; the player presses again at once.
  ASSERT_TRUE(l.game.RunUntil([&] { return !l.hub().MoveBool; }, 8)) << "the car stops on the charge's pad";
  // The finger is still down at this point; it is the game that has let go of the button.
  EXPECT_FALSE(l.hud().goButtonHolder->PointerDownBool);
  auto* charge = l.Prop<Explosion>("Course/Charge");
  ASSERT_TRUE(charge && !charge->Paths.empty());
  engine::DOTweenPath* fuse = charge->Paths[0].Get();
  EXPECT_TRUE(fuse->gameObject()->activeSelf()) << "the spark burns along the fuse";
  // A copy of the position, kept to show later that the spark has moved along while the car drove
  // on.
  const engine::Vec3 sparkAt = fuse->transform()->position();
  // The press from the start of the test was never lifted, so the finger has to go up before a new
  // press can count.
  l.ReleaseGo();
  l.PressGo();

  auto* circle = l.Prop<breakCircle>("Course/Circle/Ring");
  ASSERT_NE(circle, nullptr);
  ASSERT_TRUE(l.game.RunUntil([&] { return !circle->parentRig; }, 6)) << "the ring falls onto the breaker and breaks";
  // One more frame lets the removal of the ring's body take effect before it is looked for.
  l.game.Frames(1);
  EXPECT_EQ(circle->GetComponent<engine::Rigidbody>(), nullptr) << "the body that held it together is gone";
  for (const auto& part : circle->circleParts) EXPECT_NE(part->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(l.At("Course/Circle/Marble1")->activeSelf()) << "the ring's marbles come along";
  EXPECT_GT((fuse->transform()->position() - sparkAt).Length(), 0.3f);

  ASSERT_TRUE(l.game.RunUntil([&] { return l.Sound(SoundType::Explosion)->isPlaying(); }, 6)) << "the fuse burns down";
  EXPECT_FALSE(l.hub().Fell) << "the car got away";
  // The blast object appears in the losing case below, so an unset one here marks a blast that
  // missed the car.
  EXPECT_FALSE(charge->InstantiatedObj);
  EXPECT_FALSE(l.hub().isNotFreezingPosZ);

  auto* tower = l.Prop<TowerExplosion>("Course/Tower");
  auto* towerWall = l.Prop<engine::BoxCollider>("Course/Tower");
  ASSERT_TRUE(tower && towerWall);
  // Held still until the bump, so the speeds measured afterwards come from the tower's own break.
  for (const auto& piece : tower->Pieces) EXPECT_TRUE(piece->isKinematic());
  ASSERT_TRUE(l.game.RunUntil([&] { return !towerWall->enabled(); }, 6)) << "the car bumps the tower";
  l.game.Frames(2);
  for (const auto& piece : tower->Pieces) {
    EXPECT_FALSE(piece->isKinematic());
    EXPECT_GT(piece->velocity().Length(), 1.0f) << piece->gameObject()->name() << " is thrown out";
  }
  EXPECT_TRUE(l.At("Course/Tower/Dust")->GetComponent<engine::ParticleSystem>()->isPlaying());

  EXPECT_TRUE(l.game.RunUntil([&] { return l.Won(); }, 10));
  // Go stays held until the win is seen, since letting go earlier could stop the car short of the
  // finish.
  l.ReleaseGo();
  EXPECT_FALSE(l.Failed());
}

TEST(Breakables, ACarOnePlatformShortOrAPlayerWhoDawdlesAtTheChargeLoses) {
  struct Case {
    const char* name;
    Car build;
    double dawdle;  // seconds between the pad's release and the next press; < 0: Go just held
  };
  for (const Case& c : {Case{"one platform short", {1, 3, 1}, -1}, Case{"a dawdle at the charge", {}, 2.0}}) {
    SCOPED_TRACE(c.name);
    PropLevel l(c.build);
    auto* charge = l.Prop<Explosion>("Course/Charge");
    ASSERT_NE(charge, nullptr);
    if (c.dawdle < 0) {
      EXPECT_TRUE(l.HoldGoUntil([&] { return l.hub().Fell; }, 10));
      // The pad is reached beyond x = 8, so a fall before 7 happens without the charge taking
      // part.
      EXPECT_LT(l.CarPosition().x, 7.0f) << "into the first gap";
    } else {
      ASSERT_TRUE(l.DriveOntoTheCharge());
      l.ReleaseGo();
      l.game.Seconds(c.dawdle);
      // The wait is for the blast itself: pressing Go again after 2 s no longer gets the car clear
      // before the fuse ends.
      EXPECT_TRUE(l.HoldGoUntil([&] { return l.Sound(SoundType::Explosion)->isPlaying(); }, 5));
      EXPECT_TRUE(l.hub().Fell);
      engine::GameObject* effect = charge->InstantiatedObj.Get();
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(effect->transform()->parent(), l.hub().transform()) << "the blast rides with the car";
      ASSERT_TRUE(charge->CarChild);
      EXPECT_EQ(charge->CarChild->name(), "Body");
      EXPECT_FALSE(charge->CarChild->activeSelf()) << "the car's body is blown away";
      EXPECT_TRUE(l.hub().isNotFreezingPosZ);
    }
    // Losing is reported some time after the fall or the blast, hence a wait instead of a direct
    // check.
    EXPECT_TRUE(l.game.RunUntil([&] { return l.Failed(); }, 3));
    EXPECT_FALSE(l.Won());
  }
}

TEST(Breakables, ABreakableFirstTouchedByAnythingButTheCarNeverBreaks) {
  PropLevel l({});
  auto* tissue = l.Prop<BreakingBad>("Course/Tissue");
  ASSERT_NE(tissue, nullptr);
  // A crate dropped onto the paper's top edge before the car comes.
  engine::GameObject* crate = l.game.Spawn("Crate");
  // The crate has the same x as the later check on the car and starts above the paper, so it falls
  // onto it.
  crate->transform()->SetPosition({3.3f, 1.5f, 0.3f});
  crate->AddComponent<engine::Rigidbody>()->SetMass(0.5f);
  crate->AddComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  // Go is not pressed during this second, so the crate makes the first contact.
  l.game.Seconds(1.0);
  EXPECT_TRUE(l.HoldGoUntil([&] { return l.Failed(); }, 12)) << "the paper stops the car";
  EXPECT_TRUE(l.hub().StuckBool);
  // The car must stop short of the crate's x of 3.3, held back by a collider that is still
  // enabled.
  EXPECT_LT(l.CarPosition().x, 3.3f);
  EXPECT_TRUE(tissue->OriginalObj->activeSelf());
  EXPECT_FALSE(tissue->PiecesParent->activeSelf());
  EXPECT_TRUE(l.Prop<engine::BoxCollider>("Course/Tissue")->enabled());
}

}  // namespace
