#pragma once
// Switching a referenced object on or off, whether the reference names the object or one of its components;
// an empty or destroyed reference does nothing (content may leave a decoration out).
#include <type_traits>

#include "engine/core/Core.h"

template <class T>
void SetObjectActive(const engine::Ref<T>& r, bool on) {
  if (T* p = r.Get()) {
    if constexpr (std::is_same_v<T, engine::GameObject>)
      p->SetActive(on);
    else
      p->gameObject()->SetActive(on);
  }
}
