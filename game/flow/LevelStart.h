#pragma once
// The start of the stored level as the level map starts it (its LevelStartButton): LevelManager's object made
// active, levelIndexNo ← stored "LevelID", LevelManager2.LoadLevel, LevelManager2.GiftSetterFunc, then
// EnviroManager.setEnvironment. The play scene starts its level through LevelAutoStart until a map does so.
#include <string>

#include "engine/core/Core.h"

/// Starts the level stored in "LevelID"; false (logged) when the play scene has no LevelManager2.
bool StartStoredLevel();

/// The process-wide flags of the game back at their start values: what a fresh launch of the app has.
void ResetProcessFlags();

/// Plays level `level` (from 1) the way the game reaches it: "LevelID" stored, the play scene "Gameplay" loaded in
/// place of every scene, one frame run so its components start, then the level started as the map's start control
/// starts it (unless the scene already placed it). Call between frames. False with `error` set when it cannot.
bool StartLevelInPlayScene(engine::Engine& engine, int level, std::string& error);

/// Starts the stored level when its object starts (place it after the level managers in the scene), unless the
/// loaded scenes hold a level map (LevelSelection), which starts levels itself.
class LevelAutoStart : public engine::MonoBehaviour {
 public:
  void Start() override;
};

/// Lets content in templates bind buttons to the play scene's LevelManager: "Call" with the operation's name
/// ({"method": "Call", "arg": "LevelRestart"}).
class LevelManagerLink : public engine::MonoBehaviour {
 public:
  void Call(std::string operation);
};
