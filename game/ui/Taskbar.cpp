#include "game/ui/Taskbar.h"

#include "engine/ui/Text.h"

GAPCAR_REFLECT(Taskbar, engine::Behaviour) {
  t.Field("LevelNum", &Taskbar::LevelNum);
  t.Field("Tasks", &Taskbar::Tasks);
  t.Field("TasksCompleted", &Taskbar::TasksCompleted);
  t.Field("TaskCompleteCount", &Taskbar::TaskCompleteCount);
  t.Field("imgXsize", &Taskbar::imgXsize);
}
