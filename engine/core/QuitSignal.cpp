/*
 * Stores a caught signal's number in a flag, since little else is allowed inside a signal handler,
 * for ordinary code to poll through QuitSignal.
 */
#include "engine/core/QuitSignal.h"

#include <csignal>
#include <cstdlib>

namespace engine {

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnQuitSignal(int sig) { g_signal = sig; }
}  // namespace

void InstallQuitSignals() {
  ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int QuitSignal() { return g_signal; }

}  // namespace engine
