#pragma once
// Tells the player, on screen, when progress cannot be saved: the save folder cannot be written, or the store
// holds changes it could not write yet (it keeps trying). Shown for a few seconds each time the trouble starts.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Text;
}

class SaveTroubleNotice : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Notice;
  engine::Ref<engine::Text> Label;
  float showSeconds = 4.0f;

  static inline const char* kNoStore = "Progress can't be saved: the save folder can't be written.";
  static inline const char* kPending = "Progress can't be saved right now. The game keeps trying.";

  void Start() override;
  void Update() override;

 private:
  bool m_troubled = false;
  float m_hideAt = 0;
  float m_nextCheck = 0;
};
