// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <filesystem>

#include "engine/NetworkModel.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;

// The built program copied into a temporary folder, started there on the offscreen
// platform.
class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        program = dir.File("hushline");
        fs::copy_file(HUSHLINE_EXECUTABLE, program);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(dir.Path()));
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    test::TempDir dir;
    std::string program;
    QProcess process;
};

TEST_F(Executable, StartsAndCreatesSettingsBesideItself) {
    process.start(QString::fromStdString(program), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    const std::string settings = dir.File("settings.db");
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(settings); }, 30000));
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_FALSE(process.waitForFinished(1000)) << "the window stays open until it is closed";
}

// With a password stored the program waits at the login gate for it. What the gate's
// answers do to the run (exit code 0 on giving up) is tried in the login tests, which can
// type into it.
TEST_F(Executable, AStoredPasswordHoldsTheStartAtTheLoginGate) {
    {
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        SettingsStore store(dir.File("settings.db"), FileSystem::Default());
        store.LoadSettings(*model);
        ASSERT_EQ(store.SaveLoginPassword(*model, "secret"), StoreOutcome::Saved);
    }
    process.start(QString::fromStdString(program), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(1000)) << "the gate waits for the password";
    EXPECT_EQ(process.state(), QProcess::Running);
}

}  // namespace
}  // namespace hushline
