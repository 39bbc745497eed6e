#pragma once
// The level map: blocks of level buttons on a vertical scroll, the first levels at the bottom. The newest
// unlocked level is marked and animated, completed levels can be replayed, later ones are locked. It opens with
// an animation over a logo and a background; the start button is locked until the animation has ended.
// After a retry or a checkpoint skip the map starts the stored level at once. Hidden while a level is played; the
// HUD's map button shows it again.
#include <filesystem>
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
}  // namespace engine

class LevelSelection : public engine::Singleton<LevelSelection> {
 public:
  /// Seconds before the opening animation of the first map of a process, and of later maps. A later map opens
  /// after a level, under the logo overlay the player has just watched grow in, so it only lifts the cover.
  static constexpr float kFirstDelay = 3.2f;
  static constexpr float kLaterDelay = 0.2f;

  /// Background and logo of the opening animation.
  engine::Ref<engine::Transform> MainMenuBG_New;
  engine::Ref<engine::Image> Logo_New;
  /// Seconds before the opening animation; set at start.
  float delay_duration = 0;
  /// Block templates, each carrying a LevelsCointainer: the first block, blocks of six and of five levels.
  engine::PrefabRef levelCointainer1;
  engine::PrefabRef levelCointainer2;
  engine::PrefabRef levelCointainer5;
  /// The scroll view's content; the blocks are created under it.
  engine::Ref<engine::Transform> ContentParent;
  engine::Ref<engine::ScrollRect> scrollRect;
  /// Every level button in creation order: position = level index (less the map's offset for a player past
  /// the levels it holds).
  std::vector<engine::Ref<engine::GameObject>> cointainersButtons;
  /// The newest unlocked level's button; set by its block.
  engine::Ref<engine::Transform> currentLevelBtn;
  /// The scroll view PosSetter positions (normally scrollRect).
  engine::Ref<engine::ScrollRect> ScrollRect;
  /// Index of the chosen level.
  int32_t levelIndexNo = 0;
  /// The blocks, in creation order.
  std::vector<engine::Ref<engine::GameObject>> Instantiaters;
  engine::Ref<engine::Button> StartButton;

  /// Process-wide: the map has been shown once in this process.
  static inline bool onApplicationstarted = false;

  void Start() override;
  void OnEnable() override;

  /// Starts the level stored in "LevelID" and hides the map.
  void LevelStartButton();
  /// A level button's press: starts level `levelIndex` and resets the other buttons' look.
  void LevelSelectIndex(int levelIndex);
  /// Loads the scene before the play scene in the build order (the start-up scene).
  void HomeButton();
  /// Deletes the cached media files (".mp4", ".jpg", ".png", ".jpeg") from the app's data folder.
  void ClearCache();
  /// Alternative positioning of the map on the current level's block.
  void ScrollerCaller();
  void PosSetter2();

  // Called by name.
  void MainMenuAnimateDisabler();
  void Instantiater();
  void currentLevelButtonAnimator();
  void ReverseOrderOfChildren();
  void PosSetter();

  /// The vertical scroll position for stored "LevelNum" `levelNum`: 0 (bottom) up to level index 2, then
  /// (C − 6)/49 + 0.08 below 50, and 1 (top) from 50 on.
  static float InitialScrollPosition(int levelNum);
  /// Deletes the files directly in `folder` whose names end in a cached-media extension. Only plain files that
  /// are entries of the folder itself are touched: no subfolder, no link (whatever it points to). Returns how many
  /// were deleted; problems are logged with the file's path.
  static int ClearCacheIn(const std::filesystem::path& folder);

 private:
  engine::Routine Scroller();
  bool m_started = false;
  /// The level was started at once at the map's start; its current button is animated when the map shows.
  bool m_passedOver = false;
  /// Level index of the first button: 0, or more for a player past the levels the map holds.
  int m_levelOffset = 0;
  /// Creates a block from `templ` under the content, records it and its buttons; nullptr (logged) on failure.
  class LevelsCointainer* AddBlock(const engine::PrefabRef& templ, const char* field);
};
