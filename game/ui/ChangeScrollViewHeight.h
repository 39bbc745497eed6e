#pragma once
// A scroll view whose height follows its content's height.
#include "engine/core/Core.h"

namespace engine {
class RectTransform;
}

class ChangeScrollViewHeight : public engine::MonoBehaviour {
 public:
  engine::Ref<engine::RectTransform> rt;
  engine::Ref<engine::RectTransform> contentImage;

  void Update() override;
};
