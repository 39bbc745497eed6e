#pragma once
// The failure panel. Its start (the first frame after it opens) shows the skip button from the third failure
// in a row on, counting the failures in "levelFailCount" until then, and says why the attempt ended.
#include <string>

#include "engine/core/Core.h"

namespace engine {
class Text;
}

class LevelFailPannel : public engine::MonoBehaviour {
 public:
  /// Why the attempt ended, from the car's state when the panel opens.
  engine::Ref<engine::Text> Reason;
  std::string FellReason = "The car fell off the course";
  std::string FlippedReason = "The car turned upside down";
  std::string StuckReason = "The car got stuck";
  /// Below the retry while the skip is not offered yet: how many failures in a row are still needed.
  engine::Ref<engine::Text> SkipHint;

  void Start() override;
  void EnableSkipButton();
  /// The reason shown for the car's present state: fallen, upside down, else stuck.
  std::string ReasonNow() const;
};
