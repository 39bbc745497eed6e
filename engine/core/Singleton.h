#pragma once
/// Base of scene-wide managers. Instance() returns the cached manager; when the cache is empty or its object
/// was destroyed (as after a scene reload) it searches the loaded scenes for the first active object carrying
/// a T and caches that. It never creates one: with no active T it returns nullptr.
#include "engine/core/Find.h"

namespace engine {

template <class T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    T* t = s_instance.Get();
    if (!t) {
      t = FindObjectOfType<T>();
      s_instance = t;
    }
    return t;
  }

 private:
  // One cached reference per manager type for the whole process; a weak handle, so it reads empty once the
  // object is destroyed.
  static inline Ref<T> s_instance;
};

}  // namespace engine
