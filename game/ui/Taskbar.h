#pragma once
// The checkpoint bar of multi-gap levels: one segment per checkpoint plus one for the finish, filled as they are
// passed, with an analytics event per filled segment. The count survives retries in the store.
#include <vector>

#include "engine/core/Core.h"

namespace engine {
class Text;
}

class Taskbar : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::Text> LevelNum;
  std::vector<engine::Ref<engine::GameObject>> Tasks;
  std::vector<engine::Ref<engine::GameObject>> TasksCompleted;
  /// Segments passed in this attempt.
  int32_t TaskCompleteCount = 0;
  /// The bar's width for a level with n checkpoints at entry n.
  std::vector<float> imgXsize;

  void Start() override;
  /// Takes the count of this attempt from the store. The bar does it when it starts; readers at level start
  /// that may run before it (the car hub's limits) call it first. Repeating it changes nothing.
  void LoadStoredCount();
  /// Fills the next segment, stores the count and sends its Completed event; nothing once all are filled.
  void TaskComplete();

 private:
  bool m_loaded = false;
};
