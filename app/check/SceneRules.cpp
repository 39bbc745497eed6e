// What the play scene must hold: the managers that choose, place and serve every level.
#include "app/check/Rules.h"
#include "engine/audio/AudioSource.h"
#include "game/core/CarManager.h"
#include "game/flow/EnviroManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelManager2.h"
#include "game/flow/PrefsManager.h"
#include "game/flow/SoundsManager.h"
#include "game/services/RemoteConfigManager.h"
#include "game/ui/UIManager.h"

namespace check {
namespace {

// Checks the play scene in two steps: which managers are present, then whether three of them are
// filled in. ExactlyOne returns null for an absent manager, so its block further down is skipped
// and the absence is reported once. Level numbers are turned into template names and looked up in
// the prefab library. kSoundCount is one past BGMusic, so a sound added after BGMusic in SoundType
// would not be counted.
constexpr int kSoundCount = int(SoundType::BGMusic) + 1;

// An absent component gives one problem at the file's root. Extra ones each give a problem at
// their own place, so three give two problems. The first in tree order is returned, and its fields
// are still checked.
template <class T>
T* ExactlyOne(const Checked& c, Problems& out, const char* type, const char* role) {
  auto all = c.All<T>();
  if (all.empty()) {
    out.Add(c.places->Root(), std::string("no ") + type + " (" + role + ")");
    return nullptr;
  }
  for (size_t i = 1; i < all.size(); ++i)
    out.Add(c.places->Component(all[i]), std::string("a second ") + type + " (" + all[i]->gameObject()->Path() + ")");
  return all.front();
}

// Inactive components count as well, and each one found is reported at its own place.
template <class T>
void None(const Checked& c, Problems& out, const char* type) {
  for (T* t : c.All<T>())
    out.Add(c.places->Component(t), std::string("the play scene holds a ") + type + " (" + t->gameObject()->Path() +
                                        "); it comes with each level template, and a second one confuses the level's own");
}

}  // namespace

void CheckPlayScene(const Checked& c, Problems& out) {
  const Places& at = *c.places;
  ExactlyOne<LevelManager>(c, out, "LevelManager", "the level counters and reloads");
  LevelManager2* chooser = ExactlyOne<LevelManager2>(c, out, "LevelManager2", "places the level template");
  EnviroManager* enviro = ExactlyOne<EnviroManager>(c, out, "EnviroManager", "the level's environment");
  SoundsManager* sounds = ExactlyOne<SoundsManager>(c, out, "SoundsManager", "the game's sounds");
  ExactlyOne<RemoteConfigManager>(c, out, "RemoteConfigManager", "the analytics events");
  None<CarManager>(c, out, "CarManager");
  None<UIManager>(c, out, "UIManager");
  None<PrefsManager>(c, out, "PrefsManager");

  if (chooser) {
    if (chooser->LevelCount < 1) FieldProblem(out, at, chooser, "LevelCount", -1, "the game needs at least one level");
    // Levels count from 1 to LevelCount inclusive: a count of 3 needs Level_1, Level_2 and
    // Level_3, and each missing one is a separate problem. A count below 1 skips the loop.
    for (int i = 1; i <= chooser->LevelCount; ++i)
      if (!c.library->Exists("Level_" + std::to_string(i)))
        FieldProblem(out, at, chooser, "LevelCount", -1, "LevelCount is " + std::to_string(chooser->LevelCount) +
                                                     " but there is no level template \"Level_" + std::to_string(i) + "\"");
    // Entries are level numbers, not indexes, and are not held to LevelCount: a higher number
    // passes if its template exists. With {2, 9} and no Level_9, the problem is at entry 1.
    for (size_t i = 0; i < chooser->levelNumbers.size(); ++i)
      if (!c.library->Exists("Level_" + std::to_string(chooser->levelNumbers[i])))
        FieldProblem(out, at, chooser, "levelNumbers", int(i), "no level template \"Level_" + std::to_string(chooser->levelNumbers[i]) + "\" for the repeat cycle");
  }
  if (enviro) {
    if (enviro->environments.empty()) FieldProblem(out, at, enviro, "environments", -1, "no environments to show");
    for (size_t i = 0; i < enviro->environments.size(); ++i)
      if (!enviro->environments[i]) FieldProblem(out, at, enviro, "environments", int(i), "empty entry");
  }
  if (sounds) {
    // Too few sources give one problem for the whole list; more than kSoundCount are allowed.
    if (int(sounds->Sounds.size()) < kSoundCount)
      FieldProblem(out, at, sounds, "Sounds", -1, "has " + std::to_string(sounds->Sounds.size()) + " sources; the game plays " +
                                              std::to_string(kSoundCount) + " sounds by index");
    // Stops at the shorter of the list and kSoundCount, so missing entries are not reported again
    // and surplus ones may be empty.
    for (size_t i = 0; i < sounds->Sounds.size() && int(i) < kSoundCount; ++i) {
      engine::AudioSource* s = sounds->Sounds[i].Get();
      // The null test comes first because the clip is read through the source.
      if (!s) FieldProblem(out, at, sounds, "Sounds", int(i), "empty entry");
      else if (!s->clip) FieldProblem(out, at, sounds, "Sounds", int(i), "\"" + s->gameObject()->Path() + "\"" + " has no clip");
    }
  }
}

}  // namespace check
