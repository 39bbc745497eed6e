#pragma once
// What the bot may add to the car at one stop (the start area or a rearrangement area), and the order it tries
// those additions in: cheapest first. The bot only adds parts; it never deletes what is already on the car.
#include <string>
#include <vector>

namespace bot {

/// Where the new tyres go among the car's free slots (ordered from the back of the car to its front).
enum class Layout {
  /// Where the tyre pop-up puts them: the first free slots in slot order. No drags.
  FirstFree,
  /// Spread evenly over the free slots, the rearmost and the frontmost included.
  Spread,
};

/// The offer of a guided level, whose tyre button adds a tyre itself instead of opening the pop-up.
constexpr int kTyreButtonItself = -1;

/// One tyre button of the pop-up (or the tyre button itself): the tyre size it adds and how many it still offers.
struct TyreOffer {
  int button = 0;  ///< index of the button (object "TyreBtn" + (button + 1)), or kTyreButtonItself
  int size = 0;    ///< tyreEnumSize: 0 small, 1 medium, 2 large
  int quota = 0;
};

/// What the bot found at a stop: how much more each limit allows, and what is on the car already.
struct StopFacts {
  int platformsLeft = 0;
  int tyresLeft = 0;
  int weightsLeft = 0;
  std::vector<TyreOffer> offers;
  /// Parts on the car when it arrived (platforms not counting the main body).
  int platformsOn = 0;
  int tyresOn = 0;
  int weightsOn = 0;
  int tyreSizeSumOn = 0;
  /// Tyre slots free on the car now, and how many each added platform brings.
  int freeTyreSlots = 0;
  int slotsPerPlatform = 1;
};

/// A player's reaction to the car stopping under a held finger.
constexpr double kRegrip = 0.4;

/// The additions of one stop, and how the player drives on from it.
struct Addition {
  int platforms = 0;
  /// Pop-up button per new tyre, in the order they are tapped.
  std::vector<int> tyreButtons;
  std::vector<int> tyreSizes;
  Layout layout = Layout::FirstFree;
  int weights = 0;
  /// When the game itself lets go of Go under the finger (a charge's pad, a station that stops the car), the
  /// player lifts the finger and presses again this many seconds later; never when negative (a player who
  /// dawdles).
  double regrip = kRegrip;

  int parts() const { return platforms + int(tyreButtons.size()) + weights; }
  int sizeSum() const;
  /// "2 platforms, tyres M M L (spread), 1 weight".
  std::string Describe() const;
};

/// Cheapest first: fewest parts on the car, then the smallest tyres, then fewer drags, then fewer platforms.
bool CheaperThan(const Addition& a, const Addition& b);

/// Every addition the limits and the pop-up quotas allow at this stop, cheapest first. A car without any tyre
/// cannot drive, so when the car has none the additions bring at least one. Tyre sizes are pruned to the
/// mixes a player would pick: all of one size, or, where one size's quota is too small, the smallest (or the
/// largest) first.
std::vector<Addition> Candidates(const StopFacts& facts);

/// The slots (indices into `freeSlots`, which run from the back of the car to its front) that `count` new tyres
/// take under `layout`.
std::vector<int> LayoutSlots(Layout layout, int freeSlots, int count);

}  // namespace bot
