#pragma once
/// Sliders: a value between min and max that the player sets by pressing or dragging along the control.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  /// Stretched from the start to the value (its anchors are set).
  Ref<RectTransform> fillRect;
  /// Placed at the value (its anchors are set); its parent is the track the pointer is measured on.
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// Runs with the new value whenever it changes.
  UIEvent<float> onValueChanged;

  float value() const { return m_value; }
  /// Clamps (and rounds with wholeNumbers), moves the fill and handle, and runs onValueChanged on a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void Awake() override;
  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  float m_value = 0;
  Vec2 m_offset{};
};

template <> struct EnumNames<Slider::Direction> {
  static constexpr EnumName<Slider::Direction> kItems[] = {{Slider::Direction::LeftToRight, "LeftToRight"},
                                                           {Slider::Direction::RightToLeft, "RightToLeft"},
                                                           {Slider::Direction::BottomToTop, "BottomToTop"},
                                                           {Slider::Direction::TopToBottom, "TopToBottom"}};
};
template <> struct FieldCodec<Slider::Direction> : NamedEnumCodec<Slider::Direction> {};

}  // namespace engine
