// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/SystemNetwork.h"

namespace hushline::test {

// A system network of the test's own: answers every host name with the addresses it is
// given, records each call in order with the thread that made it, and notes what the hosts
// file held when the addresses were asked for. Its calls may come from a worker; the test
// reads what they recorded once the worker has handed its result back.
class RecordingNetwork final : public SystemNetwork {
public:
    explicit RecordingNetwork(std::string hostsPath) : m_hostsPath(std::move(hostsPath)) {}

    std::vector<IpAddress> AddressesOf(const std::vector<std::string>& hosts, std::chrono::milliseconds bound) override;
    std::size_t CloseConnectionsTo(const std::vector<IpAddress>& addresses) override;
    bool Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) override;
    void Lift(const std::vector<IpAddress>& addresses) override;
    bool Fencing() override { return fencing; }
    // Counted, not recorded among the calls.
    void RemoveEndedFence() override { ++endedFenceRemovals; }
    void RemoveFence() override;
    void FlushCaches() override;
    // What the system's resolver answers: the addresses of `systemAnswers`, else 0.0.0.0
    // and ::, but none for "nothing.example" and no answer in time for
    // "unanswered.example".
    std::vector<SystemResolver::Answer> Resolve(const std::vector<std::string>& hosts,
                                                std::chrono::milliseconds bound) override;

    static std::string Shown(const std::vector<IpAddress>& addresses);

    // Host name and address, as DNS past the hosts file answers.
    std::vector<std::pair<std::string, std::string>> answers;
    // Host name and address, as the system's resolver answers.
    std::vector<std::pair<std::string, std::string>> systemAnswers;
    std::vector<std::string> calls;
    // The thread of each call, in the order of `calls`.
    std::vector<std::thread::id> callThreads;
    std::string hostsWhenAsked;
    bool fencing = false;
    int endedFenceRemovals = 0;
    // Runs with each call's text on the caller's thread, after it was recorded; a test holds
    // a worker there.
    std::function<void(const std::string& call)> onCall;

private:
    void Record(std::string call);

    std::string m_hostsPath;
};

}  // namespace hushline::test
