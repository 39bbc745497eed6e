#pragma once
/// The game's clips: each a recipe that renders one finished mono buffer.
#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

struct ClipRecipe {
  const char* name;  ///< file name without extension
  const char* what;  ///< one line for --list
  bool loop;         ///< a seamless loop (no fades at its ends)
  Buffer (*render)();
};

/// Every clip, in the order --list shows them.
const std::vector<ClipRecipe>& AllClips();

// Instruments shared between the effects and the music.
/// A glockenspiel-like struck bar.
Buffer Glock(double note, double seconds, double decay = 1.0);
/// A marimba-like bar.
Buffer Marimba(double note, double seconds);
/// Short woody knock around `hz`.
Buffer Knock(double hz, double decay, uint64_t seed);

// The recipes, by family.
Buffer ButtonClick();
Buffer TyreDrop();
Buffer Hit();
Buffer Explosion();
Buffer TableSliding();
Buffer CarCrossingTable();
Buffer FallDown();
Buffer LevelComplete();
Buffer LevelFail();
Buffer CheckPoint();
Buffer KeyCollect();
Buffer ChestOpen();
Buffer GlassBreak();
Buffer PaperBreak();
Buffer MotorStarted();
Buffer MotorRunning();
Buffer MotorHold();
Buffer BGMusic();

}  // namespace soundgen
