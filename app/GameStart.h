#pragma once
// How the game starts: the start-up scene "Splash", which brings up the play scene "Gameplay" on top of itself
// and unloads itself 5 s later.
namespace engine {
class Engine;
}

/// Loads the start-up scene at once; false (with the problems logged) when it cannot be loaded.
bool StartGame(engine::Engine& engine);
