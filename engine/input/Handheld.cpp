/*
 * Counts each vibration request, then passes it to the installed handler, or logs it when none is
 * set.
 */
#include "engine/input/Handheld.h"

#include <atomic>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Process-wide like the device it stands for.
std::atomic<int> g_vibrations{0};

// Built on first use, so it is ready even during static initialisation.
std::function<void()>& Handler() {
  static std::function<void()> h;
  return h;
}

}  // namespace

void Handheld::Vibrate() {
  ++g_vibrations;
  if (Handler()) Handler()();
  else spdlog::info("Handheld.Vibrate (no vibration motor on this device)");
}

int Handheld::VibrateCount() { return g_vibrations.load(); }

void Handheld::SetVibrateHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace engine
