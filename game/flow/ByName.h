#pragma once
// Calls and field writes by reflected name, for the flow's calls into components that other parts of the game
// provide (the drive's checkpoint rebuild, the cargo stack, the ad manager). A missing target is skipped quietly;
// a missing operation or field is logged once per name, so content without that part still plays.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"

namespace flow {

/// Calls `method` on the first component of `target`'s object that has it; false when there is none.
bool CallByName(engine::Component* target, std::string_view method, engine::MethodArg arg = {});
/// The first component registered as `typeName` on an active object of the loaded scenes, or nullptr.
engine::Component* FindByTypeName(std::string_view typeName);
/// Writes a plain value (number, bool, text) into the reflected field `field` of `target`; false when it has none.
bool SetFieldByName(engine::Component* target, std::string_view field, const nlohmann::json& value);

}  // namespace flow
