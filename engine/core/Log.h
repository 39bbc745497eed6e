#pragma once
/// The engine's debug log: spdlog's default logger, writing to the console and to gapcar.log in the data dir (the
/// last few runs' logs are kept as gapcar.1.log, gapcar.2.log, ...).
/// Engine and game code log with spdlog::info / warn / error directly.
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::Log {

/// Points the default logger at the console and, when `dataDir` is not empty, at dataDir/gapcar.log.
/// Safe to call again (a test harness does, for each fresh data dir).
void Init(const std::filesystem::path& dataDir, bool console = true);
/// Logs the stack and flushes the log when the process dies of a fatal signal (segfault, abort, ...), then dies
/// of it as it would have. For the game's executable; tests keep their framework's handlers.
void InstallCrashHandler();
/// The most recent log lines (message text only), oldest first; tests and the script runner read them.
std::vector<std::string> Recent(size_t maxLines = 200);
/// Drops the remembered recent lines.
void ClearRecent();
/// True when a remembered recent line contains `needle`.
bool RecentContains(std::string_view needle);

}  // namespace engine::Log
