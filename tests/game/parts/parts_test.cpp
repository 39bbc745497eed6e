// Part components: slot numbering, the body switch, and dragging tyres and weights between slots.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Outline.h"
#include "game/core/CarManager.h"
#include "game/drive/wheel.h"
#include "game/parts/CarUnSetBoolEnabler.h"
#include "game/parts/KeepTyrePossesRef.h"
#include "game/parts/MainPart.h"
#include "game/parts/Platform.h"
#include "game/parts/PlatformMesh.h"
#include "game/parts/PlatformPosition.h"
#include "game/parts/Tyre.h"
#include "game/parts/TyreHighlight.h"
#include "game/parts/TyrePosition.h"
#include "game/parts/Weight.h"
#include "game/parts/WeightHighlight.h"
#include "game/parts/WeightPosition.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/CarLevel.h"

using cartest::CarLevel;
using cartest::kPlainBuild;
using cartest::SlotNumber;

namespace {

const char* kBody = "EverythingElse/ExceptZoom/StripView/ButtonsBG/PlatformButton";
const char* kWeight = "EverythingElse/ExceptZoom/StripView/ButtonsBG/WeightButton";
const char* kDelete = "EverythingElse/ExceptZoom/DeleteButton";
const char* kSwap = "EverythingElse/ExceptZoom/StripView/ButtonsBG/SwapButton";

std::vector<std::string> SlotNames(const CarManager& hub) {
  std::vector<std::string> names;
  for (const auto& s : hub.TyrePositions) names.push_back(s->gameObject()->name());
  return names;
}

/// The swap button sits at the end of the strip; scroll the strip when it is out of reach.
void TapSwap(CarLevel& l) {
  // Asks which UI element would take a touch at the button's screen point. A child of the button
  // counts as the button; null or an element outside it means a tap there would miss, so the strip
  // is scrolled first.
  engine::GameObject* top = engine::testing::TopmostUIAt(l.ScreenOfHud(kSwap));
  if (!top || !top->transform()->IsChildOf(l.At(std::string("HUD/") + kSwap)->transform()))
    l.Tap("EverythingElse/ExceptZoom/ButtonsBGArrowRight", 0.4);
  l.Tap(kSwap, 0.5);
}

engine::Vec3 At(const engine::Ref<TyrePosition>& s) { return s->transform()->position(); }

}  // namespace

// A seated tyre sits on its slot in x and z; its wheel's suspension may lift or sink it a few centimetres.
static void ExpectSeatedAt(engine::Vec3 tyre, engine::Vec3 slot) {
  // The sideways tolerance is 500 times tighter than the 0.05 allowed in height, so a tyre resting
  // near a slot but not on it still fails.
  EXPECT_NEAR(tyre.x, slot.x, 1e-4f);
  EXPECT_NEAR(tyre.z, slot.z, 1e-4f);
  EXPECT_NEAR(tyre.y, slot.y, 0.05f);
}

// The numbering is 3 body slots plus 4 platforms with one slot each, 7 in all, so the slot of
// Platforms[i] is TyrePos(4 + i): index 0 gives 4 and index 3 gives 7.
TEST(Parts, TyreSlotsAreNumberedMainBodyFirstThenEachPooledPlatform) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  // Main body: 3 slots in the classic design; then the 4 pooled platforms, one slot each, in pool order.
  const std::vector<std::string> expected{"TyrePos1", "TyrePos2", "TyrePos3", "TyrePos4",
                                          "TyrePos5", "TyrePos6", "TyrePos7"};
  ASSERT_EQ(SlotNames(hub), expected);
  EXPECT_EQ(hub.Platforms[0]->TyrePos.at(0)->gameObject()->name(), "TyrePos4");
  EXPECT_EQ(hub.Platforms[3]->TyrePos.at(0)->gameObject()->name(), "TyrePos7");

  l.Tap(kBody);
  l.Tap(kBody);
  // With two platforms on, the first is tapped so that the delete acts on it, and another is then
  // added. The slot list is thus compared after the car's platforms have changed both ways.
  l.TapWorld(hub.ActivePlatforms[0]->transform()->position() + engine::Vec3{0.12f, 0.09f, -0.25f});
  l.Tap(kDelete);
  l.Tap(kBody);
  EXPECT_EQ(SlotNames(hub), expected) << "numbers stay with the slots whichever platforms are on the car";
  // The list of names alone would not reveal a slot that had passed to another platform, so the
  // platform's own reference is checked too.
  EXPECT_EQ(hub.Platforms[0]->TyrePos.at(0)->gameObject()->name(), "TyrePos4");
}

