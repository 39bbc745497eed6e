#pragma once
// The tutorials' completion keys in the preference store: a tutorial is complete when its key holds exactly 1.
#include <array>

namespace tutorial_keys {

inline constexpr const char* kTutorial = "TutorialComplete";
inline constexpr const char* kTutorial2 = "TutorialComplete1";
inline constexpr const char* kTutorialLevel2 = "TutorialComplete2";
/// Read by TutorialForTyreRemove only.
inline constexpr const char* kTyreRemove = "TutorialComplete3";
inline constexpr const char* kTutorial5 = "TutorialComplete5";

/// Every key, for a player who has seen every tutorial.
inline constexpr std::array<const char*, 5> kAll = {kTutorial, kTutorial2, kTutorialLevel2, kTyreRemove, kTutorial5};

}  // namespace tutorial_keys
