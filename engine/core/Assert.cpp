/*
 * Routes failed asserts through one process-wide handler pointer, which is never null because a
 * null argument restores the default. When a replaced handler returns, execution carries on past
 * the failed assert.
 */
#include "engine/core/Assert.h"

#include <cstdlib>

#include <spdlog/spdlog.h>

namespace engine {
namespace {
void DefaultHandler(const char* expr, const char* msg, const char* file, int line) {
  spdlog::critical("assertion failed: {} ({}) at {}:{}", msg, expr, file, line);
  std::abort();
}
AssertHandler g_handler = &DefaultHandler;
}  // namespace

AssertHandler SetAssertHandler(AssertHandler h) {
  AssertHandler old = g_handler;
  g_handler = h ? h : &DefaultHandler;
  return old;
}

void AssertFailed(const char* expr, const char* msg, const char* file, int line) { g_handler(expr, msg, file, line); }

}  // namespace engine
