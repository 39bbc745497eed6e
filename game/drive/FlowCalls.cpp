/*
 * Finds operations of the save and level singletons by name in their type information and calls
 * them, so a name must match the registered one exactly. The wrappers drop the result, so their
 * callers go on when an operation is skipped.
 */
#include "game/drive/FlowCalls.h"

#include <set>
#include <string>

#include "game/flow/LevelManager.h"
#include "game/flow/PrefsManager.h"

namespace flowcalls {

bool Call(engine::Component* target, const char* method, engine::MethodArg arg) {
  if (!target) return false;
  const engine::TypeInfo* type = target->GetTypeInfo();
  const engine::MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    // Keyed by method name alone and kept for the whole run; a null target has already returned
    // above without a log.
    static std::set<std::string> warned;
    if (warned.insert(method).second)
      spdlog::warn("{} has no operation {}; the call is skipped", type ? type->name : "(unknown)", method);
    return false;
  }
  m->call(target, arg);
  return true;
}

void SaveBuild() { Call(PrefsManager::Instance(), "ActiveThingsChecker"); }
void DeleteBuild(bool resetTaskCompleteCount) { Call(PrefsManager::Instance(), "BuildPrefsDeleter", resetTaskCompleteCount); }
void PrepareReload() { Call(LevelManager::Instance(), "SceneLoader"); }

}  // namespace flowcalls