// Index 0 is the classic design and index 1 the alternative, in PlatformMeshes and in tyreRef
// alike. The switch has to move the type, the flag, the meshes and the slot list together, and a
// second press has to undo it.
TEST(Parts, TheBodySwitchTogglesToTheAlternativeDesignAndBack) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.Tap(kBody);
  l.AddTyreFromPopUp();
  l.AddTyreFromPopUp();
  ASSERT_EQ(hub.ActiveTyres.size(), 2u);
  MainPart* body = hub._MainPart.Get();
  PlatformMesh* bodyLook = body->GetComponentInChildren<PlatformMesh>();
  PlatformMesh* platformLook = hub.ActivePlatforms[0]->GetComponentInChildren<PlatformMesh>();

  TapSwap(l);
  EXPECT_EQ(hub.PlatformType, CarManager::platformtype::Mesh1);
  EXPECT_TRUE(hub.isTriangularMesh);
  EXPECT_TRUE(bodyLook->PlatformMeshes[1]->activeSelf());
  EXPECT_FALSE(bodyLook->PlatformMeshes[0]->activeSelf());
  EXPECT_TRUE(platformLook->PlatformMeshes[1]->activeSelf());
  // Compares the slot objects themselves, because the number of slots cannot tell the designs
  // apart: it is 3 + 4 = 7 in both.
  EXPECT_EQ(hub.TyrePositions[0].Get(), body->tyreRef[1]->tyrePossesRef[0].Get());
  EXPECT_EQ(hub.TyrePositions.size(), 3u + 4u);
  EXPECT_EQ(hub.ActiveTyres.size(), 2u) << "the tyres come back on the new body's slots";
  // A tyre still tied to a slot under a switched-off object would be counted in ActiveTyres all
  // the same, so each tyre's slot must be active along with its parents.
  for (const auto& t : hub.ActiveTyres) EXPECT_TRUE(t->currentTyrePos->gameObject()->activeInHierarchy());

  // The strip may still be scrolled from the first swap; TapSwap looks again before it scrolls, so
  // it can simply be called twice.
  TapSwap(l);
  EXPECT_EQ(hub.PlatformType, CarManager::platformtype::Mesh0);
  EXPECT_FALSE(hub.isTriangularMesh);
  EXPECT_TRUE(bodyLook->PlatformMeshes[0]->activeSelf());
  EXPECT_EQ(hub.TyrePositions[0].Get(), body->tyreRef[0]->tyrePossesRef[0].Get());
  EXPECT_EQ(hub.ActiveTyres.size(), 2u);
}

