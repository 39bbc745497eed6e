#pragma once
// Calls into the level flow's singletons by operation name: the drive asks them to save or remove the build and
// to prepare the scene reload, and works with whichever of those operations the flow provides (a missing one is
// logged once per name).
#include "engine/core/Core.h"

namespace flowcalls {

/// Calls `method` of `target` with `arg`; false (logged once per name) when the target or the method is missing.
bool Call(engine::Component* target, const char* method, engine::MethodArg arg = {});
/// PrefsManager.ActiveThingsChecker(): saves the build.
void SaveBuild();
/// PrefsManager.BuildPrefsDeleter(reset): removes the saved build.
void DeleteBuild(bool resetTaskCompleteCount);
/// LevelManager.SceneLoader(): starts the optional background load of the play scene.
void PrepareReload();

}  // namespace flowcalls
