/*
 * Builds the level map out of block templates, scrolls it to the newest level and starts the level
 * the player picks. Start begins the opening animation and creates the blocks; the rest follows
 * through timed calls by name, with the blocks reversed after 0.01 s and the scroll set 0.04 s
 * later. The blocks fill in currentLevelBtn during their own delayed setup, so the animation that
 * needs it is timed to come afterwards. m_levelOffset links a button's position in
 * cointainersButtons to its level index, and each use of one as the other must take it into
 * account. Clearing the media cache stands apart from all this.
 */
#include "game/ui/LevelSelection.h"

#include <algorithm>
#include <array>
#include <string>
#include <system_error>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/tween/DOTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITweens.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelStart.h"
#include "game/flow/PrefsManager.h"
#include "game/services/SecondaryAdsManager.h"
#include "game/ui/InventoryUIManager.h"
#include "game/ui/LevelButtonsInfo.h"
#include "game/ui/LevelsCointainer.h"
#include "game/ui/ReferenceManager.h"
#include "game/ui/ShowRef.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The strings passed to Invoke in this file are names registered here, so a renamed method needs
// both places changed together.
GAPCAR_REFLECT(LevelSelection, engine::Behaviour) {
  t.Field("MainMenuBG_New", &LevelSelection::MainMenuBG_New);
  t.Field("Logo_New", &LevelSelection::Logo_New);
  t.Field("delay_duration", &LevelSelection::delay_duration);
  t.Field("levelCointainer1", &LevelSelection::levelCointainer1);
  t.Field("levelCointainer2", &LevelSelection::levelCointainer2);
  t.Field("levelCointainer5", &LevelSelection::levelCointainer5);
  t.Field("ContentParent", &LevelSelection::ContentParent);
  t.Field("scrollRect", &LevelSelection::scrollRect);
  t.Field("cointainersButtons", &LevelSelection::cointainersButtons);
  t.Field("currentLevelBtn", &LevelSelection::currentLevelBtn);
  // A separate field from scrollRect above: the two names differ only in the case of the first
  // letter.
  t.Field("ScrollRect", &LevelSelection::ScrollRect);
  t.Field("levelIndexNo", &LevelSelection::levelIndexNo);
  t.Field("Instantiaters", &LevelSelection::Instantiaters);
  t.Field("StartButton", &LevelSelection::StartButton);

  t.Method("LevelStartButton", &LevelSelection::LevelStartButton);
  t.Method("LevelSelectIndex", &LevelSelection::LevelSelectIndex);
  t.Method("HomeButton", &LevelSelection::HomeButton);
  t.Method("ClearCache", &LevelSelection::ClearCache);
  t.Method("ScrollerCaller", &LevelSelection::ScrollerCaller);
  t.Method("PosSetter2", &LevelSelection::PosSetter2);
  t.Method("MainMenuAnimateDisabler", &LevelSelection::MainMenuAnimateDisabler);
  t.Method("Instantiater", &LevelSelection::Instantiater);
  t.Method("currentLevelButtonAnimator", &LevelSelection::currentLevelButtonAnimator);
  t.Method("ReverseOrderOfChildren", &LevelSelection::ReverseOrderOfChildren);
  t.Method("PosSetter", &LevelSelection::PosSetter);
}

namespace {


// Falls back to the literal key when there is no PrefsManager, so the check in Start still has a
// key to read.
std::string SkipLevelKey() {
  PrefsManager* p = PrefsManager::Instance();
  return p ? p->skipLevel : std::string("SkipLevel");
}

}  // namespace

// Hiding the map through LevelStartButton does not end this method: the lines after it still run,
// so the blocks are created even when the map is passed over.
void LevelSelection::Start() {
  delay_duration = kFirstDelay;
  if (onApplicationstarted) {
    delay_duration = kLaterDelay;
    // Tested only for later maps: the first map of a process opens normally whatever the retry
    // counter and the stored skip say.
    if (PrefsManager::RetryCounter != 0 || PlayerPrefs::GetInt(SkipLevelKey()) != 0) {
      LevelStartButton();
      m_passedOver = true;
    }
  } else {
    onApplicationstarted = true;
  }
  MainMenuAnimateDisabler();
  // The scroll view's own content replaces the ContentParent set by field. This has to come before
  // Instantiater, which gives up when there is no parent for the blocks.
  if (engine::ScrollRect* s = scrollRect.Get())
    if (engine::RectTransform* c = s->content.Get()) ContentParent = engine::Ref<engine::Transform>(c->transform());
  Instantiater();
}