// Slot numbers start at 1 and TyrePositions at 0, so a drop on TyrePositions[2] must give slot
// number 3.
TEST(Parts, ADraggedTyreDropsIntoAFreeSlot) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  Tyre* tyre = hub.ActiveTyres.at(0).Get();
  ASSERT_EQ(SlotNumber(tyre), 1);
  // Kept before the drag, because the drop points currentTyrePos at the new slot and the old one
  // could no longer be reached through the tyre.
  TyrePosition* from = tyre->currentTyrePos.Get();
  l.DragWorld(tyre->transform()->position(), At(hub.TyrePositions[2]));
  EXPECT_EQ(SlotNumber(tyre), 3);
  // Occupancy is held in three places: the slot's flag, the slot's Tyre reference and the tyre's
  // currentTyrePos. A move has to update them all, on the slot left as well as on the slot taken.
  EXPECT_FALSE(from->isPositionOccupied);
  EXPECT_EQ(from->Tyre.Get(), nullptr);
  EXPECT_EQ(hub.TyrePositions[2]->Tyre.Get(), tyre);
  ExpectSeatedAt(tyre->transform()->position(), At(hub.TyrePositions[2]));
  EXPECT_FALSE(tyre->inHand);
  EXPECT_FALSE(hub.inHand);
  EXPECT_FALSE(tyre->capCol->isTrigger()) << "solid again after the drop";
  // The wheel keeps its own start position, which must follow the tyre to the new slot. Height is
  // left out of the comparison since the suspension may shift it.
  EXPECT_NEAR(tyre->_wheel->WheelstartPos.x, tyre->transform()->localPosition().x, 1e-5f);
  EXPECT_NEAR(tyre->_wheel->WheelstartPos.z, tyre->transform()->localPosition().z, 1e-5f);
}

TEST(Parts, WhileDraggingOverAFreeSlotItsMarkerShowsAndHidesOnRelease) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  Tyre* tyre = hub.ActiveTyres.at(0).Get();
  TyreHighlight* marker = hub.TyrePositions[1]->TyreHighlight.Get();
  ASSERT_FALSE(marker->gameObject()->activeSelf());
  const engine::Vec2 a = l.ScreenOf(tyre->transform()->position());
  const engine::Vec2 b = l.ScreenOf(At(hub.TyrePositions[1]));
  l.finger.Down(a);
  // Twenty equal moves, each 5% of the way: i = 1 gives 0.05 and i = 20 lands on b. Without the
  // cast to float, i / 20 would be 0 until the last move.
  for (int i = 1; i <= 20; ++i) l.finger.Move(a + (b - a) * (float(i) / 20));
  // Stays over the slot with the finger still down, so that the marker and the target are read in
  // mid-drag and not after the drop.
  for (int i = 0; i < 5; ++i) l.finger.Move(b);
  EXPECT_TRUE(tyre->inHand);
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  EXPECT_EQ(tyre->TargetTyrePos.Get(), hub.TyrePositions[1].Get());
  l.finger.Up();
  EXPECT_FALSE(marker->gameObject()->activeSelf());
  EXPECT_EQ(SlotNumber(tyre), 2);
}

// An occupied slot refuses the drop: the tyres do not trade places, and the dragged one goes back
// to the slot it came from.
TEST(Parts, DroppingOnASlotHeldByAnotherTyreLeavesBothInPlace) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  l.AddTyreFromPopUp();
  Tyre* first = hub.ActiveTyres.at(0).Get();
  Tyre* second = hub.ActiveTyres.at(1).Get();
  ASSERT_EQ(SlotNumber(first), 1);
  ASSERT_EQ(SlotNumber(second), 2);
  l.DragWorld(first->transform()->position(), second->transform()->position());
  EXPECT_EQ(SlotNumber(first), 1);
  EXPECT_EQ(SlotNumber(second), 2);
  // The slot number would also be right for a tyre left hanging where the finger let go, so its
  // position is checked as well.
  ExpectSeatedAt(first->transform()->position(), At(hub.TyrePositions[0]));
  EXPECT_EQ(hub.TyrePositions[1]->Tyre.Get(), second);
  EXPECT_TRUE(hub.TyrePositions[0]->isPositionOccupied);
}

TEST(Parts, ALargeTyreBlocksTheSlotsBesideIt) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp(3);  // the large size
  Tyre* large = hub.ActiveTyres.at(0).Get();
  ASSERT_EQ(large->TyreEnumSize, tyreEnumSize::large);
  // The overlap is noticed by a physics trigger, so simulated time has to pass before IsFree can
  // answer for it.
  l.game.Seconds(0.2);
  EXPECT_FALSE(hub.TyrePositions[1]->IsFree()) << "its body overlaps the neighbouring slot's side trigger";
  l.AddTyreFromPopUp(1);
  ASSERT_EQ(hub.ActiveTyres.size(), 2u);
  // Slot 2 would be next in order, as it is after a tyre of the default size; being blocked, it is
  // passed over for slot 3.
  EXPECT_EQ(SlotNumber(hub.ActiveTyres[1].Get()), 3);
}

