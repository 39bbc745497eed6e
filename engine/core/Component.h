#pragma once
/// Components: the behaviour attached to game objects, with the hooks the engine calls.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
struct TypeInfo;
// Defined by engine/physics and engine/ui; core only passes them through.
class Collider;
struct Collision;
struct PointerEventData;

/// Lifecycle hooks, in the order the engine calls them:
/// Awake and OnEnable when the object first becomes active in the hierarchy (for an instantiated active
/// prefab: after the whole tree exists), Start before the component's first Update or FixedUpdate,
/// then every frame FixedUpdate (per due fixed step), Update, LateUpdate; OnDisable when it or an ancestor is
/// deactivated (or a behaviour is disabled), OnDestroy at the end of the frame it was destroyed in.
/// Hooks a type does not override cost nothing per frame.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return m_gameObject; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  /// Reflected type (set when made through the type registry or AddComponent<T>).
  const TypeInfo* GetTypeInfo() const { return m_type; }
  /// The registered type name, e.g. "Rigidbody".
  const std::string& GetTypeName() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// True when enabled (for behaviours) and its object is active in the hierarchy.
  virtual bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Physics events, sent after the step to the colliders' objects and their bodies' objects.
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  /// Hierarchy changes, for systems that keep derived state (compound colliders, UI layout).
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}
  /// Pointer events from the UI event system, sent to the control under the pointer.
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class TypeRegistry;
  friend class UpdateLists;
  friend class Behaviour;
  GameObject* m_gameObject = nullptr;
  const TypeInfo* m_type = nullptr;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledCalled = false;  // OnEnable sent and not yet matched by OnDisable
  bool m_destroyQueued = false;
  bool m_counted = false;  // in the engine's count of live components by type
  int m_listSlot[3] = {-1, -1, -1};  // place in the engine's update lists (fixed, update, late)
};

/// A component that can be enabled and disabled, with delayed calls by name and timed routines.
class Behaviour : public Component {
 public:
  bool enabled() const { return m_enabled; }
  /// Enabling sends OnEnable (and Start before the next update) when the object is active; disabling sends OnDisable.
  void SetEnabled(bool e);
  bool IsActiveAndEnabled() const override;

  /// Calls the reflected method `method` after `delay` seconds of scaled time. An unknown name is logged as a
  /// content error. Calls keep their schedule while the behaviour is disabled; they end with the object.
  void Invoke(std::string_view method, float delay);
  /// As Invoke, then again every `rate` seconds.
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  /// Starts a routine: it runs at once up to its first wait. Routines end when the object is deactivated
  /// or destroyed (not when the behaviour is disabled). Returns an empty handle when the object is inactive.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

 protected:
  Behaviour() = default;

 private:
  friend class GameObject;
  bool m_enabled = true;
};

/// The name game code uses for its behaviours.
using MonoBehaviour = Behaviour;

}  // namespace engine
