#pragma once
/// The rectangle of a UI element, laid out against its parent's rectangle by anchors, pivot and size.
///
/// Core's Transform stays the one placement of an object: RectTransform is a component added beside it that
/// drives the transform's local position (x, y) from the anchored position, and reads it back when anything else
/// moved the transform (a tween of the local or world position, SetParent). Rotation and scale are the
/// transform's own. In a screen-space overlay canvas the world position is in screen pixels (origin bottom-left),
/// so a tween of a UI element's world position moves it to a pixel position.
///
/// Units are canvas units: pixels of the canvas's reference resolution for scaled canvases. The canvas lays its
/// tree out every frame before input and before drawing, and whenever a rectangle is read, so a change of the
/// screen size moves every element. What is not shown (inactive, or under a switched-off canvas) is left out of
/// that pass; a canvas coming on, or a read of world corners below a switched-off one, lays it out first.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
class LayoutElement;
class CanvasGroup;
class RectMask2D;
class Mask;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  /// The RectTransform of an object, or nullptr.
  static RectTransform* Of(const GameObject* go);

  Vec2 anchorMin() const { return m_anchorMin; }
  Vec2 anchorMax() const { return m_anchorMax; }
  /// The point the element rotates and scales around, 0..1 over its rectangle.
  Vec2 pivot() const { return m_pivot; }
  /// The size less the part the anchors give (the size itself when both anchors are one point).
  Vec2 sizeDelta() const { return m_sizeDelta; }
  /// The pivot's offset from the anchors' reference point.
  Vec2 anchoredPosition() const;
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max) { SetAnchorMin(min); SetAnchorMax(max); }
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 p);
  /// The lower-left corner's offset from the lower-left anchor, and the upper-right's from the upper-right anchor.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  /// The rectangle in the element's own space: x, y is the lower-left corner relative to the pivot.
  Rect rect() const;
  /// Corners in the element's space and in world space, in the order bottom-left, top-left, top-right,
  /// bottom-right. World corners of an overlay canvas's elements are screen pixels.
  void GetLocalCorners(Vec3 out[4]) const;
  void GetWorldCorners(Vec3 out[4]) const;
  /// Sets the size along one axis, keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors the element to one edge of its parent, `inset` from it, with the given size along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// The parent's RectTransform, or nullptr at a root or under a non-UI object.
  RectTransform* parentRect() const;
  /// The nearest enabled canvas on this object or above, or nullptr.
  Canvas* canvas() const;

  void Awake() override;
  void OnTransformParentChanged() override;

  // Used by the layout pass: the anchors' reference point in the parent's space, and the sync of the transform.
  Vec2 AnchorReference(const Rect& parentRect) const;
  Vec2 SizeIn(const Rect& parentRect) const;
  /// Writes the transform's local x, y from the anchored position (after taking over an outside move).
  void SyncTo(const Rect& parentRect);
  /// Lays out the chain of parents down to this element, so its world placement is current.
  void SyncChain() const;
  /// The canvas on this object, if any.
  Canvas* drivingCanvas() const;
  /// A root screen-space canvas sizes and places its own rectangle.
  bool isDrivenRoot() const { return parts().canvas && CanvasIsDrivenRoot(); }
  /// Its own canvas is switched off: nothing from here down is drawn or takes touches, and the layout pass skips it.
  bool hiddenByOwnCanvas() const;
  /// SyncTo for an element known not to be a driven root (the layout pass has asked already).
  void PlaceIn(const Rect& parentRect);
  /// Brings the element's placement up to date for a read from code: the layout a canvas that came on is owed,
  /// a layout of the hidden subtree when a switched-off canvas above kept the layout pass out, then SyncChain.
  void SyncForRead() const;
  /// Sets anchors, size and anchored position without laying anything out (layout groups use it inside the
  /// layout pass, which places the children next).
  void SetLayoutValues(Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 anchored);

  /// The UI components of this object (the first of each kind), looked up again whenever the object's list of
  /// components changes. Valid until the next change of that list; do not keep them.
  struct Parts {
    Graphic* graphic = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* layoutElement = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    RectMask2D* rectMask = nullptr;
    Mask* mask = nullptr;
    Canvas* canvas = nullptr;
  };
  const Parts& parts() const {
    // Components only come and go through the object's list, and every new one is appended with a handle never
    // seen before, so the list's size and last handle tell whether anything changed.
    const auto& comps = gameObject()->components();
    if (m_partsCount == comps.size() && (comps.empty() || m_partsLast == comps.back()->GetHandle())) return m_parts;
    return RefreshParts();
  }
  /// The RectTransforms of the children, in sibling order (children without one are left out).
  const std::vector<RectTransform*>& childRects() const;

  void OnTransformChildrenChanged() override;
  void OnDestroy() override;

 private:
  Vec2 m_anchorMin{0.5f, 0.5f};
  Vec2 m_anchorMax{0.5f, 0.5f};
  Vec2 m_pivot{0.5f, 0.5f};
  Vec2 m_sizeDelta{100, 100};
  Vec2 m_anchored{};
  // The anchored position has been given (content or code) or derived; else it is taken from the transform.
  bool m_anchoredKnown = false;
  // What the last sync wrote to the transform, and the reference point it used.
  Vec3 m_written{};
  Vec2 m_lastRef{};
  bool m_writtenValid = false;
  const Parts& RefreshParts() const;
  bool CanvasIsDrivenRoot() const;
  mutable Parts m_parts;
  // What the parts were looked up from: the number of components and the handle of the last one.
  mutable size_t m_partsCount = ~size_t(0);
  mutable Handle m_partsLast;
  mutable std::vector<RectTransform*> m_childRects;
  mutable bool m_childRectsDirty = true;
};

}  // namespace engine
