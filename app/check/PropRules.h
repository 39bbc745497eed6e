#pragma once
// The course props' rules, one family per file, checked in every scene, prefab and level that carries them.
#include "app/check/Rules.h"

namespace check {

/// Loading and unloading stations, the car's block holder, the stations' counters.
void CheckCargoProps(const Checked& c, Problems& out);
/// Tweened hurdles, pressure buttons, gates and the friction switch.
void CheckHurdleProps(const Checked& c, Problems& out);
/// Breakable mirrors and tissue, circles, fuses and towers.
void CheckBreakableProps(const Checked& c, Problems& out);
/// Moving tables and their starters, levers, stairs and weight lifts.
void CheckTableProps(const Checked& c, Problems& out);
/// Seesaws, bridges, planks and the decorative movers.
void CheckSmallProps(const Checked& c, Problems& out);

inline void CheckProps(const Checked& c, Problems& out) {
  CheckCargoProps(c, out);
  CheckHurdleProps(c, out);
  CheckBreakableProps(c, out);
  CheckTableProps(c, out);
  CheckSmallProps(c, out);
}

}  // namespace check
