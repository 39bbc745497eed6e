#pragma once
/// Controls the player presses: interactable or not, with a colour tint (or sprite) per state.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class CanvasGroup;

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Transition transition = Transition::ColorTint;
  /// The graphic tinted; the first graphic on the object when empty.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1;
  /// Seconds of each tint change.
  float fadeDuration = 0.1f;
  /// SpriteSwap: the sprites shown while pressed, highlighted and disabled (the image's own sprite otherwise).
  SpritePtr highlightedSprite, pressedSprite, disabledSprite;

  bool interactable() const { return m_interactable; }
  /// A non-interactable control still catches touches (they do not pass through) but does not react.
  void SetInteractable(bool on);
  /// Interactable itself and not locked by a canvas group above.
  bool IsInteractable() const;
  State currentState() const { return m_state; }
  Graphic* image() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  /// Re-evaluates the state and starts its transition when it changed (the event system calls it each frame).
  void UpdateState(bool instant = false);

  int uiSlot = -1;  ///< place in the event system's list of selectables

 protected:
  bool m_pointerDown = false;
  bool m_pointerInside = false;

 private:
  void ApplyState(State s, bool instant);
  const std::vector<CanvasGroup*>& GroupsAbove() const;
  bool m_interactable = true;
  // The canvas groups on this object and above (the first of each object, nearest first), gathered again only
  // when the world's structure changed (objects or components made or destroyed, parents or activation changed);
  // their flags are read live.
  mutable std::vector<CanvasGroup*> m_groups;
  mutable uint64_t m_groupsVersion = 0;
  mutable const void* m_groupsEngine = nullptr;
  State m_state = State::Normal;
  bool m_stateApplied = false;
  SpritePtr m_baseSprite;
  bool m_baseSpriteKnown = false;
};

template <> struct EnumNames<Selectable::Transition> {
  static constexpr EnumName<Selectable::Transition> kItems[] = {{Selectable::Transition::None, "None"},
                                                                {Selectable::Transition::ColorTint, "ColorTint"},
                                                                {Selectable::Transition::SpriteSwap, "SpriteSwap"}};
};
template <> struct FieldCodec<Selectable::Transition> : NamedEnumCodec<Selectable::Transition> {};

}  // namespace engine