// The first enabling only sets m_started, so the abandon step below is kept for a map that is
// shown again.
void LevelSelection::OnEnable() {
  if (!m_started) {
    m_started = true;
    return;
  }
  // Shown again by the HUD's map button: the level being played is given up (its template is on its way out,
  // its HUD and car still readable this frame).
  if (LevelManager* lm = engine::FindObjectOfType<LevelManager>(true)) lm->AbandonAttempt();
  if (!m_passedOver) return;
  // The map was passed over at its start (a retry or a skip), so its blocks were set up and its current button
  // animated while it was hidden, when there was nothing to animate. Shown now, it does that part again, so that
  // the newest level and the start button can be used.
  m_passedOver = false;
  // The position is set first and the animation follows 0.05 s later, so the button is animated
  // with the map already scrolled to its place.
  Invoke("PosSetter", 0.05f);
  Invoke("currentLevelButtonAnimator", 0.1f);
}

// Locks the start button until currentLevelButtonAnimator, at the end of its sequence, unlocks it.
void LevelSelection::MainMenuAnimateDisabler() {
  if (engine::Button* b = StartButton.Get()) b->SetInteractable(false);
  if (engine::Image* logo = Logo_New.Get()) engine::DOFade(logo, 0.0f, 0.5f).SetDelay(delay_duration);
  if (engine::Transform* bg = MainMenuBG_New.Get()) {
    engine::Ref<LevelSelection> self(this);
    // The background ends 0.75 s after the delay and the logo fade 0.5 s after it, so hiding both
    // here does not cut the fade short. With the first delay of 3.2 s that is at 3.95 s and 3.7 s.
    // The map is held by a Ref and looked up again, since it may be gone by then.
    engine::DOScale(bg, bg->localScale() * 10.0f, 0.75f).SetDelay(delay_duration).OnComplete([self] {
      LevelSelection* map = self.Get();
      if (!map) return;
      SetObjectActive(map->MainMenuBG_New, false);
      SetObjectActive(map->Logo_New, false);
      if (PlayerPrefs::GetString("Country") == "Russia")
        if (SecondaryAdsManager* ads = SecondaryAdsManager::instance.Get()) ads->ShowBanner();
    });
  }
  // This gives 3.3 s on the first map and 0.3 s on later ones, which leaves the blocks time to run
  // their setup and set currentLevelBtn.
  Invoke("currentLevelButtonAnimator", delay_duration + 0.1f);
}

// Shakes the button for 0.5 s, grows it to 1.5 in 0.2 s, then settles it at 1.2 in another 0.2 s,
// so the start button opens about 0.9 s after the call. Without a current button nothing is played
// and the start button keeps its state.
void LevelSelection::currentLevelButtonAnimator() {
  engine::Transform* t = currentLevelBtn.Get();
  if (!t) return;
  engine::Ref<LevelSelection> self(this);
  engine::Ref<engine::Transform> button(t);
  engine::Sequence s = engine::DOTween::Sequence();
  s.Append(engine::DOShakePosition(t, 0.5f, 30.0f, 30, 90.0f, false, true));
  s.Append(engine::DOScale(t, 1.5f, 0.2f));
  s.AppendCallback([self, button] {
    engine::Transform* b = button.Get();
    LevelButtonsInfo* info = b ? b->GetComponent<LevelButtonsInfo>() : nullptr;
    if (!info) return;
    SetObjectActive(info->levelSelectedGlowImage, true);
    // The block's setup leaves the lock on the current level's button; it is lifted here, as part
    // of the animation.
    SetObjectActive(info->lockedImage, false);
    engine::DOScale(b, 1.2f, 0.2f).OnComplete([self] {
      if (LevelSelection* map = self.Get())
        if (engine::Button* start = map->StartButton.Get()) start->SetInteractable(true);
    });
  });
  s.SetTarget(t);
}

