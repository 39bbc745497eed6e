// The event system: which control a touch reaches, what it is told, and in which order.
#include "UiTest.h"

#include "engine/render/Camera.h"
#ifdef GAPCAR_UI_HAS_PHYSICS
#include "engine/physics/BoxCollider.h"
#endif

namespace uitest {
namespace {

using engine::Vec2;
using ::testing::ElementsAre;

// The middle of a 1080 × 1920 screen; controls placed at {0, 0} lie under it.
const Vec2 kCentre{540, 960};

// The expected clicks are empty where the front control must swallow the tap: it does not click,
// and neither does what lies behind it.
struct HitCase {
  const char* name;
  void (*arrange)(engine::Button* back, engine::Button* front, engine::Button* top);
  std::vector<std::string> clicks;
};

class HitOrder : public UiTest, public ::testing::WithParamInterface<HitCase> {};

// The three buttons are 600, 300 and 100 wide around the same point, so the tap is inside all of
// them. Who gets it depends only on drawing order and on what the case arranged.
TEST_P(HitOrder, TheTopmostCatcherTakesTheTap) {
  // Back and Front on canvas A (Front is the later sibling, so on top); Top on canvas B, sorted above A.
  engine::GameObject* a = MakeCanvas("A", 0);
  engine::GameObject* b = MakeCanvas("B", 1);
  engine::Button* back = MakeButton("Back", a, {0, 0}, 600);
  engine::Button* front = MakeButton("Front", a, {0, 0}, 300);
  engine::Button* top = MakeButton("Top", b, {0, 0}, 100);
  // Top starts hidden, so the cases that say nothing about it are decided between Back and Front.
  top->gameObject()->SetActive(false);
  // Arranged before the first frame, so the tap meets a tree that has been laid out in its final
  // form.
  GetParam().arrange(back, front, top);
  game.Frames(1);
  engine::testing::Pointer finger(game.engine());
  finger.Tap(kCentre);
  EXPECT_EQ(Events(), GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitOrder,
    ::testing::Values(
        HitCase{"LaterSiblingIsOnTop", [](engine::Button*, engine::Button*, engine::Button*) {}, {"Front:click"}},
        HitCase{"HigherSortOrderCanvasWins",
                [](engine::Button*, engine::Button*, engine::Button* t) { t->gameObject()->SetActive(true); }, {"Top:click"}},
        HitCase{"NonInteractableBlocksWithoutClicking",
                [](engine::Button*, engine::Button* f, engine::Button*) { f->SetInteractable(false); }, {}},
        HitCase{"NotARaycastTargetLetsTheTouchThrough",
                [](engine::Button*, engine::Button* f, engine::Button*) {
                  // The image is what catches the touch for the button; once it stops doing so,
                  // the button behind is next in line.
                  f->GetComponent<engine::Image>()->raycastTarget = false;
                },
                {"Back:click"}},
        HitCase{"ScaledToNothingLetsTheTouchThrough",
                [](engine::Button*, engine::Button* f, engine::Button*) { f->transform()->SetLocalScale({0, 0, 0}); },
                {"Back:click"}},
        HitCase{"DisabledImageLetsTheTouchThrough",
                [](engine::Button*, engine::Button* f, engine::Button*) { f->GetComponent<engine::Image>()->SetEnabled(false); },
                {"Back:click"}},
        HitCase{"GroupThatDoesNotBlockLetsTheTouchThrough",
                [](engine::Button*, engine::Button* f, engine::Button*) {
                  // This flag removes the control from hit testing, so the tap goes on to Back.
                  f->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
                },
                {"Back:click"}},
        HitCase{"LockedGroupBlocksWithoutClicking",
                [](engine::Button*, engine::Button* f, engine::Button*) {
                  // The other group flag leaves the control in the way: it still catches the tap
                  // but does not click, so Back gets nothing.
                  f->gameObject()->AddComponent<engine::CanvasGroup>()->interactable = false;
                },
                {}},
        HitCase{"DisabledCanvasIsNotHit",
                [](engine::Button*, engine::Button*, engine::Button* t) {
                  t->gameObject()->SetActive(true);
                  // Top's parent is canvas B. Top itself is active here, so the disabled canvas
                  // alone is what keeps it from being hit.
                  t->transform()->parent()->gameObject()->GetComponent<engine::Canvas>()->SetEnabled(false);
                },
                {"Front:click"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The label covers the button and is hit first, but it has no click handler, so the click goes up
// to its parent. Both objects still appear in the raycast, topmost first.
TEST_F(UiTest, ALabelPassesItsTouchToTheButtonBelowIt) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::Button* button = MakeButton("Button", canvas, {0, 0}, 300);
  engine::GameObject* label = MakeRect("Label", button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  label->AddComponent<engine::Text>()->text = "Go";
  game.Frames(1);
  auto* es = engine::EventSystem::current();
  auto hits = es->RaycastAll(kCentre);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, label);
  EXPECT_EQ(hits[0].gameObject->layer(), engine::LayerMask::NameToLayer("UI"));
  engine::testing::Pointer(game.engine()).Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("Button:click"));
}

// A button has two kinds of handler: calls bound by name, as content makes them, and listeners
// added in code. The bound ones run first. The test also changes the listeners while they run.
TEST_F(UiTest, ClickHandlersRunContentCallsFirstThenListenersInOrder) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* target = game.Spawn("Target");
  target->AddComponent<CallRecorder>();
  engine::GameObject* go = MakeRect("Button", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
  go->AddComponent<engine::Image>();
  auto* b = go->AddComponent<engine::Button>();
  // Pushed straight into the list that content would fill, with the target, the method name and a
  // fixed argument.
  b->onClick.calls.push_back({engine::Ref<engine::GameObject>(target), "Record", engine::MethodArg(std::string("bound"))});
  b->onClick.calls.push_back({engine::Ref<engine::GameObject>(target), "Ping", {}});
  engine::ListenerId first = b->onClick.AddListener([] { Events().push_back("first"); });
  // Changes the list from inside a call. What it adds must wait for the next click, and removing
  // "first" again on later clicks has nothing left to remove.
  b->onClick.AddListener([b, first] {
    Events().push_back("second");
    b->onClick.RemoveListener(first);
    b->onClick.AddListener([] { Events().push_back("added-while-running"); });
  });
  EXPECT_EQ(b->onClick.GetPersistentMethodName(0), "Record");
  // Two calls are bound, so index 5 is past the end and gives an empty name instead of failing.
  EXPECT_EQ(b->onClick.GetPersistentMethodName(5), "");

  engine::testing::Pointer finger(game.engine());
  finger.Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("bound", "Target:ping", "first", "second"));

  Events().clear();
  b->Press();  // as a tap would, in the same order
  // "first" is gone and the listener added during the tap now runs. This press adds another one,
  // which again does not run in the same round, so the name appears once.
  EXPECT_THAT(Events(), ElementsAre("bound", "Target:ping", "second", "added-while-running"));

  Events().clear();
  b->onClick.RemoveAllListeners();  // the content-bound calls stay
  finger.Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("bound", "Target:ping"));
}

// Both components on Go hear the press. The one that took it also gets the release, even with the
// finger elsewhere, which is what lets a held control let go properly.
TEST_F(UiTest, AHeldPressGoesDownThenUpToTheSameControlWhereverTheFingerEnds) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = MakeRect("Go", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
  go->AddComponent<engine::Image>();
  auto* rec = go->AddComponent<HoldRecorder>();
  auto* trigger = go->AddComponent<engine::EventTrigger>();
  // The entry is kept so that its listener can be removed by id further down.
  auto entry = trigger->AddEntry(engine::EventTriggerType::PointerDown);
  engine::ListenerId id = entry->callback.AddListener([](engine::PointerEventData& e) {
    Events().push_back("trigger:down@" + std::to_string(int(e.pressPosition.x)));
  });
  game.Frames(1);
  engine::testing::Pointer finger(game.engine());
  finger.Down(kCentre);
  // A second with the finger still: holding must neither end the press nor repeat it, as the log
  // shows later.
  game.engine().RunSeconds(1.0);
  EXPECT_TRUE(rec->held);
  EXPECT_TRUE(engine::EventSystem::current()->IsPointerOverGameObject());
  finger.Move({20, 20});  // off the control: the release still goes to it, but it is no click
  finger.Up();
  EXPECT_THAT(Events(), ElementsAre("Go:down", "trigger:down@540", "Go:up"));
  EXPECT_FALSE(rec->held);

  // The listener is removed from its entry: the next press reaches only the holder.
  EXPECT_TRUE(entry->callback.RemoveListener(id));
  Events().clear();
  finger.Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("Go:down", "Go:up", "Go:click"));
}

// The view is 500 wide, from x 290 to 790, over content 1500 wide, leaving 1000 to scroll.
// Dragging 200 left puts the content at -200, a normalized position of 200 / 1000 = 0.2.
TEST_F(UiTest, DraggingFromAButtonScrollsTheViewWithoutAClick) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* view = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 300});
  view->AddComponent<engine::Image>();
  view->AddComponent<engine::RectMask2D>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  engine::GameObject* content = MakeRect("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {}, {1500, 0});
  scroll->content = RT(content);
  scroll->vertical = false;
  // Without this the content could glide on after the release and the final position would not be
  // the drag's own length.
  scroll->inertia = false;
  MakeButton("Cell", content, {0, 0}, 200);
  // MakeButton anchors to the centre. Moving the anchor to the middle of the content's left edge
  // makes the 400 below count from that edge.
  RT(content->transform()->GetChild(0)->gameObject())->SetAnchors({0, 0.5f}, {0, 0.5f});
  RT(content->transform()->GetChild(0)->gameObject())->SetAnchoredPosition({400, 0});
  game.Frames(1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4);
  // The cell sits at x 290 + 400 = 690 on screen.
  engine::testing::Pointer finger(game.engine());
  finger.Drag({690, 960}, {490, 960}, 0.2);
  // The cell travels with the content from 690 to 490, so the finger is still over it on release.
  // It is the drag that cancels the click, not leaving the control.
  EXPECT_TRUE(Events().empty());
  EXPECT_NEAR(RT(content)->anchoredPosition().x, -200, 1.0);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 200.0f / 1000.0f, 1e-3);
}

