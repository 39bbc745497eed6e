#pragma once
// Small components the UI tests and the fixture scene use.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace uitest {

/// Every event the components below saw, in order ("name:event").
std::vector<std::string>& Events();

/// Counts taps and shows the count in its label.
class TapCounter : public engine::Behaviour {
 public:
  int count = 0;
  engine::Ref<engine::Text> label;
  void Increment();
};

/// Records the pointer events its object handles.
class HoldRecorder : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
 public:
  bool held = false;
  int downs = 0, ups = 0, clicks = 0;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  void OnPointerClick(engine::PointerEventData&) override;
};

/// A target for handlers bound by name: Record(tag) appends "tag" to Events().
class CallRecorder : public engine::Behaviour {
 public:
  void Record(std::string tag);
  void Ping();
  void Amount(float v);
};

}  // namespace uitest
