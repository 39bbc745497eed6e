/*
 * Lists every sound the generator can make, pairing a name and a description with a loop flag and
 * the function that renders it. Nothing is rendered here: the table holds the functions, and a
 * caller runs the ones it wants.
 */
#include "Sounds.h"

namespace soundgen {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The flag is true for the three looping clips: MotorRunning, MotorHold and BGMusic.
const std::vector<ClipRecipe>& AllClips() {
  static const std::vector<ClipRecipe> clips = {
      {"CarCrossingTable", "tyres bumping over a table joint", false, CarCrossingTable},
      {"FallDown", "the car landing on the floor", false, FallDown},
      {"LevelComplete", "level complete fanfare", false, LevelComplete},
      {"LevelFail", "level failed, a drooping horn", false, LevelFail},
      {"MotorRunning", "motor running (loop)", true, MotorRunning},
      {"TableSliding", "a table sliding into place", false, TableSliding},
      {"ButtonClick", "button click", false, ButtonClick},
      {"TyreDrop", "a tyre dropped into its slot", false, TyreDrop},
      {"CheckPoint", "checkpoint chime", false, CheckPoint},
      {"ChestOpen", "gift chest opening", false, ChestOpen},
      {"Hit", "the car hit by an obstacle", false, Hit},
      {"MotorStarted", "motor starting, ending at running speed", false, MotorStarted},
      {"MotorHold", "motor idling while Go is released (loop)", true, MotorHold},
      {"Explosion", "an explosive charge going off", false, Explosion},
      {"BGMusic", "background music (loop)", true, BGMusic},
      {"KeyCollect", "a key collected", false, KeyCollect},
      {"GlassBreak", "a mirror breaking", false, GlassBreak},
      {"PaperBreak", "a tissue tearing", false, PaperBreak},
  };
  return clips;
}

}  // namespace soundgen