TEST(Parts, ADragThatEndsOverTheDeleteButtonSeatsTheTyreAndKeepsIt) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  Tyre* tyre = hub.ActiveTyres.at(0).Get();
  // Across slot 2 (it becomes the target), then onto the delete button.
  const engine::Vec2 a = l.ScreenOf(tyre->transform()->position());
  const engine::Vec2 mid = l.ScreenOf(At(hub.TyrePositions[1]));
  const engine::Vec2 del = l.ScreenOfHud(kDelete);
  l.finger.Down(a);
  for (int i = 1; i <= 15; ++i) l.finger.Move(a + (mid - a) * (float(i) / 15));
  for (int i = 0; i < 4; ++i) l.finger.Move(mid);
  for (int i = 1; i <= 15; ++i) l.finger.Move(mid + (del - mid) * (float(i) / 15));
  // Read before the finger lifts, which shows that reaching the UI seats the tyre, not the
  // release.
  EXPECT_FALSE(tyre->inHand) << "the drag ends as soon as the finger is over the UI";
  EXPECT_EQ(SlotNumber(tyre), 2);
  l.finger.Up();
  // Leaves time for a deletion to take effect, so that the checks below would catch one.
  l.game.Seconds(0.3);
  EXPECT_TRUE(tyre->gameObject()->activeInHierarchy()) << "lifting over the delete button deletes nothing";
  EXPECT_EQ(SlotNumber(tyre), 2);
  EXPECT_EQ(hub.ActiveTyres.size(), 1u);
}

TEST(Parts, ATyreKindShowsOnlyItsMeshAndSizesTheColliderAndWheel) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  Tyre* tyre = hub.ActiveTyres.at(0).Get();
  // The kinds go down as well as up. A setter that only switched meshes on would leave kind 5
  // showing when kind 0 is checked.
  for (int kind : {5, 0, 11}) {
    tyre->TyreSetter(kind);
    for (size_t i = 0; i < tyre->TyreMeshes.size(); ++i)
      EXPECT_EQ(tyre->TyreMeshes[i]->activeSelf(), int(i) == kind) << "kind " << kind << " mesh " << i;
    // Each mesh carries a capsule with its kind's dimensions, so the expected sizes come from
    // there and need no table in the test.
    const auto* size = tyre->TyreMeshes[size_t(kind)]->GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(tyre->capCol->radius(), size->radius());
    EXPECT_FLOAT_EQ(tyre->capCol->height(), size->height());
    EXPECT_FLOAT_EQ(tyre->_wheel->radius, size->radius());
    EXPECT_TRUE(tyre->capCol->enabled());
    // The kind is saved under the tyre's ID written as text, so a tyre with ID 7 would use the key
    // "7".
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::to_string(tyre->TyreID)), kind);
  }
}

TEST(Parts, AWeightDraggedUpAndDownStaysAtItsStartHeightPlusATenth) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.Tap(kWeight, 1.2);
  Weight* weight = hub.ActiveWeights.at(0).Get();
  // minY lies a tenth above the start height. If it were 0.5, start would be 0.4 and the height
  // expected throughout the drag 0.5 again.
  const float start = weight->minY - 0.1f;
  const engine::Vec3 p = weight->transform()->position();
  const engine::Vec2 a = l.ScreenOf(p);
  l.finger.Down(a);
  // Each offset counts from the touch point a, not from the move before, so going from 260 to -200
  // is a jump of 460 downwards.
  for (float dy : {120.0f, 260.0f, -200.0f, -420.0f}) {
    l.finger.Move(a + engine::Vec2{0, dy});
    EXPECT_NEAR(weight->transform()->localPosition().y, start + 0.1f, 1e-4f);
    EXPECT_TRUE(hub.inHand);
  }
  l.finger.Up();
  EXPECT_FALSE(hub.inHand);
  EXPECT_FALSE(weight->rigidBody->isKinematic());
}

