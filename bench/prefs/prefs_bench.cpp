/*
 * Measures how long a PrefsStore takes to write, read and open, using a real directory on disk.
 * The benchmarks with changing writes get a fresh store for each iteration, with setup and closing
 * kept off the clock; the others prepare one store before the loop. Where a store and its TempDir
 * share a function, the directory is declared first, so that the store closes before its files are
 * deleted.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

constexpr int kOps = 10000;

class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The string must be writable, because
        // mkdtemp replaces the X characters with the name it chose.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/gapcar-prefs-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kOps; ++i) keys.push_back("Level_" + std::to_string(i) + "_BestTime");
    return keys;
}

// Each iteration starts from an empty store, so the table does not grow across iterations.
std::unique_ptr<PrefsStore> EmptyStore(benchmark::State& state, const TempDir& dir) {
    state.PauseTiming();
    // Removes the directory itself too, so Open starts from a path that does not exist. The
    // previous store must already be closed, which CloseUntimed sees to.
    fs::remove_all(dir.Path());
    auto s = PrefsStore::Open(dir.Path());
    state.ResumeTiming();
    return s;
}

void CloseUntimed(benchmark::State& state, std::unique_ptr<PrefsStore>& s) {
    state.PauseTiming();
    s.reset();
    state.ResumeTiming();
}

void BM_SetIntDistinctKeys(benchmark::State& state) {
    TempDir dir;
    // Keys are built before the loop so that string formatting is not timed.
    const auto keys = MakeKeys();
    for (auto _ : state) {
        auto s = EmptyStore(state, dir);
        for (int i = 0; i < kOps; ++i) s->SetInt(keys[i], i);
        CloseUntimed(state, s);
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_SetIntDistinctKeys)->Unit(benchmark::kMillisecond);

void BM_SetIntOneKey(benchmark::State& state) {
    TempDir dir;
    for (auto _ : state) {
        auto s = EmptyStore(state, dir);
        // The value differs on each call, unlike in BM_SetIntUnchanged.
        for (int i = 0; i < kOps; ++i) s->SetInt("Coins", i);
        CloseUntimed(state, s);
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_SetIntOneKey)->Unit(benchmark::kMillisecond);

// Setting the value a key already holds, as a game doing it every frame would.
void BM_SetIntUnchanged(benchmark::State& state) {
    TempDir dir;
    auto s = PrefsStore::Open(dir.Path());
    s->SetInt("Coins", 5);
    for (auto _ : state) {
        for (int i = 0; i < kOps; ++i) s->SetInt("Coins", 5);
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_SetIntUnchanged)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempDir dir;
    const auto keys = MakeKeys();
    auto s = PrefsStore::Open(dir.Path());
    for (int i = 0; i < kOps; ++i) s->SetInt(keys[i], i);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kOps; ++i) sum += s->GetInt(keys[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kOps);
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

// Start-up cost: opening, checking and loading a store of 10,000 keys.
void BM_OpenStoreOf10000Keys(benchmark::State& state) {
    TempDir dir;
    const auto keys = MakeKeys();
    {
        // The inner scope closes the filled store before the loop opens it again.
        auto s = PrefsStore::Open(dir.Path());
        for (int i = 0; i < kOps; ++i) s->SetInt(keys[i], i);
    }
    for (auto _ : state) {
        // The store is destroyed at the end of each iteration, so closing is timed along with
        // opening.
        auto s = PrefsStore::Open(dir.Path());
        benchmark::DoNotOptimize(s.get());
    }
}
BENCHMARK(BM_OpenStoreOf10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Keeps log messages below warning level out of the results.
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
