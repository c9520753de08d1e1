// Stored-settings throughput: reads and writes in memory, and writes to the database file with
// the end-of-frame write after every N changes (reads from a file store hit the same cache).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Built once, on first use, so the timed loops pay for no string building; the reference stays
// valid until the program exits.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 1000; ++i) out.push_back("settings.key." + std::to_string(i));
        return out;
    }();
    return keys;
}

// Keeps a settings database in its own temporary directory for the length of one benchmark.
// Callers must check ok() and return when it is false, since the error has already been reported.
class FileStore {
public:
    explicit FileStore(benchmark::State& state) {
        std::string pattern = (fs::temp_directory_path() / "playerprefs-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, hence the mutable buffer. dir_ is
        // set only on success, so the destructor removes nothing this object did not create.
        if (mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
            ok_ = PlayerPrefs::OpenFileStore((dir_ / "prefs.sqlite").string());
        }
        if (!ok_) state.SkipWithError("could not open the settings file");
    }
    ~FileStore() {
        // Leaves the file store before its directory is deleted.
        PlayerPrefs::UseMemoryStore();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    bool ok() const { return ok_; }

private:
    fs::path dir_;
    bool ok_ = false;
};

void Fill() {
    for (const std::string& key : Keys()) PlayerPrefs::SetInt(key, 1);
    // Ends the frame here so the writes of the fill are not left pending when the timed reads
    // begin.
    PlayerPrefs::EndFrame();
}

// Reads are served from the cache whichever store is behind it.
void ReadEveryKey(benchmark::State& state) {
    Fill();
    const auto& keys = Keys();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(keys[i++ % keys.size()]));
    state.SetItemsProcessed(state.iterations());
}

void BM_MemorySetInt(benchmark::State& state) {
    PlayerPrefs::UseMemoryStore();
    const auto& keys = Keys();
    size_t i = 0;
    for (auto _ : state) {
        // The value follows i, so key 0 gets 0 on the first pass and 1000 on the second, not the
        // same number again.
        PlayerPrefs::SetInt(keys[i % keys.size()], static_cast<int>(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemorySetInt);

void BM_MemoryGetInt(benchmark::State& state) {
    PlayerPrefs::UseMemoryStore();
    ReadEveryKey(state);
}
BENCHMARK(BM_MemoryGetInt);

void BM_MemorySetGetString(benchmark::State& state) {
    PlayerPrefs::UseMemoryStore();
    const auto& keys = Keys();
    const std::string value(64, 'v');
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[i++ % keys.size()];
        PlayerPrefs::SetString(key, value);
        benchmark::DoNotOptimize(PlayerPrefs::GetString(key));
    }
    // Each iteration is one write and one read, so 1000 iterations count as 2000 items.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_MemorySetGetString);

// Cost per change, including its share of the transaction written at the end of the frame.
void BM_FileSetIntEndFrameEvery(benchmark::State& state) {
    FileStore store(state);
    if (!store.ok()) return;
    const auto& keys = Keys();
    const size_t every = static_cast<size_t>(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt(keys[i % keys.size()], static_cast<int>(i));
        // Incremented before the test, so a batch closes once it is full: with 16, after changes
        // 16, 32 and so on.
        if (++i % every == 0) PlayerPrefs::EndFrame();
    }
    // Writes the last partial batch, outside the timed loop: after 40 changes in batches of 16,
    // the remaining 8.
    PlayerPrefs::EndFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FileSetIntEndFrameEvery)->Arg(1)->Arg(16)->Arg(256);

void BM_FileGetInt(benchmark::State& state) {
    // Opened before ReadEveryKey so that its fill goes to this file store, and kept alive until
    // the reads are done.
    FileStore store(state);
    if (!store.ok()) return;
    ReadEveryKey(state);
}
BENCHMARK(BM_FileGetInt);

void BM_FileSave(benchmark::State& state) {
    FileStore store(state);
    if (!store.ok()) return;
    const auto& keys = Keys();
    size_t i = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt(keys[i % keys.size()], static_cast<int>(i));
        ++i;
        // Saves inside the loop, so no two changes share a write, unlike the batched benchmark
        // above.
        PlayerPrefs::Save();
    }
}
BENCHMARK(BM_FileSave);  // one change, then written and pushed to stable storage

}  // namespace

BENCHMARK_MAIN();
