#pragma once
/// Placement in the hierarchy: ordered children, local position/rotation/scale, world placement.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  Transform* parent() const { return m_parent; }
  /// Re-parents under `parent` (nullptr: a root of the object's scene). With `worldPositionStays` the world
  /// placement is kept, else the local one. Moving under another scene's object moves it to that scene.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(m_children.size()); }
  Transform* GetChild(int i) const { return m_children.at(size_t(i)); }
  const std::vector<Transform*>& children() const { return m_children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* t) const;
  /// Finds a descendant by a "/"-separated path of names (active or not); nullptr when absent.
  Transform* Find(std::string_view path) const;

  Vec3 localPosition() const { return m_localPosition; }
  Quat localRotation() const { return m_localRotation; }
  Vec3 localScale() const { return m_localScale; }
  Vec3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  /// World scale ignoring shear, as engines report it.
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 forward() const { return rotation() * Vec3::Forward(); }

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vec3 d, bool relativeToSelf = true);
  void Rotate(Vec3 eulers, bool relativeToSelf = true);
  void LookAt(Vec3 worldPosition, Vec3 up = Vec3::Up());

  /// Whether this transform or an ancestor changed since the last ClearChanged() (true for a new one).
  bool hasChanged() const { return changeVersion() != m_clearedAt; }
  void ClearChanged() { m_clearedAt = changeVersion(); }
  /// Rises on every change of this transform or an ancestor (never falls), for caches. It is the sum of
  /// the counters up the chain, so a move costs the same however many descendants an object has.
  uint64_t changeVersion() const {
    uint64_t v = m_version;
    for (const Transform* p = m_parent; p; p = p->m_parent) v += p->m_version;
    return v;
  }

 private:
  friend class GameObject;
  friend class Engine;
  friend class PrefabInstantiator;
  void MarkDirty();
  void DetachFromParent();

  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vec3 m_localPosition{};
  Quat m_localRotation{};
  Vec3 m_localScale{1, 1, 1};
  mutable Mat4 m_world;
  // changeVersion() when m_world was computed; a fresh transform has version 1, so 0 means never.
  mutable uint64_t m_worldAt = 0;
  // Own counter; on a re-parent it is raised so that changeVersion() still rises (see SetParent).
  uint64_t m_version = 1;
  uint64_t m_clearedAt = 0;
};

}  // namespace engine
