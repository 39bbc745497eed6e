#pragma once
/// Engine objects and the weak handles that refer to them.
#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

/// A weak handle: a slot index and that slot's generation. Zero index is null, so a default handle is empty.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNull() const { return index == 0; }
  constexpr bool operator==(const Handle&) const = default;
};

class Object;

/// The table every live object is registered in. A handle resolves only while its object lives: the slot's
/// generation rises when the object goes, so old handles read empty. The table is process-wide and never reset
/// (the one global of the object model), so a handle from an earlier engine run can never alias a new object.
class ObjectDB {
 public:
  static Handle Register(Object* o);
  static void Unregister(Handle h);
  static Object* Resolve(Handle h);
  static size_t LiveCount();
};

/// Base of game objects and components: an identity with a handle and a name.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle GetHandle() const { return m_handle; }
  /// Stable id for logs and comparisons (unique within the process).
  uint64_t GetInstanceID() const { return (uint64_t(m_handle.generation) << 32) | m_handle.index; }

 private:
  Handle m_handle;
};

/// Weak reference to an object of type T. Reads empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* p) : m_h(p ? static_cast<const Object*>(p)->GetHandle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : m_h(o.GetHandle()) {}

  /// The object, or nullptr once it has been destroyed.
  T* Get() const { return m_h.IsNull() ? nullptr : static_cast<T*>(ObjectDB::Resolve(m_h)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsValid() const { return Get() != nullptr; }
  Handle GetHandle() const { return m_h; }
  bool operator==(const Ref& o) const { return m_h == o.m_h; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { m_h = {}; }

  /// A handle of unknown type seen as T (for reflection); the caller checks the dynamic type.
  static Ref FromHandle(Handle h) {
    Ref r;
    r.m_h = h;
    return r;
  }

 private:
  Handle m_h;
};

}  // namespace engine
