// Write and read rates of the key-value store. Every write is its own committed transaction
// (WAL, synchronous FULL), so the file rate is bounded by how fast the disk syncs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh temporary directory; TARNWICK_BENCH_DIR picks the disk to measure.
struct TempStore {
    fs::path dir;
    std::unique_ptr<engine::KeyValueStore> store;
    TempStore() {
        const char* base = std::getenv("TARNWICK_BENCH_DIR");
        std::string pattern =
            ((base ? fs::path(base) : fs::temp_directory_path()) / "tarnwick-bench-XXXXXX")
                .string();
        dir = mkdtemp(pattern.data());
        store = engine::KeyValueStore::OpenFile((dir / "store.db").string());
    }
    ~TempStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i)
        keys.push_back("BUTTON_SATAGE" + std::to_string(i));
    return keys;
}

void RunWrites(benchmark::State& state, engine::KeyValueStore& store) {
    const auto keys = Keys();
    int i = 0;
    for (auto _ : state) {
        const bool ok = store.SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        benchmark::DoNotOptimize(ok);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["writes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void CommittedWritesToFile(benchmark::State& state) {
    TempStore temp;
    RunWrites(state, *temp.store);
}
BENCHMARK(CommittedWritesToFile)->UseRealTime()->MinTime(2.0);

void WritesInMemory(benchmark::State& state) {
    auto store = engine::KeyValueStore::OpenInMemory();
    RunWrites(state, *store);
}
BENCHMARK(WritesInMemory)->UseRealTime();

void ReadsFromFile(benchmark::State& state) {
    TempStore temp;
    const auto keys = Keys();
    for (std::size_t k = 0; k < keys.size(); ++k)
        temp.store->SetInt(keys[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(temp.store->GetInt(keys[i++ % keys.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadsFromFile)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
