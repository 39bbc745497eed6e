#include "game/flow/PrefsManager.h"

GAPCAR_REFLECT(PrefsManager, engine::Behaviour) {
  t.Field("currentWeightPref", &PrefsManager::currentWeightPref);
  t.Field("currentBodyPref", &PrefsManager::currentBodyPref);
  t.Field("currentTyrePref", &PrefsManager::currentTyrePref);
  t.Field("skipLevel", &PrefsManager::skipLevel);
  t.Field("enviroSelection", &PrefsManager::enviroSelection);
  t.Field("enviroNum", &PrefsManager::enviroNum);
  t.Field("playerCash", &PrefsManager::playerCash);
  t.Field("carbuilt", &PrefsManager::carbuilt);
  t.Field("levelFailCount", &PrefsManager::levelFailCount);
  t.Field("tyrePrefs", &PrefsManager::tyrePrefs);
  t.Field("weightPrefs", &PrefsManager::weightPrefs);
  t.Field("bodyPrefs", &PrefsManager::bodyPrefs);
}
