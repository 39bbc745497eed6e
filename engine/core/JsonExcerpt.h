#pragma once
/// A bad value quoted in an error message: short and safe whatever the content holds. A megabyte string or a
/// value nested a hundred thousand deep is shown as its start, never dumped whole (a whole dump repeats the
/// file into the log and recurses once per level).
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

std::string JsonExcerpt(const nlohmann::json& j, std::size_t maxChars = 120);

}  // namespace engine
