#pragma once
/// SIGINT and SIGTERM end the game as closing its window does: the running engine sees a quit request at its
/// next frame, and every loop (windowed, headless, scripted) stops there and shuts down cleanly.
namespace engine {

/// Installs the handlers, and keeps SDL from installing its own (which only a window's event loop would see).
void InstallQuitSignals();
/// The signal that asked to quit, or 0.
int QuitSignal();

}  // namespace engine