// The horizontal range is 1500 - 500 = 1000 and the vertical one 2400 - 600 = 1800. The setters
// are checked with no frame in between, so they must move the content at once.
TEST_F(UiTest, ScrollNormalizedPositionsAtBothEnds) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  // A horizontal strip (0 at the left end) and a vertical map (0 at the bottom end).
  engine::GameObject* hView = MakeRect("HView", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {500, 200});
  auto* h = hView->AddComponent<engine::ScrollRect>();
  h->vertical = false;
  engine::GameObject* hContent = MakeRect("HContent", hView, {0, 0}, {0, 1}, {0, 0.5f}, {}, {1500, 0});
  h->content = RT(hContent);
  engine::GameObject* vView = MakeRect("VView", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {400, 600});
  vView->AddComponent<engine::Image>();  // catches the touches that drag it
  auto* v = vView->AddComponent<engine::ScrollRect>();
  v->horizontal = false;
  engine::GameObject* vContent = MakeRect("VContent", vView, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 2400});
  v->content = RT(vContent);
  game.Frames(1);

  auto [hvMin, hvMax] = Corners(hView);
  auto [vvMin, vvMax] = Corners(vView);
  EXPECT_NEAR(h->horizontalNormalizedPosition(), 0, 1e-4);
  EXPECT_NEAR(Corners(hContent).first.x, hvMin.x, 1e-3);  // left ends together
  h->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(Corners(hContent).second.x, hvMax.x, 1e-3);  // right ends together
  EXPECT_NEAR(h->horizontalNormalizedPosition(), 1, 1e-4);
  h->SetHorizontalNormalizedPosition(0.5f);
  // Half of the 1000 units, to the left.
  EXPECT_NEAR(RT(hContent)->anchoredPosition().x, -500, 1e-3);

  EXPECT_NEAR(v->verticalNormalizedPosition(), 1, 1e-4);  // top-anchored content starts at the top
  v->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Corners(vContent).first.y, vvMin.y, 1e-3);  // bottom ends together
  v->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(Corners(vContent).second.y, vvMax.y, 1e-3);

  // Dragged past the top end, the view springs back to it once released.
  engine::testing::Pointer finger(game.engine());
  Vec2 c{(vvMin.x + vvMax.x) / 2, (vvMin.y + vvMax.y) / 2};
  // Drags downwards from the top end, which pulls the content's top edge below the view's. 1.05
  // stands for 90 of the 1800 units, well short of the 300 dragged, so the view may resist the
  // pull.
  finger.Drag(c, c - Vec2{0, 300}, 0.2);
  EXPECT_GT(v->verticalNormalizedPosition(), 1.05f);
  game.engine().RunSeconds(1.0);
  EXPECT_NEAR(v->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(UiTest, SliderFollowsThePressAndReportsItsValue) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* go = MakeRect("Zoom", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800, 80});
  go->AddComponent<engine::Image>();
  engine::GameObject* area = MakeRect("Area", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  engine::GameObject* handle = MakeRect("Handle", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {60, 0});
  handle->AddComponent<engine::Image>();
  auto* slider = go->AddComponent<engine::Slider>();
  slider->handleRect = RT(handle);
  slider->minValue = 1;
  slider->maxValue = 3;
  // Logged in whole hundredths, so 2.5 reads as 250 and small float errors vanish.
  slider->onValueChanged.AddListener([](float v) { Events().push_back("value " + std::to_string(int(std::lround(v * 100)))); });
  game.Frames(1);
  engine::testing::Pointer finger(game.engine());
  finger.Down({140 + 600, 960});  // three quarters along the 800-wide track
  // The press alone sets the value; no drag is needed.
  EXPECT_NEAR(slider->value(), 2.5f, 1e-3);
  // The handle is 60 wide, so its left edge plus 30 is its centre, which must lie under the
  // finger.
  EXPECT_NEAR(Corners(handle).first.x + 30, 740, 1e-2);
  finger.Move({140 + 200, 960});
  finger.Up();
  EXPECT_NEAR(slider->value(), 1.5f, 1e-3);
  // One report for the press and one for the move. The release changes no value and reports
  // nothing.
  EXPECT_THAT(Events(), ElementsAre("value 250", "value 150"));
}

