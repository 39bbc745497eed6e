// What the UI keeps from one frame to the next (laid-out text, the canvas groups above a control, a parent's list
// of child rectangles, a scroll view's bounds) follows every change made between frames.
#include "UiTest.h"

#include "engine/render/Draw2D.h"

namespace uitest {
namespace {

using engine::Vec2;

// The middle of a 1080 × 1920 screen, where a button made at {0, 0} sits.
const Vec2 kCentre{540, 960};

// ---- a control under a group that stops it

struct LockCase {
  const char* name;
  /// Locks the button (or the tree above it) after it has taken one tap.
  void (*lock)(UiTest& t, engine::Button* button, engine::GameObject* panel, engine::GameObject* canvas);
};

// The case lambdas get a plain UiTest&, whose helpers are protected. This class opens up what they
// need, and a lambda reaches it by casting back to Locks.
class Locks : public UiTest, public ::testing::WithParamInterface<LockCase> {
 public:
  engine::testing::TestGame& Game() { return game; }
  // Anchored to all four corners with no extra size, so it fills its parent and keeps the button's
  // centre at the screen's centre.
  engine::GameObject* Rect(const std::string& name, engine::GameObject* parent) {
    return MakeRect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
  }
};

// The tree is Canvas > Outer > Panel > Go. The first tap has to click, which also proves the
// button was usable before the lock; the second must add nothing. One "Go:click" in the log covers
// both.
TEST_P(Locks, AControlLockedBetweenTapsStopsClicking) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* outer = Rect("Outer", canvas);
  engine::GameObject* panel = Rect("Panel", outer);
  engine::CanvasGroup* open = outer->AddComponent<engine::CanvasGroup>();
  // Outer carries a group from the start, but switched off, so it has no say until a case enables
  // it.
  open->SetEnabled(false);
  engine::Button* button = MakeButton("Go", panel, {0, 0});
  game.Frames(1);
  engine::testing::Pointer finger(game.engine());
  finger.Tap(kCentre);
  GetParam().lock(*this, button, panel, canvas);
  // A frame between the lock and the second tap lets the button take up its new state, which is
  // checked at the end.
  game.Frames(1);
  finger.Tap(kCentre);
  EXPECT_EQ(Events(), std::vector<std::string>{"Go:click"});
  EXPECT_EQ(button->currentState(), engine::Selectable::State::Disabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Locks,
    ::testing::Values(
        LockCase{"GroupAddedAbove",
                 [](UiTest&, engine::Button*, engine::GameObject* panel, engine::GameObject*) {
                   panel->AddComponent<engine::CanvasGroup>()->interactable = false;
                 }},
        LockCase{"GroupAboveClearsItsFlag",
                 [](UiTest&, engine::Button*, engine::GameObject* panel, engine::GameObject*) {
                   // Outer's group remains disabled here; the lock in this case comes from the new
                   // group on Panel.
                   panel->transform()->parent()->gameObject()->GetComponent<engine::CanvasGroup>()->interactable = true;
                   auto* g = panel->AddComponent<engine::CanvasGroup>();
                   g->interactable = true;
                   // A frame with the group open, then its flag alone changes.
                   engine::Engine::Current()->RunFrames(1);
                   // No group is added, enabled or moved at this point. A remembered list of
                   // groups would still be right, so this passes only if the flag itself is read
                   // again.
                   g->interactable = false;
                 }},
        LockCase{"DisabledGroupAboveEnabled",
                 [](UiTest&, engine::Button*, engine::GameObject* panel, engine::GameObject*) {
                   auto* g = panel->transform()->parent()->gameObject()->GetComponent<engine::CanvasGroup>();
                   // Clearing the flag on a disabled group locks nothing yet; enabling it on the
                   // next line is the change under test.
                   g->interactable = false;
                   g->SetEnabled(true);
                 }},
        LockCase{"MovedUnderALockedPanel",
                 [](UiTest& t, engine::Button* button, engine::GameObject*, engine::GameObject* canvas) {
                   auto& self = static_cast<Locks&>(t);
                   engine::GameObject* locked = self.Rect("Locked", canvas);
                   locked->AddComponent<engine::CanvasGroup>()->interactable = false;
                   // No group changes here, only the button's ancestors. Locked fills the canvas
                   // as Panel did, so the button stays under the tap point.
                   button->transform()->SetParent(locked->transform(), false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A control locked while nobody watched shows its disabled tint in the first picture taken after.
TEST_F(UiTest, AFadeEndsInFramesThatBuildNoDrawing) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::Button* button = MakeButton("Delete", canvas, {0, 0});
  game.Frames(1);
  // Recording is a global switch, so the destructor turns it back on however the block is left;
  // otherwise later drawing would record nothing.
  struct Unwatched {
    Unwatched() { engine::Draw2D::SetRecording(false); }
    ~Unwatched() { engine::Draw2D::SetRecording(true); }
  };
  {
    Unwatched unwatched;
    button->SetInteractable(false);
    // Time for the tint to fade fully while no drawing is recorded.
    game.Seconds(0.5);
  }
  // Empties the list so that the vertices read below come from this one DrawAll.
  engine::Draw2D::Clear();
  engine::EventSystem::current()->DrawAll();
  const auto& drawn = engine::Draw2D::commands().vertices;
  ASSERT_FALSE(drawn.empty());
  // The button's image is the only graphic on the canvas, so the first vertex carries its tint. A
  // fade that had stalled while unrecorded would still show an alpha short of the disabled one.
  EXPECT_NEAR(drawn.front().color.a, button->disabledColor.a, 1e-4);
}

// ---- laid-out text

/// The frame's 2D list as positions and atlas coordinates.
std::vector<float> DrawnText() {
  // Four floats a vertex: x, y, u, v. Colour is left out, so two lists are equal when the same
  // glyphs stand in the same places and read the same part of the atlas.
  std::vector<float> out;
  for (const engine::Vertex2D& v : engine::Draw2D::commands().vertices)
    for (float f : {v.position.x, v.position.y, v.uv.x, v.uv.y}) out.push_back(f);
  return out;
}

struct TextCase {
  const char* name;
  void (*change)(engine::Text* label, engine::RectTransform* rect);
};

class TextChanges : public UiTest, public ::testing::WithParamInterface<TextCase> {
 protected:
  // Called twice in a test with the same values, so the two labels can differ only by what is done
  // to them afterwards.
  engine::Text* Label(engine::GameObject* canvas) {
    engine::GameObject* go = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 300});
    auto* t = go->AddComponent<engine::Text>();
    t->text = "Hold to drive";
    t->fontSize = 60;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
  }
  // The frame lets pending changes reach the layout; the clear then keeps that frame's own drawing
  // out of the result.
  std::vector<float> Drawn() {
    game.Frames(1);
    engine::Draw2D::Clear();
    engine::EventSystem::current()->DrawAll();
    return DrawnText();
  }
};

// Draws a label, changes it and draws it again, then compares that with a second label which had
// the change before its first drawing. Any layout kept from before the change would make the two
// differ.
TEST_P(TextChanges, ALabelChangedAfterBeingDrawnDrawsAsANewOne) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::Text* label = Label(canvas);
  const std::vector<float> before = Drawn();
  ASSERT_FALSE(before.empty());
  GetParam().change(label, RT(label->gameObject()));
  const std::vector<float> changed = Drawn();
  // Hides the changed label so the last drawing holds the fresh one alone, in the same place.
  label->gameObject()->SetActive(false);
  engine::Text* fresh = Label(canvas);
  GetParam().change(fresh, RT(fresh->gameObject()));
  const std::vector<float> expected = Drawn();
  // Guards the case itself: if the change made no visible difference, a stale layout would pass
  // the next check too.
  EXPECT_NE(expected, before);
  EXPECT_EQ(changed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextChanges,
    ::testing::Values(TextCase{"Text", [](engine::Text* t, engine::RectTransform*) { t->text = "Hold Go to drive"; }},
                      TextCase{"SetText", [](engine::Text* t, engine::RectTransform*) { t->SetText("200"); }},
                      TextCase{"FontSize", [](engine::Text* t, engine::RectTransform*) { t->fontSize = 40; }},
                      TextCase{"Font",
                               [](engine::Text* t, engine::RectTransform*) {
                                 t->font = engine::FontLibrary::Find("DejaVuSans");
                               }},
                      TextCase{"Alignment",
                               [](engine::Text* t, engine::RectTransform*) {
                                 t->alignment = engine::TextAnchor::UpperLeft;
                               }},
                      TextCase{"WiderRect",
                               [](engine::Text*, engine::RectTransform* r) { r->SetSizeDelta({800, 300}); }},
                      TextCase{"WrapOff", [](engine::Text* t, engine::RectTransform*) { t->wrap = false; }},
                      TextCase{"LineSpacing", [](engine::Text* t, engine::RectTransform*) { t->lineSpacing = 1.5f; }},
                      TextCase{"AtlasGrows",
                               [](engine::Text* t, engine::RectTransform*) {
                                 // Hundreds of letters not drawn before fill the atlas, which grows taller.
                                 std::string many;
                                 // Writes each letter as two UTF-8 bytes, which is enough for code
                                 // points below 0x800. 0x100 gives 0xC4 0x80: 0x100 >> 6 is 4, and
                                 // the low six bits are 0. The range holds 336 letters.
                                 for (char32_t c = 0x100; c < 0x250; ++c) {
                                   many += char(0xC0 | (c >> 6));
                                   many += char(0x80 | (c & 0x3F));
                                 }
                                 // Uses the label's own font, or the default bold when it has
                                 // none, so that the atlas that grows is the one the label draws
                                 // from.
                                 engine::TextLayout l = t->font ? t->font->Layout(many, 60)
                                                                : engine::FontLibrary::DefaultBold()->Layout(many, 60);
                                 // Without real growth the label's v coordinates would stay as
                                 // they were and the case would test nothing.
                                 ASSERT_GT(l.atlasHeight, 512);
                                 t->text = "Hold to drive";  // the same string, drawn from the grown atlas
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a layout group's children

TEST_F(UiTest, AChildAddedOrRemovedBetweenFramesIsLaidOutInTheRow) {
  // The cells start 10 wide, so the widths checked can come only from the group sharing out the
  // row: 900 / 2 = 450, then 900 / 3 = 300, then 450 again.
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* row = MakeRect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 100});
  auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
  group->childControlWidth = true;
  auto cell = [&](const std::string& name) {
    engine::GameObject* go = MakeRect(name, row, {0, 0}, {0, 0}, {0.5f, 0.5f}, {}, {10, 100});
    go->AddComponent<engine::Image>();
    return go;
  };
  engine::GameObject* a = cell("A");
  engine::GameObject* b = cell("B");
  game.Frames(1);
  EXPECT_NEAR(RT(b)->rect().width, 450, 1e-3);
  engine::GameObject* c = cell("C");
  game.Frames(1);
  EXPECT_NEAR(RT(a)->rect().width, 300, 1e-3);
  // Corners are in screen pixels while the row's 900 is in canvas units, hence the canvas scale.
  EXPECT_NEAR(Corners(c).second.x - Corners(a).first.x, 900 * canvas->transform()->lossyScale().x, 0.1);
  // Takes out the middle cell, so the remaining two must close the gap: C's left edge has to meet
  // A's right edge.
  engine::DestroyImmediate(b);
  game.Frames(1);
  EXPECT_NEAR(RT(c)->rect().width, 450, 1e-3);
  EXPECT_NEAR(Corners(c).first.x, Corners(a).second.x, 0.1);
}

// ---- a scroll view at rest

struct ScrollCase {
  const char* name;
  /// Changes the view or its content while nothing moves, leaving the content 400 units past its lower end.
  void (*change)(engine::RectTransform* view, engine::RectTransform* content);
  /// Where the content comes to rest: its lower end at the view's.
  float rest;
};

class ScrollAtRest : public UiTest, public ::testing::WithParamInterface<ScrollCase> {};

// The view is 600 tall and the content 2000, so it can scroll 2000 - 600 = 1400 units. The test
// rests it at the lower end, changes a size without touching the scroll view, and expects it to
// notice and move back.
TEST_P(ScrollAtRest, ContentLeftPastAnEndByAChangeSpringsBack) {
  engine::GameObject* canvas = MakeCanvas("Canvas");
  engine::GameObject* view = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 600});
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  int changes = 0;
  scroll->onValueChanged.AddListener([&changes](Vec2) { ++changes; });
  // Anchored and pivoted at the top edge, so the anchored y is simply how far the content has been
  // scrolled up.
  engine::GameObject* content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 2000});
  scroll->content = RT(content);
  game.Frames(1);
  scroll->SetVerticalNormalizedPosition(0);  // the lower end shown: the content 1400 units up
  // Lets the view settle, so that the later change finds it at rest.
  game.Frames(10);
  ASSERT_NEAR(RT(content)->anchoredPosition().y, 1400, 1e-3);
  // Drops the reports from getting here; those counted afterwards come from the change and the
  // spring back.
  changes = 0;
  GetParam().change(RT(view), RT(content));
  game.engine().RunSeconds(1.0);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
  EXPECT_NEAR(RT(content)->anchoredPosition().y, GetParam().rest, 1);
  EXPECT_GT(changes, 0);
}

// Both cases cut the scroll range to 1000: 1600 - 600 for the shorter content, 2000 - 1000 for the
// taller view. Content left at 1400 is then 400 too far.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollAtRest,
    ::testing::Values(ScrollCase{"ContentShrinks",
                                 [](engine::RectTransform*, engine::RectTransform* c) { c->SetSizeDelta({0, 1600}); }, 1000},
                      ScrollCase{"ViewGrows",
                                 [](engine::RectTransform* v, engine::RectTransform*) { v->SetSizeDelta({400, 1000}); }, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
