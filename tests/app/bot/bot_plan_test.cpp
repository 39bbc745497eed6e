/*
 * Checks how the bot plans what to add to the car at a stop, and how its command line is parsed.
 * Candidates turns the facts of a stop into a list of additions, cheapest first, and LayoutSlots
 * turns a layout, a number of free slots and a tyre count into slot indexes. The plan tests build
 * their facts through one helper and compare the additions mostly by their described text.
 */
#include <gtest/gtest.h>

#include "app/bot/BotOptions.h"
#include "app/bot/BuildPlan.h"

namespace {

using bot::Addition;
using bot::Layout;
using bot::StopFacts;

// The car has three free tyre slots in these facts; tyresOn keeps its default unless a test sets
// it afterwards.
StopFacts Facts(int platforms, int tyres, int weights, std::vector<bot::TyreOffer> offers) {
  StopFacts f;
  f.platformsLeft = platforms;
  f.tyresLeft = tyres;
  f.weightsLeft = weights;
  f.offers = std::move(offers);
  f.freeTyreSlots = 3;
  return f;
}

TEST(BotPlan, CandidatesStayWithinTheLimitsAndQuotasAndComeCheapestFirst) {
  const StopFacts f = Facts(2, 4, 1, {{0, 0, 3}, {1, 2, 2}});
  const std::vector<Addition> all = bot::Candidates(f);
  ASSERT_FALSE(all.empty());
  for (size_t i = 0; i < all.size(); ++i) {
    const Addition& a = all[i];
    EXPECT_LE(a.platforms, 2);
    EXPECT_LE(a.weights, 1);
    EXPECT_GE(a.tyreButtons.size(), 1u) << "a car without tyres cannot drive";
    EXPECT_LE(a.tyreButtons.size(), 4u);
    EXPECT_LE(std::count(a.tyreButtons.begin(), a.tyreButtons.end(), 0), 3);
    EXPECT_LE(std::count(a.tyreButtons.begin(), a.tyreButtons.end(), 1), 2);
    // The first entry has no predecessor; neighbours of equal cost pass, since just a strictly
    // cheaper successor fails.
    if (i) {
      EXPECT_FALSE(bot::CheaperThan(a, all[i - 1])) << a.Describe() << " after " << all[i - 1].Describe();
    }
  }
  EXPECT_EQ(all.front().Describe(), "tyres S");
  int tooMany = 0;
  for (const Addition& a : all)
    if (a.tyreButtons.size() == 4 && a.platforms == 0) ++tooMany;
  EXPECT_EQ(tooMany, 0) << "three slots take three tyres";
  for (const Addition& a : all)
    EXPECT_LE(a.tyreButtons.size(), size_t(3 + a.platforms)) << "each platform brings one slot: " << a.Describe();
  // With a platform, four tyres need both sizes: the smallest-first and the largest-first mixes.
  int fours = 0;
  for (const Addition& a : all)
    if (a.tyreButtons.size() == 4 && a.platforms == 1 && a.weights == 0 && a.layout == Layout::FirstFree) ++fours;
  // Button 0 gives at most three tyres and button 1 at most two, so four tyres split as 3+1 or
  // 2+2, one from each mix. Counting a single layout keeps the same mix from being counted again.
  EXPECT_EQ(fours, 2);
}

TEST(BotPlan, ACarWithTyresMayAddNothingAndOneWithoutQuotaAddsNoTyre) {
  StopFacts f = Facts(1, 2, 0, {{0, 1, 0}});
  // With tyres already on the car an empty addition is allowed; the offer's quota of 0 rules out a
  // tyre although two are left.
  f.tyresOn = 3;
  const std::vector<Addition> all = bot::Candidates(f);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Describe(), "nothing");
  EXPECT_EQ(all[1].Describe(), "1 platform");
}

TEST(BotPlan, OneTyreIsTriedAtTheFrontOnlyBesideTheCarsOwnTyres) {
  for (int tyresOn : {0, 1}) {
    StopFacts f = Facts(0, 1, 0, {{0, 0, 1}});
    f.tyresOn = tyresOn;
    std::vector<std::string> seen;
    for (const Addition& a : bot::Candidates(f)) seen.push_back(a.Describe());
    // The expected count is tyresOn itself: none for a bare car, one when the car has a tyre.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "tyres S (to the front)"), tyresOn) << tyresOn << " on the car";
  }
  EXPECT_EQ(bot::LayoutSlots(Layout::Spread, 6, 1), (std::vector<int>{5}));
}

TEST(BotPlan, SpreadTakesBothEndsAndEvenGaps) {
  // Seven slots and three tyres give a gap of (7-1)/(3-1) = 3, hence 0, 3, 6. Six tyres for four
  // slots fill just the four.
  const struct { int free, count; std::vector<int> want; } cases[] = {
      {7, 2, {0, 6}}, {7, 3, {0, 3, 6}}, {7, 4, {0, 2, 4, 6}}, {5, 5, {0, 1, 2, 3, 4}}, {4, 6, {0, 1, 2, 3}}, {3, 0, {}}};
  for (const auto& c : cases) EXPECT_EQ(bot::LayoutSlots(Layout::Spread, c.free, c.count), c.want) << c.free << "/" << c.count;
  EXPECT_EQ(bot::LayoutSlots(Layout::FirstFree, 7, 3), (std::vector<int>{0, 1, 2}));
}

TEST(BotOptions, FlagsAndLevelsParseAndBadOnesAreNamed) {
  const bot::BotParse ok = bot::ParseBotArgs({"--json", "3", "6-8", "--max-attempts", "50"});
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_TRUE(ok.options.json);
  EXPECT_EQ(ok.options.levels, (std::vector<int>{3, 6, 7, 8}));
  EXPECT_EQ(ok.options.maxAttempts, 50);
  // The other arguments in a row are valid where present, so the named one is the cause: in the
  // first, "1" would be a good level.
  const struct { std::vector<std::string> args; const char* says; } bad[] = {
      {{"--frobnicate", "1"}, "--frobnicate"}, {{"0"}, "\"0\""}, {{"9-3"}, "9-3"}, {{"x"}, "\"x\""},
      {{"--max-attempts"}, "needs a value"},   {{"--max-attempts", "1", "2"}, "at least 2"}, {{}, "no level"}};
  for (const auto& b : bad) {
    const bot::BotParse r = bot::ParseBotArgs(b.args);
    EXPECT_NE(r.error.find(b.says), std::string::npos) << r.error;
  }
}

}  // namespace