TEST(Parts, AWeightDraggedOntoTheOtherSlotMovesThere) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.Tap(kWeight, 1.2);
  Weight* weight = hub.ActiveWeights.at(0).Get();
  WeightPosition* from = weight->currentWeightPos.Get();
  WeightPosition* to = hub.WeightPositions[1].Get();
  ASSERT_EQ(from, hub.WeightPositions[0].Get());
  l.DragWorld(weight->transform()->position(), to->transform()->position());
  EXPECT_EQ(weight->currentWeightPos.Get(), to);
  // Being a child of the slot, the weight moves along with it.
  EXPECT_EQ(weight->transform()->parent(), to->transform());
  EXPECT_TRUE(to->isPositionOccupied);
  EXPECT_FALSE(from->isPositionOccupied);
  EXPECT_EQ(hub.currentOutlinedObj.Get(), weight->GetComponent<engine::Outline>());
}

TEST(Parts, WhileATyreTouchesACarUnSetObjectPartsCannotBePickedUp) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  Tyre* tyre = hub.ActiveTyres.at(0).Get();
  // A prop that drops onto the tyre and rests on it (held upright so it does not roll off).
  engine::GameObject* prop = l.game.Spawn("Prop");
  prop->transform()->SetPosition(tyre->transform()->position() + engine::Vec3{0, 0.3f, 0});
  prop->AddComponent<engine::BoxCollider>()->SetSize({0.08f, 0.08f, 0.08f});
  using C = engine::RigidbodyConstraints;
  prop->AddComponent<engine::Rigidbody>()->SetConstraints(C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation);
  prop->AddComponent<CarUnSetBoolEnabler>();
  // Waits for the prop to fall and make contact; dragging earlier would find the parts still free
  // to be picked up.
  ASSERT_TRUE(l.game.RunUntil([&] { return hub.CarUnSetBool; }, 1.0));
  l.DragWorld(tyre->transform()->position(), At(hub.TyrePositions[2]));
  EXPECT_EQ(SlotNumber(tyre), 1);
  EXPECT_FALSE(tyre->CurrTyreIndexBool);
  prop->transform()->SetPosition({0, 5, 5});  // lifted away: the contact ends
  l.game.Frames(3);
  EXPECT_FALSE(hub.CarUnSetBool);
}

TEST(Parts, ATouchOnTheUiNeverReachesTheParts) {
  CarLevel l(kPlainBuild);
  CarManager& hub = l.hub();
  l.AddTyreFromPopUp();
  l.AddTyreFromPopUp();
  Tyre* first = hub.ActiveTyres.at(0).Get();
  Tyre* second = hub.ActiveTyres.at(1).Get();
  // The tyre added last holds the outline. Had the first one held it, a touch leaking through the
  // overlay would change nothing visible.
  ASSERT_EQ(hub.currentOutlinedObj.Get(), second->GetComponent<engine::Outline>());
  // The intro's full-screen button lies over everything while it is shown.
  engine::GameObject* overlay = l.At("HUD/ScreenTapZoomIn");
  overlay->SetActive(true);
  l.DragWorld(first->transform()->position(), At(hub.TyrePositions[2]));
  EXPECT_EQ(hub.currentOutlinedObj.Get(), second->GetComponent<engine::Outline>());
  EXPECT_EQ(SlotNumber(first), 1);
  overlay->SetActive(false);
  // The same tyre answers once the overlay is off, so it was the overlay that stopped the drag
  // above.
  l.TapWorld(first->transform()->position());
  EXPECT_EQ(hub.currentOutlinedObj.Get(), first->GetComponent<engine::Outline>());
}
