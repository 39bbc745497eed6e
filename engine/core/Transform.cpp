/*
 * Keeps parent and child links, local placement and a lazily built world matrix. Setters that take
 * world values convert them into the parent's space, store local values and raise the transform's
 * own counter. Reads compare the counters summed up the parent chain with the sum saved beside the
 * cached matrix, so a moved ancestor is noticed without visiting its descendants. SetParent
 * relinks, keeps that sum rising, and updates scene and active state before it notifies
 * components.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

void Transform::MarkDirty() { ++m_version; }

const Mat4& Transform::localToWorldMatrix() const {
  const uint64_t v = changeVersion();
  // Example: an own counter of 3 under a root at 5 gives 8. When the root moves the sum is 9, the
  // saved 8 no longer matches, and the recursion refreshes the parent's matrix first.
  if (v != m_worldAt) {
    Mat4 local = Mat4::TRS(m_localPosition, m_localRotation, m_localScale);
    m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
    m_worldAt = v;
  }
  return m_world;
}

void Transform::SetLocalPosition(Vec3 p) {
  m_localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  m_localRotation = q.Normalized();
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  m_localScale = s;
  MarkDirty();
}

Vec3 Transform::position() const {
  const Mat4& m = localToWorldMatrix();
  return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

Quat Transform::rotation() const {
  Quat q = m_localRotation;
  // Each ancestor multiplies from the left, so the result is root * ... * parent * local.
  for (Transform* p = m_parent; p; p = p->m_parent) q = p->m_localRotation * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = m_localScale;
  for (Transform* p = m_parent; p; p = p->m_parent) s = Scale(s, p->m_localScale);
  return s;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }

void Transform::SetPosition(Vec3 p) {
  m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(Quat q) {
  // Solves parent * local = q for local; normalising keeps rounding errors from building up over
  // repeated turns.
  m_localRotation = (m_parent ? m_parent->rotation().Inverse() * q : q).Normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
  m_localRotation = (m_parent ? m_parent->rotation().Inverse() * q : q).Normalized();
  MarkDirty();
}

void Transform::Translate(Vec3 d, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(d) : d));
}

void Transform::Rotate(Vec3 e, bool relativeToSelf) {
  Quat r = Quat::Euler(e);
  // Multiplying on the right turns about the object's own axes; multiplying the world rotation on
  // the left turns about world axes.
  if (relativeToSelf)
    SetLocalRotation(m_localRotation * r);
  else
    SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* t) const {
  // The walk starts at this transform, so it counts as its own child; SetParent relies on that to
  // refuse self-parenting.
  for (const Transform* p = this; p; p = p->m_parent)
    if (p == t) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts and "." are skipped, so "a//b" equals "a/b" and an empty path returns this
    // transform.
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    if (part == "..") {
      next = cur->m_parent;
    } else {
      for (Transform* c : cur->m_children)
        if (c->gameObject()->name() == part) { next = c; break; }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (m_parent) {
    auto& v = m_parent->m_children;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
  }
  Scene* s = gameObject()->scene();
  if (!s) return 0;
  auto roots = s->GetRootGameObjects();
  return int(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int i) {
  if (!m_parent) return;  // root order follows creation order
  auto& v = m_parent->m_children;
  v.erase(std::find(v.begin(), v.end(), this));
  // Clamping follows the erase, so i is the final index: moving A in A, B, C to 3 clamps to 2 and
  // yields B, C, A.
  i = std::clamp(i, 0, int(v.size()));
  v.insert(v.begin() + i, this);
  for (auto& c : m_parent->gameObject()->components()) c->OnTransformChildrenChanged();
}

void Transform::SetAsLastSibling() {
  if (m_parent) SetSiblingIndex(int(m_parent->m_children.size()));
}

void Transform::DetachFromParent() {
  if (!m_parent) return;
  auto& v = m_parent->m_children;
  v.erase(std::find(v.begin(), v.end(), this));
  m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == m_parent) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // World placement must be read before the links change, because it is derived through the old
  // parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  const uint64_t before = changeVersion();
  Transform* old = m_parent;
  DetachFromParent();
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);
  // The chain above changed: lift the own counter so this version (and every descendant's) ends above
  // what any cache saw under the old parent. The counters stay far from overflow: they only count moves.
  const uint64_t above = changeVersion() - m_version;
  // Example: before is 12, the new ancestors sum to 2 and the own counter is 3. Since 5 <= 12 the
  // counter becomes 10, and MarkDirty below brings the sum to 13.
  if (above + m_version <= before) m_version = before - above;
  if (worldPositionStays) {
    if (parent) {
      m_localPosition = parent->InverseTransformPoint(wp);
      m_localRotation = (parent->rotation().Inverse() * wr).Normalized();
      Vec3 ps = parent->lossyScale();
      // Dividing by the parent's scale leaves lossyScale unchanged: world 6 under 2 stores 3. An
      // axis where the parent is 0 has no quotient and keeps the world value.
      m_localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    } else {
      m_localPosition = wp;
      m_localRotation = wr;
      m_localScale = ws;
    }
  }
  MarkDirty();
  GameObject* go = gameObject();
  if (parent && parent->gameObject()->scene() != go->scene()) go->MoveToScene(parent->gameObject()->scene());
  go->RecomputeActive(parent ? parent->gameObject()->activeInHierarchy() : true, true);
  if (Engine* e = Engine::Current()) e->TouchWorld();
  std::vector<GameObject*> tree;
  // Gathered before the callbacks run, so a callback that re-parents objects cannot change the
  // list being walked.
  go->CollectDescendants(tree);
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components().size(); ++i) o->components()[i]->OnTransformParentChanged();
  if (old)
    for (auto& c : old->gameObject()->components()) c->OnTransformChildrenChanged();
  if (parent)
    for (auto& c : parent->gameObject()->components()) c->OnTransformChildrenChanged();
}

GAPCAR_REFLECT(engine::Transform, engine::Component) {
  t.Property<Vec3>("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
  t.Property<Quat>("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
  t.Property<Vec3>("localScale", &Transform::localScale, &Transform::SetLocalScale);
  t.DisallowMultiple();
}

}  // namespace engine
