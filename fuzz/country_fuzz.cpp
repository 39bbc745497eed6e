// The country lookup's answer: any body gives a name or none, and the name is tiered and stored so that an
// unlisted name never reads as a listed country.
#include <algorithm>
#include <string>

#include "engine/core/Core.h"
#include "engine/testing/TestGame.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/Locating.h"

namespace {

Locating& Lookup() {
  static engine::testing::TestGame* game = fuzz::LongLivedGame("country");
  static Locating* locating = game->Spawn("Locating")->AddComponent<Locating>();
  return *locating;
}

bool Listed(const Locating& l, const std::string& name) {
  for (const auto* set : {&l.tier1, &l.tier2, &l.tier3})
    if (std::find(set->begin(), set->end(), name) != set->end()) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Locating& l = Lookup();
  const Country found = CountryFromAnswer(fuzz::Text(data, size));
  if (found.country.empty()) return 0;
  const int tier = l.TierOf(found.country);
  if (tier < 1 || tier > 4) fuzz::Broken("tier " + std::to_string(tier));
  if ((tier == 4) == Listed(l, found.country)) fuzz::Broken("tier " + std::to_string(tier) + " of " + found.country);
  const std::string stored = l.StoredName(found.country);
  if (stored.empty()) fuzz::Broken("an empty stored name for " + found.country);
  if (tier < 4 && stored.find(' ') != std::string::npos) fuzz::Broken("a listed name stored with spaces: " + stored);
  // The promise is about names that lose spaces on the way to the store ("Rus sia" must not become "Russia").
  if (tier == 4 && found.country.find(' ') != std::string::npos)
    for (const auto* set : {&l.tier1, &l.tier2, &l.tier3})
      for (const std::string& listed : *set)
        if (l.StoredName(listed) == stored)
          fuzz::Broken("the unlisted \"" + found.country + "\" is stored as the listed \"" + listed + "\" is: " + stored);
  return 0;
}