// The block comes back with its range still to be set: the caller fills in the level numbers and
// only then enables the component. Buttons are appended in call order, so the blocks must be added
// from the lowest levels up for a position to match a level index.
LevelsCointainer* LevelSelection::AddBlock(const engine::PrefabRef& templ, const char* field) {
  if (templ.empty()) {
    spdlog::error("{}: LevelSelection.{} names no block template", gameObject()->Path(), field);
    return nullptr;
  }
  engine::GameObject* block = engine::Instantiate(templ, ContentParent.Get());
  if (!block) return nullptr;  // the load logged why
  LevelsCointainer* c = block->GetComponent<LevelsCointainer>();
  if (!c) {
    spdlog::error("{}: the block template \"{}\" (LevelSelection.{}) has no LevelsCointainer", gameObject()->Path(),
                  templ.name, field);
    // A block that cannot be set up is removed instead of staying in the scroll content, and it is
    // recorded in neither list.
    engine::Destroy(block);
    return nullptr;
  }
  Instantiaters.emplace_back(block);
  for (const auto& level : c->levels) cointainersButtons.push_back(level);
  return c;
}

// Lays out the first block, one block of five, then four pairs of six and five, which makes 5 + 4
// × 11 = 49 levels after the first block. lastMax carries the highest level index handed out so
// far from one block to the next.
void LevelSelection::Instantiater() {
  if (!ContentParent) {
    spdlog::error("{}: LevelSelection has no scroll content to put the level blocks in", gameObject()->Path());
    return;
  }
  auto decorate = [](LevelsCointainer* c, bool green) {
    SetObjectActive(c->BG_Green, green);
    SetObjectActive(c->Trees, green);
    SetObjectActive(c->BG_Water, !green);
  };
  int lastMax = -1;
  LevelsCointainer* a = AddBlock(levelCointainer1, "levelCointainer1");
  if (a) {
    // The map holds the first block's levels and 49 more. A player past them plays on in the repeat cycle, so
    // the map moves on by whole pairs of blocks until it holds the newest level, which stays in its top blocks.
    const int span = a->maximumLevelNo - a->minimumLevelNo + 1 + 49;
    // Levels past the last index the map would hold. With a first block of 0 to 5 the span is 55
    // and the last index 54, so a "LevelNum" of 54 gives 0 and 55 gives 1.
    const int beyond = PlayerPrefs::GetInt("LevelNum") - (a->minimumLevelNo + span - 1);
    // Rounds up to whole pairs of 11 levels: 1 to 11 beyond gives 11, 12 gives 22. Moving by whole
    // pairs keeps the number of blocks and their sizes unchanged.
    m_levelOffset = beyond > 0 ? (beyond + 10) / 11 * 11 : 0;
    a->minimumLevelNo += m_levelOffset;
    a->maximumLevelNo += m_levelOffset;
    decorate(a, true);
    // Enabled only after the range is final, because the block's setup reads the range to decide
    // each button's look.
    a->SetEnabled(true);
    lastMax = a->maximumLevelNo;
  }
  if (LevelsCointainer* b = AddBlock(levelCointainer5, "levelCointainer5")) {
    decorate(b, true);
    b->minimumLevelNo = lastMax + 1;
    b->maximumLevelNo = lastMax + 5;
    b->SetEnabled(true);
  }
  // Advances even when the block could not be made, so the blocks after it keep their own level
  // numbers.
  lastMax += 5;
  for (int i = 0; i < 4; ++i) {
    // Both blocks of a pair share one background, and the pairs alternate: water for i = 0 and 2,
    // green for 1 and 3.
    const bool green = i % 2 == 1;
    LevelsCointainer* c = AddBlock(levelCointainer2, "levelCointainer2");
    LevelsCointainer* d = AddBlock(levelCointainer5, "levelCointainer5");
    if (c) {
      decorate(c, green);
      c->minimumLevelNo = lastMax + 1;
      c->maximumLevelNo = lastMax + 6;
      c->SetEnabled(true);
    }
    lastMax += 6;
    if (d) {
      decorate(d, green);
      d->minimumLevelNo = lastMax + 1;
      d->maximumLevelNo = lastMax + 5;
      d->SetEnabled(true);
    }
    lastMax += 5;
  }
  Invoke("ReverseOrderOfChildren", 0.01f);
}

