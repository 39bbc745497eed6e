#pragma once
/// One assert for our own bugs. The handler can be replaced (tests turn a failed assert into a test failure).
#include <functional>
#include <string_view>

namespace engine {

using AssertHandler = void (*)(const char* expr, const char* msg, const char* file, int line);
/// Replaces the handler; returns the previous one. The default logs and aborts.
AssertHandler SetAssertHandler(AssertHandler h);
void AssertFailed(const char* expr, const char* msg, const char* file, int line);

}  // namespace engine

#define GAPCAR_ASSERT(cond, msg)                                                   \
  do {                                                                             \
    if (!(cond)) ::engine::AssertFailed(#cond, (msg), __FILE__, __LINE__);         \
  } while (0)
