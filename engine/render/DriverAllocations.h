#pragma once
// The GL driver (Mesa's llvmpipe) keeps allocations of its own past the end of the process, in code the
// leak checker cannot name once the driver is unloaded. Scopes of GL work are excluded from leak checking
// in sanitizer builds; the engine's own GL-side state is freed explicitly at shutdown. Internal to
// engine/render and engine/platform.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace engine::render_detail {
struct DriverAllocations {
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
};
}  // namespace engine::render_detail
#else
namespace engine::render_detail {
struct DriverAllocations {
  DriverAllocations() {}  // user-provided, so a scope object is not an "unused variable"
};
}  // namespace engine::render_detail
#endif
