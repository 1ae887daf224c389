// SPDX-License-Identifier: GPL-3.0-or-later
// The caches are emptied where they run and nowhere else: a D-Bus daemon with a
// configuration of the test's own stands in for the system bus, a small service on it for
// systemd-resolved, and a socket of the test's for nscd's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/ResolverCaches.h"
#include "platform/SystemdBus.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A bus of the test's own: any name may be owned, anything sent. A service file would
// start a program that leaves a mark, so that any start of resolve1 shows.
class TestBus {
public:
    explicit TestBus(const test::TempDir& dir) : m_dir(dir) {
        fs::create_directories(dir.File("services"));
        test::WriteBytes(dir.File("services/resolve1.service"),
                         "[D-BUS Service]\nName=org.freedesktop.resolve1\nExec=/bin/sh -c 'touch " +
                             dir.File("started") + "'\n");
        test::WriteBytes(dir.File("bus.conf"),
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig><type>system</type><listen>unix:path=" + dir.File("bus") +
                             "</listen><auth>EXTERNAL</auth><servicedir>" + dir.File("services") +
                             "</servicedir><policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                             "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n");
        m_daemon = fork();
        if (m_daemon == 0) {
            // Its complaints about limits it may not raise here are of no interest.
            freopen("/dev/null", "w", stderr);
            execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile", ("--config-file=" + dir.File("bus.conf")).c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int attempt = 0; attempt < 200 && !fs::exists(dir.File("bus")); ++attempt) std::this_thread::sleep_for(10ms);
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.File("bus")).c_str(), 1);
    }
    ~TestBus() {
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        if (m_daemon > 0) {
            kill(m_daemon, SIGTERM);
            waitpid(m_daemon, nullptr, 0);
        }
    }
    bool Up() const { return m_daemon > 0 && fs::exists(m_dir.File("bus")); }
    bool ResolvedWasStarted() const { return fs::exists(m_dir.File("started")); }

private:
    const test::TempDir& m_dir;
    pid_t m_daemon = -1;
};

// Stands in for systemd-resolved: owns its name and records each call it gets.
class StandInResolved {
public:
    StandInResolved() : m_thread([this] { Serve(); }) {
        for (int attempt = 0; attempt < 200 && !m_ready; ++attempt) std::this_thread::sleep_for(10ms);
    }
    ~StandInResolved() {
        m_stop = true;
        m_thread.join();
    }
    bool Ready() const { return m_ready; }
    int Flushes() const { return m_flushes; }

private:
    static int OnMessage(SystemdBus::Message* message, void* self, SystemdBus::Error*) {
        const SystemdBus::Functions* bus = SystemdBus::Get();
        if (bus->isMethodCall(message, "org.freedesktop.resolve1.Manager", "FlushCaches") <= 0) return 0;
        if (std::strcmp(bus->path(message), "/org/freedesktop/resolve1") == 0) ++static_cast<StandInResolved*>(self)->m_flushes;
        bus->replyMethodReturn(message, "");
        return 1;
    }
    void Serve() {
        const SystemdBus::Functions* bus = SystemdBus::Get();
        SystemdBus::Bus* connection = nullptr;
        if (bus == nullptr || bus->openSystem(&connection) < 0) return;
        // A floating filter: it goes with the connection, which a slot of its own would keep.
        if (bus->addFilter(connection, nullptr, &OnMessage, this) >= 0 &&
            bus->requestName(connection, "org.freedesktop.resolve1", 0) >= 0) {
            m_ready = true;
            while (!m_stop) {
                if (bus->process(connection, nullptr) > 0) continue;
                bus->wait(connection, 20'000);
            }
        }
        bus->flushCloseUnref(connection);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_flushes{0};
    std::thread m_thread;
};

bool HaveBus() { return SystemdBus::Get() != nullptr && std::system("command -v dbus-daemon >/dev/null") == 0; }

TEST(ResolverCaches, SystemdResolvedIsFlushedOverTheBusWhileItRuns) {
    if (!HaveBus()) GTEST_SKIP() << "no dbus-daemon or libsystemd here";
    test::TempDir dir;
    TestBus testBus(dir);
    ASSERT_TRUE(testBus.Up());
    {
        StandInResolved resolved;
        ASSERT_TRUE(resolved.Ready());
        EXPECT_TRUE(ResolverCaches::FlushResolved());
        EXPECT_TRUE(ResolverCaches::FlushResolved());
        EXPECT_EQ(resolved.Flushes(), 2);
    }
    // Gone from the bus: nothing is flushed, and the bus does not start it for us.
    EXPECT_FALSE(ResolverCaches::FlushResolved());
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(testBus.ResolvedWasStarted());
}

TEST(ResolverCaches, WithoutABusNothingWaits) {
    test::TempDir dir;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.File("none")).c_str(), 1);
    EXPECT_FALSE(ResolverCaches::FlushResolved());
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST(ResolverCaches, NscdIsToldOnlyWhileItsSocketAnswers) {
    test::TempDir dir;
    test::WriteBytes(dir.File("nscd"), "#!/bin/sh\n");
    fs::permissions(dir.File("nscd"), fs::perms::owner_all);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + dir.File("none")).c_str(), 1);
    const ResolverCaches::Places places{dir.File("socket"), dir.File("nscd")};

    test::RecordingProcessRunner runner;
    EXPECT_FALSE(ResolverCaches::Flush(runner, places).nscdFlushed);
    EXPECT_TRUE(runner.ran.empty());

    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, places.nscdSocket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    const ResolverCaches::Outcome outcome = ResolverCaches::Flush(runner, places);
    EXPECT_TRUE(outcome.nscdFlushed);
    EXPECT_FALSE(outcome.resolvedFlushed);
    EXPECT_EQ(runner.RunLines(), std::vector<std::string>{dir.File("nscd") + " --invalidate hosts"});
    ::close(listener);
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

}  // namespace
}  // namespace hushline
