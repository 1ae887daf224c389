// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NameServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

std::string Shown(const std::vector<NameServer>& servers) {
    std::string shown;
    for (const NameServer& server : servers)
        shown += (shown.empty() ? "" : " ") + server.address.ToString() +
                 (server.scopeId != 0 ? "%" + std::to_string(server.scopeId) : std::string());
    return shown;
}

TEST(NameServers, OnlyNameserverLinesWithAnAddressCount) {
    EXPECT_EQ(Shown(NameServers::Parse("# a comment\n"
                                       "search example.org\n"
                                       "nameserver 192.0.2.53\n"
                                       "  nameserver\t2001:db8::53   # the second\n"
                                       "nameserver 192.0.2.53\n"  // the same once
                                       "nameserverx 192.0.2.54\n"
                                       "nameserver dns.example\n"
                                       "nameserver fe80::1%7\r\n"
                                       "options edns0\n"
                                       "nameserver 192.0.2.55")),
              "192.0.2.53 2001:db8::53 fe80::1%7 192.0.2.55");
}

struct FilesCase {
    const char* what;
    const char* resolvConf;
    const char* upstream;
    const char* servers;
};

class NameServersFiles : public ::testing::TestWithParam<FilesCase> {};

// systemd-resolved's stub answers from the hosts file too, so its upstream servers are
// asked in its place.
TEST_P(NameServersFiles, TheStubGivesWayToItsUpstreamServers) {
    const FilesCase& c = GetParam();
    test::TempDir dir;
    test::WriteBytes(dir.File("resolv.conf"), c.resolvConf);
    if (c.upstream != nullptr) test::WriteBytes(dir.File("upstream.conf"), c.upstream);
    EXPECT_EQ(Shown(NameServers::FromFiles(dir.File("resolv.conf"), dir.File("upstream.conf"))), c.servers);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NameServersFiles,
    ::testing::Values(
        FilesCase{"plain", "nameserver 192.0.2.53\n", "nameserver 192.0.2.99\n", "192.0.2.53"},
        FilesCase{"stub only", "nameserver 127.0.0.53\noptions edns0 trust-ad\n",
                  "nameserver 192.0.2.99\nnameserver 2001:db8::99\n", "192.0.2.99 2001:db8::99"},
        FilesCase{"stub without upstream file", "nameserver 127.0.0.53\n", nullptr, ""},
        FilesCase{"the stub beside a real server", "nameserver 127.0.0.54\nnameserver 192.0.2.53\n",
                  "nameserver 192.0.2.99\n", "192.0.2.53"},
        FilesCase{"at most three", "nameserver 192.0.2.1\nnameserver 192.0.2.2\nnameserver 192.0.2.3\n"
                  "nameserver 192.0.2.4\n", nullptr, "192.0.2.1 192.0.2.2 192.0.2.3"},
        FilesCase{"a local caching server stays", "nameserver 127.0.0.1\n", nullptr, "127.0.0.1"}),
    [](const ::testing::TestParamInfo<FilesCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace hushline
