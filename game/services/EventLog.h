#pragma once
// The local analytics sink: named events appended, one JSON object a line, to analytics.jsonl in the running
// engine's data dir. Until the analytics service is wired in, an open log is what makes analytics ready. Only
// event names and their one parameter are written: nothing about the player or the device.
#include <filesystem>
#include <string>

namespace EventLog {

inline constexpr const char* kFileName = "analytics.jsonl";

/// Opens (creating it, appending to it) the log in the running engine's data dir; false when there is no data
/// dir or the file cannot be opened (logged with its path). Reopens when the data dir has changed.
bool Open();
/// Appends {"event": name, "value": value}; false (logged) when the log cannot be opened or written.
bool Append(const std::string& name, const std::string& value = "true");
/// Appends {"event": name}: an event without a parameter.
bool AppendBare(const std::string& name);
/// The file the log writes to, or empty when none is open.
std::filesystem::path File();

}  // namespace EventLog
