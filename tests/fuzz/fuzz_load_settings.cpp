// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>
#include <memory>
#include <string>

#include "engine/networks/NetworkModel.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/fuzz/FuzzSupport.h"

// Arbitrary bytes as settings.db: loading never overruns the model and always goes on.
// Inputs that begin like a database are the interesting ones, so the seed corpus holds
// real files.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string path = ScratchDir() + "/settings.db";
    WriteFile(path, data, size);
    auto model = std::make_unique<hushline::NetworkModel>();
    model->InitCatalogue();
    hushline::SettingsStore(path, hushline::FileSystem::Default()).LoadSettings(*model);
    FUZZ_CHECK(model->builtinCount == 30 && model->customCount <= 100);
    for (std::uint32_t j = 0; j < model->customCount; ++j) {
        FUZZ_CHECK(std::memchr(model->customNames[j], 0, hushline::NetworkModel::kNameSize) != nullptr);
        FUZZ_CHECK(std::strlen(model->customSiteLists[j]) > 1);
    }
    FUZZ_CHECK(std::memchr(model->loginPassword, 0, hushline::NetworkModel::kPasswordSize) != nullptr);
    return 0;
}
