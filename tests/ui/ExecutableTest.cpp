// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/networks/NetworkModel.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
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
        // Run as root for a calling user, the program takes no toolkit choice from the
        // environment: these tests start it for nobody but root, however they were started.
        environment.remove(QStringLiteral("SUDO_UID"));
        environment.remove(QStringLiteral("PKEXEC_UID"));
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

// An X server of the test's own (Xvfb, on a display it picks itself), since a window run
// as root for someone takes no platform from the environment, the offscreen one included.
class XServer {
public:
    XServer() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // Xvfb writes the display's number and a line break once it takes clients.
        std::string number;
        char c = 0;
        while (m_pid > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~XServer() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Empty when the server did not start.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Every way a caller can make the toolkit load a library or choose its platform, tried on
// the real program run as root: as root for someone (SUDO_UID, as sudo sets it) none of
// them loads anything and the window starts all the same; run by root for nobody else,
// the environment's choices are root's own and are taken (which shows that the plugins
// here do load when the toolkit is told to). The plugins, one of each kind in
// HUSHLINE_MARKER_PLUGINS, note every load in the file HUSHLINE_TEST_MARKER names.
TEST(ToolkitChoices, NoneOfTheCallersIsTakenByTheWindowRunAsRootForThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "the program must run as root; run the tests as root to try it";
    const XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start (scripts/install-test-deps installs it)";
    const std::string plugins = HUSHLINE_MARKER_PLUGINS;
    const std::string platforms = plugins + "/platforms";

    struct Vector {
        const char* label;
        QStringList arguments;
        std::vector<std::pair<const char*, std::string>> environment;
        // What loads when root alone starts the program with it: the environment's choices
        // are root's own then. Arguments are never read.
        const char* loadsForRootAlone;
    };
    const Vector vectors[] = {
        {"-platformpluginpath and -platform",
         {"-platformpluginpath", QString::fromStdString(platforms), "-platform", "marker"},
         {},
         nullptr},
        {"-platform from QT_QPA_PLATFORM_PLUGIN_PATH",
         {"-platform", "marker"},
         {{"QT_QPA_PLATFORM_PLUGIN_PATH", platforms}},
         nullptr},
        {"QT_QPA_PLATFORM_PLUGIN_PATH and QT_QPA_PLATFORM",
         {},
         {{"QT_QPA_PLATFORM_PLUGIN_PATH", platforms}, {"QT_QPA_PLATFORM", "marker"}},
         "platforms"},
        {"QT_PLUGIN_PATH and QT_QPA_PLATFORM",
         {},
         {{"QT_PLUGIN_PATH", plugins}, {"QT_QPA_PLATFORM", "marker"}},
         "platforms"},
        {"-style from QT_PLUGIN_PATH", {"-style", "marker"}, {{"QT_PLUGIN_PATH", plugins}}, nullptr},
        {"QT_STYLE_OVERRIDE", {}, {{"QT_PLUGIN_PATH", plugins}, {"QT_STYLE_OVERRIDE", "marker"}}, "styles"},
        {"-platformtheme", {"-platformtheme", "marker"}, {{"QT_PLUGIN_PATH", plugins}}, nullptr},
        {"QT_QPA_PLATFORMTHEME",
         {},
         {{"QT_PLUGIN_PATH", plugins}, {"QT_QPA_PLATFORMTHEME", "marker"}},
         "platformthemes"},
        {"-plugin", {"-plugin", "marker"}, {{"QT_PLUGIN_PATH", plugins}}, nullptr},
        {"QT_QPA_GENERIC_PLUGINS", {}, {{"QT_PLUGIN_PATH", plugins}, {"QT_QPA_GENERIC_PLUGINS", "marker"}}, "generic"},
    };

    // One run per vector and caller, all at once, each with the program beside its own
    // settings.db.
    struct Run {
        std::string label;
        const char* expectedLoad;  // what the marker file must say was loaded; null: nothing
        std::unique_ptr<test::TempDir> dir;
        std::unique_ptr<QProcess> process;
        std::string Marker() const { return dir->File("marker"); }
        std::string Settings() const { return dir->File("settings.db"); }
    };
    // Each run ends with the test, whatever stopped it.
    struct Runs : std::vector<Run> {
        ~Runs() {
            for (Run& run : *this) {
                run.process->kill();
                run.process->waitForFinished(10000);
            }
        }
    } runs;
    for (const Vector& vector : vectors) {
        for (const bool forSomeone : {true, false}) {
            if (!forSomeone && vector.loadsForRootAlone == nullptr) continue;
            Run run;
            run.label = std::string(vector.label) + (forSomeone ? ", root for nobody" : ", root alone");
            run.expectedLoad = forSomeone ? nullptr : vector.loadsForRootAlone;
            run.dir = std::make_unique<test::TempDir>();
            const std::string program = run.dir->File("hushline");
            std::error_code linked;
            fs::create_hard_link(HUSHLINE_EXECUTABLE, program, linked);
            if (linked) fs::copy_file(HUSHLINE_EXECUTABLE, program);

            QProcessEnvironment environment;
            const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
            for (const QString& name : system.keys()) {
                if (name.startsWith("QT_") || name == "SUDO_UID" || name == "PKEXEC_UID" || name == "DISPLAY" ||
                    name == "WAYLAND_DISPLAY")
                    continue;
                environment.insert(name, system.value(name));
            }
            environment.insert("DISPLAY", QString::fromStdString(server.Display()));
            environment.insert("HUSHLINE_TEST_MARKER", QString::fromStdString(run.Marker()));
            if (forSomeone) environment.insert("SUDO_UID", "65534");
            for (const auto& [name, value] : vector.environment)
                environment.insert(QString::fromLatin1(name), QString::fromStdString(value));
            run.process = std::make_unique<QProcess>();
            run.process->setProcessEnvironment(environment);
            run.process->setWorkingDirectory(QString::fromStdString(run.dir->Path()));
            run.process->setProcessChannelMode(QProcess::MergedChannels);
            run.process->start(QString::fromStdString(program), vector.arguments);
            ASSERT_TRUE(run.process->waitForStarted(10000)) << run.label;
            runs.push_back(std::move(run));
        }
    }

    for (Run& run : runs) {
        SCOPED_TRACE(run.label);
        if (run.expectedLoad != nullptr) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(run.Marker()); }, 30000)) << "the plugin never loaded";
            EXPECT_EQ(test::ReadBytes(run.Marker()), std::string(run.expectedLoad) + " 0\n");
        } else {
            // Past the toolkit's start, its platform, theme and style: the window is made.
            EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(run.Settings()); }, 30000))
                << "the window did not start: " << run.process->readAll().toStdString();
            EXPECT_EQ(run.process->state(), QProcess::Running) << run.process->readAll().toStdString();
            EXPECT_FALSE(fs::exists(run.Marker())) << "loaded as root: " << test::ReadBytes(run.Marker());
        }
    }
}

}  // namespace
}  // namespace hushline
