#pragma once
// The world-space label over a station that counts the blocks it still holds ("x5").
#include "engine/core/Core.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

class DialogueBoxCounter : public engine::MonoBehaviour {
 public:
  /// The label's world-space canvas.
  engine::Ref<engine::Canvas> DialogueCanvas;
  engine::Ref<engine::Text> BoxCounter;
  /// The count shown; starts at the designer's value.
  int32_t CounterLimit = 0;

  /// The canvas takes the main camera for drawing and touches; the label shows the start count.
  void Awake() override;
  /// One block fewer: shows "x" followed by the new count.
  void CounterDecreaser();

 private:
  void Show();
};