void LevelSelection::ReverseOrderOfChildren() {
  // The content stacks its children from the top down, and the blocks were made first levels first: reversing
  // them puts block A (level 1) at the bottom end, where the scroll position 0 is.
  if (engine::Transform* content = ContentParent.Get()) {
    // The children are collected before any is moved, since each SetAsFirstSibling changes the
    // indexes that GetChild goes by. Moving A, B, C to the front in turn leaves C, B, A.
    std::vector<engine::Ref<engine::Transform>> blocks;
    for (int i = 0; i < content->childCount(); ++i) blocks.emplace_back(content->GetChild(i));
    for (const auto& b : blocks)
      if (engine::Transform* t = b.Get()) t->SetAsFirstSibling();
  }
  Invoke("PosSetter", 0.04f);
}

float LevelSelection::InitialScrollPosition(int levelNum) {
  const int c = levelNum;
  // Only the sign matters here, so every value up to 2 gives the bottom.
  if (float(c - 2) * 0.018181818f <= 0) return 0.0f;
  // For example 3 gives about 0.019, 6 gives 0.08 and 49 gives about 0.958, so the result stays
  // between 0 and 1 without clamping.
  if (c < 50) return float(c - 6) * 0.020408163f + 0.08f;
  return 1.0f;
}

// Subtracting the offset turns the stored level into a place on this map: level 55 on a map moved
// by 11 is positioned as 44, at about 0.856. ScrollRect is preferred, with scrollRect used when it
// is not set.
void LevelSelection::PosSetter() {
  engine::ScrollRect* s = ScrollRect ? ScrollRect.Get() : scrollRect.Get();
  if (!s) return;
  s->SetVerticalNormalizedPosition(InitialScrollPosition(PlayerPrefs::GetInt("LevelNum") - m_levelOffset));
}

namespace {
/// The local y of the block holding the button `t` (its own local y when it is in no block).
float BlockY(engine::Transform* t) {
  if (LevelButtonsInfo* info = t->GetComponent<LevelButtonsInfo>())
    if (LevelsCointainer* block = info->LevelsContainer.Get()) return block->transform()->localPosition().y;
  return t->localPosition().y;
}
}  // namespace

// Moves the content directly instead of through the scroll view. On a screen 1000 high, a block at
// y −600 puts the content at 600 − 280.2 = 319.8.
void LevelSelection::PosSetter2() {
  engine::Transform* content = ContentParent.Get();
  engine::Transform* button = currentLevelBtn.Get();
  if (!content || !button) return;
  const float h = float(engine::Screen::height());
  const engine::Vec3 p = content->localPosition();
  content->SetLocalPosition({p.x, -BlockY(button) - h * 28.020079f / 100.0f, 0});
}

// Takes the first button as the target when no block has named a current one, since the coroutine
// ends at once without a target.
void LevelSelection::ScrollerCaller() {
  if (!currentLevelBtn && !cointainersButtons.empty())
    if (engine::GameObject* first = cointainersButtons.front().Get())
      currentLevelBtn = engine::Ref<engine::Transform>(first->transform());
  StartCoroutine(Scroller());
}

engine::Routine LevelSelection::Scroller() {
  engine::Ref<LevelSelection> self(this);
  co_await engine::WaitForSeconds(0.05f);
  // The map may be destroyed during the wait. From here on the coroutine works with its own
  // references to content and button, and tests them again after every step.
  if (!self) co_return;
  engine::Ref<engine::Transform> content = self->ContentParent;
  engine::Ref<engine::Transform> button = self->currentLevelBtn;
  if (!content || !button) co_return;
  const float h = float(engine::Screen::height());
  {
    const engine::Vec3 p = content->localPosition();
    // Starts the content lower than its goal, by about 78 % of the screen height, so that the loop
    // can scroll it upwards.
    content->SetLocalPosition({p.x, -BlockY(button.Get()) - (h - h * 22.020079f / 100.0f), 0});
  }
  float t = 0;
  for (;;) {
    // Counts 0.02 per fixed step, so the scroll gives up after about 50 steps of 100 units if the
    // button has not reached the middle of the screen by then.
    t += 0.02f;
    co_await engine::WaitForFixedUpdate{};
    if (!content || !button) co_return;
    const engine::Vec3 p = content->localPosition();
    content->SetLocalPosition({p.x, p.y + 100.0f, p.z});
    // Overlay canvases place their elements in screen pixels.
    if (h / 2 - button->position().y < 1 || t > 1) co_return;
  }
}