#ifdef GAPCAR_UI_HAS_PHYSICS
// The box stands at the origin, straight ahead of the camera, so the screen's centre lies over
// both it and the button. The first tap must stop at the button; with the button hidden, the same
// tap reaches the box, which proves it could be hit all along.
TEST_F(UiTest, ATouchOnTheUiNeverReachesTheWorldUnderIt) {
  engine::GameObject* camGo = game.Spawn("Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<engine::Camera>();
  camGo->transform()->SetPosition({0, 0, -10});
  engine::GameObject* box = game.Spawn("Box");
  box->AddComponent<engine::BoxCollider>();
  box->AddComponent<HoldRecorder>();
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::Button* button = MakeButton("Button", canvas, {0, 0}, 200);
  game.Frames(2);
  engine::testing::Pointer finger(game.engine());
  finger.Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("Button:click"));
  Events().clear();
  button->gameObject()->SetActive(false);
  game.Frames(1);
  finger.Tap(kCentre);
  EXPECT_THAT(Events(), ElementsAre("Box:down", "Box:up", "Box:click"));
}
#endif

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// The canvas is 200 units wide at a scale of 0.01. Left, at -50, is centred on world x -0.5 and
// spans -0.9 to -0.1; Right mirrors it, so the two never overlap and the tap can belong to one
// only.
TEST_F(UiTest, WorldSpaceCanvasesAreTouchedThroughTheirCamera) {
  engine::GameObject* camGo = game.Spawn("Camera");
  camGo->SetTag("MainCamera");
  camGo->AddComponent<engine::Camera>();
  camGo->transform()->SetPosition({0, 0, -10});
  // A 200 × 100 canvas shown 2 × 1 world units wide at the origin, facing the camera.
  engine::GameObject* canvas = game.Spawn("Station");
  auto* c = canvas->AddComponent<engine::Canvas>();
  c->renderMode = engine::RenderMode::WorldSpace;
  RT(canvas)->SetSizeDelta({200, 100});
  // It was an overlay until now, placed on the screen; put it in the world.
  canvas->transform()->SetPosition({0, 0, 0});
  canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
  engine::Button* left = MakeButton("Left", canvas, {-50, 0}, 80);
  MakeButton("Right", canvas, {50, 0}, 80);
  game.Frames(1);
  // The tap point comes from the camera's own projection, so the test does not depend on the field
  // of view or screen size.
  engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint({-0.5f, 0, 0});
  engine::testing::Pointer finger(game.engine());
  finger.Tap({screen.x, screen.y});
  EXPECT_THAT(Events(), ElementsAre("Left:click"));
  // The opposite direction: the driver's idea of where the button is on screen must agree with
  // that projection to half a pixel.
  auto p = engine::testing::ScreenPointOf(left->gameObject());
  ASSERT_TRUE(p.has_value());
  EXPECT_NEAR(p->x, screen.x, 0.5);
  EXPECT_NEAR(p->y, screen.y, 0.5);
}

}  // namespace
}  // namespace uitest
