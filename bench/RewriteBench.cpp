// The rewrite of a large hosts file with every network blocked (30 built-in and 100
// custom networks). The hosts file to start from is given by HUSHLINE_BENCH_HOSTS; each
// iteration restores it untimed, then times one ApplyBlocking on it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/HostsRewrite.h"
#include "engine/MemoryNetworkRows.h"
#include "ui/main/MessageOwner.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkStatusStore.h"
#include "engine/StatusRefresh.h"

namespace {

using namespace hushline;
namespace fs = std::filesystem;

class NoStore final : public NetworkStatusStore {
public:
    bool SaveNetworkStatuses(const NetworkModel&) override { return true; }
};

class AbortOwner final : public MessageOwner {
public:
    MessageAnswer ShowMessage(const std::string&, MessageIcon, MessageButtons) override { std::abort(); }
};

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
    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);
    NoStore store;
    AbortOwner owner;
    HostsRewrite rewrite(rows, *model, store, owner, paths);

    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(source, paths.hostsFile, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rewrite.ApplyBlocking(0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(source)));
}
BENCHMARK(BM_ApplyBlockingEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
