// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestAddresses.h"

namespace hushline::test {

// The private network scripts/test-windows runs Wine in: the documentation addresses on
// its loopback, and /etc/resolv.conf sending every DNS question to 127.0.0.1:53 there.
// The tests that close connections, fence addresses or answer DNS run only there, never
// on the machine's own network; elsewhere they are skipped.
bool InPrivateNetwork();

// The base of those tests: skipped outside the private network.
class PrivateNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InPrivateNetwork()) GTEST_SKIP() << "not in the private network of scripts/test-windows";
    }
};

// A name server on 127.0.0.1:53 of the private network, answering from records of the
// test's own as a recursive server would (an alias followed by its target's records), or
// not answering at all. A name without any record is answered "no such name".
class LocalNameServer {
public:
    enum class Section : std::uint8_t { Answer, Additional };
    struct Record {
        std::string name;
        // "A", "AAAA" or "CNAME"; the data is an address or the alias's target.
        std::string type;
        std::string data;
        // An additional record comes with every reply about `name`.
        Section section = Section::Answer;
    };
    enum class Replies : std::uint8_t { Answer, None };

    explicit LocalNameServer(std::vector<Record> records, Replies replies = Replies::Answer);
    ~LocalNameServer();
    LocalNameServer(const LocalNameServer&) = delete;
    LocalNameServer& operator=(const LocalNameServer&) = delete;

    // Whether it could take 127.0.0.1:53.
    bool Listening() const { return m_socket != INVALID_SOCKET; }
    // The questions it was asked, "name TYPE", in order.
    std::vector<std::string> Questions() const;

private:
    void Serve();
    std::vector<std::uint8_t> ReplyTo(const std::vector<std::uint8_t>& query, const std::string& name,
                                      std::uint16_t type) const;

    const std::vector<Record> m_records;
    const Replies m_replies;
    SOCKET m_socket = INVALID_SOCKET;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_questions;
    std::thread m_thread;
};

// A TCP connection from the client address of the family of `address` to a server that
// listens on `address`:`port`; both ends open.
struct Connection {
    SOCKET client = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;  // the accepted end
    bool ok = false;
};
Connection Connect(const char* address, int port);
void Close(Connection& connection);
// Whether the client end can still send and the server end receives it.
bool StillConnected(const Connection& connection);

}  // namespace hushline::test
