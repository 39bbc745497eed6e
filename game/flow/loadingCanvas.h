#pragma once
// A loading display: a bar that fills over maxTime seconds with the percentage beside it. It is a timed
// animation, not a measure of a real load.
#include "engine/core/Core.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class loadingCanvas : public engine::MonoBehaviour {
 public:
  float maxTime = 2;
  /// Seconds elapsed.
  float startTime = 0;
  engine::Ref<engine::Text> percntgeText;
  bool startLoading = false;
  /// A filled image.
  engine::Ref<engine::Image> loadingBar;
  /// The percentage shown.
  int32_t num = 0;

  void Start() override;
  void Update() override;
};
