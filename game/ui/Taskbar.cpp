/*
 * Sets up the checkpoint bar at level start and fills it one segment at a time. Start sizes the
 * bar from the car hub's checkpoint count, then restores stored progress; TaskComplete advances
 * the same counter and writes it back, so the next load resumes from it.
 */
#include "game/ui/Taskbar.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CarManager.h"
#include "game/flow/LevelManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/UIManager.h"

using engine::PlayerPrefs;

GAPCAR_REFLECT(Taskbar, engine::Behaviour) {
  t.Field("LevelNum", &Taskbar::LevelNum);
  t.Field("Tasks", &Taskbar::Tasks);
  t.Field("TasksCompleted", &Taskbar::TasksCompleted);
  t.Field("TaskCompleteCount", &Taskbar::TaskCompleteCount);
  t.Field("imgXsize", &Taskbar::imgXsize);
  t.Method("TaskComplete", &Taskbar::TaskComplete);
}

void Taskbar::Start() {
  UIManager* hud = UIManager::Instance();
  if (engine::Text* label = LevelNum.Get()) {
    int shown;
    if (hud && hud->TestVideo) {
      shown = hud->TestLevelNum;
    } else {
      LevelManager* lm = LevelManager::Instance();
      // LevelID counts from 0 and the label from 1, so LevelID 4 shows as LEVEL 5.
      shown = (lm ? lm->LevelID : PlayerPrefs::GetInt("LevelID")) + 1;
    }
    label->SetText("LEVEL " + std::to_string(shown));
  }

  CarManager* hub = CarManager::Instance();
  const size_t n = hub ? hub->CheckPointsObj.size() : 0;
  // The finish has its own segment: 3 checkpoints need 4 entries in Tasks and read imgXsize[3].
  if (Tasks.size() < n + 1)
    spdlog::error("{}: Taskbar.Tasks has {} segments; the level's {} checkpoints need {}", gameObject()->Path(),
                  Tasks.size(), n, n + 1);
  for (size_t i = 0; i <= n && i < Tasks.size(); ++i)
    if (Tasks[i]) Tasks[i]->SetActive(true);
  if (n < imgXsize.size()) {
    if (auto* rect = GetComponent<engine::RectTransform>())
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, imgXsize[n]);
  } else {
    spdlog::error("{}: Taskbar.imgXsize has no width for {} checkpoints", gameObject()->Path(), n);
  }

  // Must come before the loop, which reads TaskCompleteCount.
  LoadStoredCount();
  for (int i = 0; i < TaskCompleteCount && size_t(i) < TasksCompleted.size(); ++i)
    if (TasksCompleted[size_t(i)]) TasksCompleted[size_t(i)]->SetActive(true);
}

void Taskbar::LoadStoredCount() {
  if (m_loaded) return;
  // Set even when the store has no key, so a later call cannot replace the count in use.
  m_loaded = true;
  if (PlayerPrefs::HasKey("TaskCompleteCount")) TaskCompleteCount = PlayerPrefs::GetInt("TaskCompleteCount");
}

void Taskbar::TaskComplete() {
  // The count is also the index of the next segment: at 2 this fills TasksCompleted[2] and stores
  // 3.
  if (TaskCompleteCount < 0 || size_t(TaskCompleteCount) >= TasksCompleted.size()) return;
  if (engine::GameObject* done = TasksCompleted[size_t(TaskCompleteCount)].Get()) done->SetActive(true);
  TaskCompleteCount += 1;
  PlayerPrefs::SetInt("TaskCompleteCount", TaskCompleteCount);
  UIManager* hud = UIManager::Instance();
  // The event carries the zero-based index of the segment just filled, hence the minus one after
  // the increment.
  if (hud && hud->Taskbar)
    if (RemoteConfigManager* rc = RemoteConfigManager::Instance())
      rc->SendLevelEvent(PlayerPrefs::GetInt("LevelID"), TaskCompleteCount - 1, LevelState::Completed);
}
