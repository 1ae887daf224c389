// SPDX-License-Identifier: GPL-3.0-or-later
// The rewrite of a large hosts file with every network blocked (30 built-in and 100
// custom networks). The hosts file to start from is given by HUSHLINE_BENCH_HOSTS; each
// iteration writes it anew, on the disk, and reads it once, untimed, then times one
// ApplyBlocking on it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/hosts/HostsRewrite.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRow.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/OptionStore.h"
#include "engine/schedule/ScheduleStore.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"

namespace {

using namespace hushline;
namespace fs = std::filesystem;

// Holds no timetable.
class NoSchedule final : public ScheduleStore {
public:
    bool LoadSchedule(std::vector<ScheduleEntry>& entries) override {
        entries.clear();
        return true;
    }
    StoreOutcome AddScheduleEntry(ScheduleEntry&) override { return StoreOutcome::Saved; }
    StoreOutcome RemoveScheduleEntries(const std::vector<int>&) override { return StoreOutcome::Saved; }
    StoreOutcome MarkScheduleChecked(std::int64_t, const std::vector<int>&) override { return StoreOutcome::Saved; }
};

// Every switch at its default.
class DefaultOptions final : public OptionStore {
public:
    bool LoadOption(Option option, bool& on) override {
        on = DefaultOf(option);
        return true;
    }
    StoreOutcome SaveOption(Option, bool) override { return StoreOutcome::Saved; }
};

// Stores nothing: the figure is the rewrite of the hosts file alone.
class NoStore final : public NetworkStore {
public:
    std::unique_ptr<FileLock> LockChanges() override { return std::make_unique<FileLock>(); }
    std::string OpenToOthers() override { return {}; }
    LoadOutcome LoadSettings(NetworkModel&) override { return LoadOutcome::Loaded; }
    bool ReloadNetworks(NetworkModel&) override { return true; }
    std::vector<std::string> UnloadedCustomNames() override { return {}; }
    StoreOutcome SaveNetworkStatuses(const NetworkModel&) override { return StoreOutcome::Saved; }
    StoreOutcome InsertCustomNetwork(NetworkModel&, const std::string&, const std::string&) override {
        return StoreOutcome::Saved;
    }
    StoreOutcome UpdateCustomNetwork(NetworkModel&, const std::string&, const std::string&,
                                     const std::string&) override {
        return StoreOutcome::Saved;
    }
    StoreOutcome DeleteCustomNetwork(const NetworkModel&, const std::string&) override { return StoreOutcome::Saved; }
    StoreOutcome SaveLoginPassword(NetworkModel&, const std::string&) override { return StoreOutcome::Saved; }
    ScheduleStore& Schedule() override { return m_schedule; }
    OptionStore& Options() override { return m_options; }

private:
    NoSchedule m_schedule;
    DefaultOptions m_options;
};

// Writes the hosts file to start from as editors and the rewrite itself write one (plain
// writes, not a copy inside the kernel), the way the crash-safe floor writes its target,
// and puts it on the disk: a hosts file was written long before it is rewritten, and
// nothing of it is left to write back while the rewrite runs.
bool RestoreHosts(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool synced = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

void BM_ApplyBlockingEverything(benchmark::State& state) {
    const char* source = std::getenv("HUSHLINE_BENCH_HOSTS");
    const char* work = std::getenv("HUSHLINE_BENCH_DIR");
    if (source == nullptr || work == nullptr) {
        state.SkipWithError("HUSHLINE_BENCH_HOSTS and HUSHLINE_BENCH_DIR must be set");
        return;
    }
    SystemPaths paths;
    paths.hostsFile = std::string(work) + "/hosts";
    paths.tempDir = std::string(work) + "/";
    paths.settingsFile = std::string(work) + "/settings.db";

    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    for (int j = 0; j < 100; ++j) {
        const std::string name = "Custom network " + std::to_string(j);
        const std::string list = "www.site" + std::to_string(j) + ".example,site" + std::to_string(j) +
                                 ".example,cdn.site" + std::to_string(j) + ".example";
        model->AddCustom(name.c_str(), list.c_str(), 1);
    }
    for (int i = 0; i < 30; ++i) model->builtinStatus[i] = 1;
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    const std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    NoStore store;
    HostsRewrite rewrite(FileSystem::Default(), store, paths);

    std::string start;
    if (!FileSystem::Default().ReadAll(source, start)) {
        state.SkipWithError("HUSHLINE_BENCH_HOSTS cannot be read");
        return;
    }
    // Kept across iterations: freeing them would fall in the timed part.
    std::string seen;
    std::vector<NetworkRow> rowsNow;
    for (auto _ : state) {
        state.PauseTiming();
        if (!RestoreHosts(paths.hostsFile, start)) {
            state.SkipWithError("the hosts file cannot be restored");
            return;
        }
        // Every name lookup reads the hosts file, as cp's source has been read before.
        FileSystem::Default().ReadAll(paths.hostsFile, seen);
        rowsNow = rows;
        state.ResumeTiming();
        if (rewrite.ApplyBlocking(rowsNow, *model, StatusSaving::Store) != RewriteOutcome::Written) {
            state.SkipWithError("the rewrite failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(source)));
}
BENCHMARK(BM_ApplyBlockingEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
