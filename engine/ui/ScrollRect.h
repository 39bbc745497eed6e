#pragma once
/// Scroll views: content larger than its viewport, dragged by the player, gliding on with inertia and springing
/// back from the ends (elastic), or clamped.
///
/// Normalized positions: horizontal 0 shows the content's left end and 1 its right end; vertical 0 shows the
/// bottom end and 1 the top end. Setting one moves the content at once and stops any glide.
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  /// The moving rectangle, normally a child of the viewport.
  Ref<RectTransform> content;
  /// The visible window; this object's rectangle when empty.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Elastic: seconds to spring back from an end.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the glide speed left after one second.
  float decelerationRate = 0.135f;
  /// Runs with the normalized position whenever the content moves.
  UIEvent<Vec2> onValueChanged;

  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void SetNormalizedPosition(Vec2 v);
  /// Glide speed of the content in canvas units per second.
  Vec2 velocity() const { return m_velocity; }
  void SetVelocity(Vec2 v) { m_velocity = v; }
  void StopMovement() { m_velocity = {}; }
  bool dragging() const { return m_dragging; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* viewRect() const;
  void UpdateBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 p);
  void SetNormalized(float v, int axis);
  float Normalized(int axis) const;

  /// What the bounds are worked out from: both rectangles and where they stand in the world. The bounds depend on
  /// nothing else, so a frame that changed none of it keeps them.
  struct BoundsInputs {
    const RectTransform* view = nullptr;
    const RectTransform* content = nullptr;
    Rect viewRect, contentRect;
    Mat4 viewToWorld, contentToWorld;
    bool operator==(const BoundsInputs& o) const;
  };
  BoundsInputs CurrentBoundsInputs() const;

  mutable Rect m_viewBounds, m_contentBounds;
  mutable BoundsInputs m_boundsFrom;
  mutable bool m_boundsKnown = false;
  Rect m_prevViewBounds, m_prevContentBounds;
  Vec2 m_prevPosition{};
  Vec2 m_velocity{};
  Vec2 m_pointerStart{};
  Vec2 m_contentStart{};
  bool m_dragging = false;
  bool m_hasPrev = false;
};

template <> struct EnumNames<ScrollRect::MovementType> {
  static constexpr EnumName<ScrollRect::MovementType> kItems[] = {{ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                                                                  {ScrollRect::MovementType::Elastic, "Elastic"},
                                                                  {ScrollRect::MovementType::Clamped, "Clamped"}};
};
template <> struct FieldCodec<ScrollRect::MovementType> : NamedEnumCodec<ScrollRect::MovementType> {};

}  // namespace engine