// A level index is the button's position plus the map's offset: on a map moved by 11, level 14 is
// the button at position 3. Starting the level does not end the loop, so the buttons after the
// chosen one are reset too. "LevelID" must already hold the level, because LevelStartButton starts
// the stored one.
void LevelSelection::LevelSelectIndex(int levelIndex) {
  for (size_t i = 0; i < cointainersButtons.size(); ++i) {
    engine::GameObject* button = cointainersButtons[i].Get();
    if (int(i) + m_levelOffset == levelIndex) {
      levelIndexNo = levelIndex;
      if (LevelManager* lm = engine::FindObjectOfType<LevelManager>(true)) lm->levelIndexNo = levelIndex;
      // The chosen button keeps its look: the map hides at once, and a lock over the level being played would
      // show when the HUD's map button brings the map back.
      LevelStartButton();
    } else if (button) {
      button->transform()->SetLocalScale({1, 1, 1});
      if (LevelButtonsInfo* info = button->GetComponent<LevelButtonsInfo>()) SetObjectActive(info->levelSelectedGlowImage, false);
    }
  }
}

void LevelSelection::LevelStartButton() {
  InventoryUIManager* inventory = nullptr;
  if (ReferenceManager* refs = ReferenceManager::Instance()) inventory = refs->InventoryUIManager.Get();
  // The search covers inactive objects as well, so an inventory that is still hidden is found and
  // can be shown.
  if (!inventory) inventory = engine::FindObjectOfType<::InventoryUIManager>(true);
  if (inventory) inventory->gameObject()->SetActive(true);
  StartStoredLevel();
  // Hiding comes last, after the inventory is up and the level has been started.
  gameObject()->SetActive(false);
}

void LevelSelection::HomeButton() {
  engine::Scene* s = gameObject()->scene();
  // Without a scene, or in the first scene of the build order, the index is −1 and nothing is
  // loaded.
  const int index = s ? s->buildIndex() - 1 : -1;
  if (index < 0) {
    spdlog::error("{}: no scene comes before \"{}\" in the build order", gameObject()->Path(), s ? s->name() : "");
    return;
  }
  engine::SceneManager::LoadScene(index);
}

void LevelSelection::ClearCache() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  const int n = ClearCacheIn(e->dataDir());
  spdlog::info("cache cleared: {} file(s) removed from {}", n, e->dataDir().string());
}

int LevelSelection::ClearCacheIn(const fs::path& folder) {
  static constexpr std::array<std::string_view, 4> kEndings{".mp4", ".jpg", ".png", ".jpeg"};
  if (folder.empty()) return 0;
  std::error_code ec;
  // Resolves links and relative parts once, so that the parent check below compares each entry
  // with the folder's real path.
  const fs::path root = fs::canonical(folder, ec);
  if (ec) {
    spdlog::warn("{}: cannot clear the cache: {}", folder.string(), ec.message());
    return 0;
  }
  int removed = 0;
  // The error code form keeps a failed listing from throwing: the loop ends, the files deleted so
  // far stay counted and the error is logged after it.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code st;
    // symlink_status: a link is never followed, so nothing it points to can be reached.
    if (!fs::is_regular_file(it->symlink_status(st)) || st) continue;
    const std::string name = p.filename().string();
    const bool cached = std::any_of(kEndings.begin(), kEndings.end(), [&](std::string_view e) {
      // The name must be longer than the ending, so a file called just ".png" is kept. The
      // comparison is case-sensitive: "a.PNG" is kept as well.
      return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    });
    if (!cached || p.parent_path() != root) continue;
    std::error_code rm;
    // A file that has already vanished makes remove return false without an error, so it is
    // neither counted nor logged.
    if (fs::remove(p, rm))
      ++removed;
    else if (rm)
      spdlog::warn("{}: cannot delete: {}", p.string(), rm.message());
  }
  if (ec) spdlog::warn("{}: cannot list the folder: {}", root.string(), ec.message());
  return removed;
}
