// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;

// What the system resolver answers for a name in one address family: the first address,
// or "none".
std::string Lookup(const char* host, int family) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;  // one answer per address, not one per socket type
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return "none";
    char text[INET6_ADDRSTRLEN] = {0};
    const void* address = found->ai_family == AF_INET6
                              ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
                              : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
    inet_ntop(found->ai_family, address, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

std::string Answers(const char* host) {
    return std::string(host) + " " + Lookup(host, AF_INET) + " " + Lookup(host, AF_INET6) + "\n";
}

// Blocks Facebook and a custom network through the rewrite of the real /etc/hosts path.
bool BlockThroughTheSystemPath(const std::string& tempDir) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    model->AddCustom("Forum", "forum.example", 0);
    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string name = rows.Cell(row, kColumnName);
        if (name == " Facebook" || name == " Forum") rows.SetCell(row, kColumnPending, kStatusBlocked);
    }
    SystemPaths paths;
    paths.hostsFile = "/etc/hosts";
    paths.tempDir = tempDir;
    return test::RewriteRows(rows, *model, paths, LineEnding::Lf) == RewriteOutcome::Written;
}

// What glibc's resolver makes of the hosts file: in a private mount namespace, a folder of
// the test's own stands in for /etc, with a copy of a hosts file and a name service
// configuration that reads nothing but files (no DNS, so an unanswered lookup stays
// unanswered). The machine's /etc is never written.
TEST(Resolver, AfterBlockingBothAddressFamiliesAreAnsweredFromTheHostsFile) {
    test::TempDir dir;
    const std::string etc = dir.File("etc");
    fs::create_directory(etc);
    test::WriteBytes(etc + "/nsswitch.conf", "hosts: files\n");
    const std::string userLines = "127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n";
    // As an earlier version left it: IPv4 lines only.
    test::WriteBytes(etc + "/hosts", userLines + "\n" + HostsSection::kStartMarker +
                                         "\n\n0.0.0.0 www.facebook.com\n\n" + HostsSection::kEndMarker);
    const std::string results = dir.File("results");
    const std::string tempDir = dir.File("tmp/");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount(etc.c_str(), "/etc", nullptr, MS_BIND, nullptr) != 0) _exit(77);
        // A name service cache would answer from the machine's own hosts file.
        for (const char* cache : {"/run/nscd", "/var/run/nscd"})
            if (fs::is_directory(cache) && mount("tmpfs", cache, "tmpfs", 0, "size=16k") != 0) _exit(77);
        std::string seen = Answers("www.facebook.com");
        const bool blocked = BlockThroughTheSystemPath(tempDir);
        seen += std::string(blocked ? "rewritten" : "failed") + "\n";
        for (const char* host : {"www.facebook.com", "m.facebook.com", "forum.example", "www.forum.example",
                                 "localhost", "www.example.org"})
            seen += Answers(host);
        test::WriteBytes(results, seen);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(test::ReadBytes(results),
              // The old IPv4 line leaves IPv6 lookups to the network (here: to nobody).
              "www.facebook.com 0.0.0.0 none\n"
              "rewritten\n"
              "www.facebook.com 0.0.0.0 ::\n"
              "m.facebook.com 0.0.0.0 ::\n"
              "forum.example 0.0.0.0 ::\n"
              "www.forum.example 0.0.0.0 ::\n"
              "localhost 127.0.0.1 ::1\n"
              "www.example.org none none\n");
    // The old section was replaced, not kept beside the new one.
    const std::string hosts = test::ReadBytes(etc + "/hosts");
    EXPECT_EQ(
        hosts.rfind(
            userLines + "\n" + HostsSection::kStartMarker + "\n\n0.0.0.0 www.facebook.com\n:: www.facebook.com\n", 0),
        0u)
        << hosts;
    EXPECT_EQ(hosts.find(HostsSection::kStartMarker), hosts.rfind(HostsSection::kStartMarker));
}

}  // namespace
}  // namespace hushline
