/*
 * Lists what could be added to the car at one stop, cheapest first, and works out which free slots
 * new tyres take. Candidates walks the platform, tyre and weight counts within the limits, gets
 * the buttons to tap from TyreMixes and sorts everything with CheaperThan. LayoutSlots separately
 * turns a layout and a tyre count into slot indices. No state is kept between calls.
 */
#include "app/bot/BuildPlan.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <set>

namespace bot {

int Addition::sizeSum() const { return std::accumulate(tyreSizes.begin(), tyreSizes.end(), 0); }

std::string Addition::Describe() const {
  static const char* kSize[] = {"S", "M", "L"};
  std::string s;
  auto add = [&s](const std::string& part) { s += (s.empty() ? "" : ", ") + part; };
  if (platforms) add(std::to_string(platforms) + (platforms == 1 ? " platform" : " platforms"));
  if (!tyreSizes.empty()) {
    std::string t = "tyres";
    for (int z : tyreSizes) t += std::string(" ") + (z >= 0 && z < 3 ? kSize[z] : "?");
    if (layout == Layout::Spread) t += tyreSizes.size() > 1 ? " (spread)" : " (to the front)";
    add(t);
  }
  if (weights) add(std::to_string(weights) + (weights == 1 ? " weight" : " weights"));
  if (s.empty()) s = "nothing";
  // The exact comparison with kRegrip works because an untouched regrip is a copy of that
  // constant.
  if (regrip < 0) {
    s += ", not pressed again after a stop";
  } else if (regrip != kRegrip) {
    char again[64];
    std::snprintf(again, sizeof again, ", press again %g s after a stop", regrip);
    s += again;
  }
  return s;
}

bool CheaperThan(const Addition& a, const Addition& b) {
  // A later key counts only on a tie. One platform with a small tyre and two small tyres both have
  // 2 parts and size sum 0, so the pair without a platform comes first. Regrip is not compared.
  if (a.parts() != b.parts()) return a.parts() < b.parts();
  if (a.sizeSum() != b.sizeSum()) return a.sizeSum() < b.sizeSum();
  if (a.layout != b.layout) return a.layout == Layout::FirstFree;
  if (a.platforms != b.platforms) return a.platforms < b.platforms;
  return a.weights < b.weights;
}

namespace {

// The tyre mixes worth trying for `count` new tyres, each as the buttons to tap.
std::vector<std::vector<int>> TyreMixes(std::vector<TyreOffer> offers, int count) {
  std::vector<std::vector<int>> mixes;
  // One empty mix, not an empty list: Candidates loops over the mixes and would otherwise lose the
  // additions without tyres.
  if (count == 0) return {{}};
  std::erase_if(offers, [](const TyreOffer& o) { return o.quota <= 0; });
  std::stable_sort(offers.begin(), offers.end(), [](const TyreOffer& a, const TyreOffer& b) { return a.size < b.size; });
  // With 2 small (button 0), 5 medium (button 1) and count 3, only medium fills all three:
  // {1,1,1}. Smallest first adds {0,0,1}; largest first repeats {1,1,1}, which is dropped below.
  for (const TyreOffer& o : offers)
    if (o.quota >= count) mixes.push_back(std::vector<int>(size_t(count), o.button));
  auto fill = [&](bool smallestFirst) {
    std::vector<int> mix;
    auto take = [&](const TyreOffer& o) {
      for (int i = 0; i < o.quota && int(mix.size()) < count; ++i) mix.push_back(o.button);
    };
    if (smallestFirst) for (const TyreOffer& o : offers) take(o);
    else for (auto it = offers.rbegin(); it != offers.rend(); ++it) take(*it);
    if (int(mix.size()) == count) mixes.push_back(mix);
  };
  fill(true);
  fill(false);
  std::set<std::vector<int>> seen;
  std::vector<std::vector<int>> unique;
  for (auto& m : mixes) {
    // The sorted copy makes mixes that differ only in tap order count as one; the first found
    // stays.
    std::vector<int> key = m;
    std::sort(key.begin(), key.end());
    if (seen.insert(key).second) unique.push_back(m);
  }
  return unique;
}

}  // namespace

std::vector<Addition> Candidates(const StopFacts& f) {
  std::vector<Addition> out;
  int quotaTotal = 0;
  for (const TyreOffer& o : f.offers) quotaTotal += std::max(0, o.quota);
  const int maxTyres = std::min(f.tyresLeft, quotaTotal);
  for (int p = 0; p <= std::max(0, f.platformsLeft); ++p) {
    // With 1 free slot and 1 per platform, p = 1 allows 2 tyres. If a car without tyres can get
    // none, the list ends up empty.
    const int slots = f.freeTyreSlots + p * f.slotsPerPlatform;
    for (int k = (f.tyresOn == 0 ? 1 : 0); k <= std::min(maxTyres, slots); ++k) {
      for (const std::vector<int>& mix : TyreMixes(f.offers, k)) {
        for (Layout layout : {Layout::FirstFree, Layout::Spread}) {
          // Spreading none changes nothing, nor one onto a bare car; beside the car's own tyres one tyre spread
          // goes to the frontmost slot (a nose that needs a wheel).
          if (layout == Layout::Spread && (k == 0 || (k == 1 && f.tyresOn == 0))) continue;
          for (int w = 0; w <= std::max(0, f.weightsLeft); ++w) {
            Addition a;
            a.platforms = p;
            a.tyreButtons = mix;
            // Sizes line up with the buttons as long as each button stands in one offer only.
            for (int b : mix)
              for (const TyreOffer& o : f.offers)
                if (o.button == b) a.tyreSizes.push_back(o.size);
            a.layout = layout;
            a.weights = w;
            out.push_back(std::move(a));
          }
        }
      }
    }
  }
  std::stable_sort(out.begin(), out.end(), CheaperThan);
  return out;
}

std::vector<int> LayoutSlots(Layout layout, int freeSlots, int count) {
  std::vector<int> slots;
  count = std::min(count, freeSlots);
  if (count <= 0) return slots;
  // A single tyre has to be settled here, as the spacing below divides by count - 1.
  if (layout == Layout::FirstFree || count == 1 || count == freeSlots) {
    for (int i = 0; i < count; ++i) slots.push_back(layout == Layout::Spread ? freeSlots - 1 - i : i);
    if (layout == Layout::Spread) std::reverse(slots.begin(), slots.end());
    return slots;
  }
  // 5 free slots and 3 tyres give 0, 2, 4. Here count is below freeSlots, so the step is above 1
  // and the slots keep rising.
  for (int i = 0; i < count; ++i) {
    // Even spacing from the rearmost (0) to the frontmost (freeSlots - 1) slot, rounded to the nearest.
    const int at = int((double(i) * (freeSlots - 1)) / (count - 1) + 0.5);
    if (slots.empty() || slots.back() != at) slots.push_back(at);
  }
  return slots;
}

}  // namespace bot
