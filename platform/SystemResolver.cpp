// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemResolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace hushline {

namespace {

// Lookups made at the same time: enough for a resolver that asks the network, few enough
// for a machine with little to spare.
constexpr std::size_t kThreads = 8;

// Shared with the threads, which may outlive the call when the resolver hangs.
struct Work {
    explicit Work(std::vector<std::string> names) : hosts(std::move(names)), answers(hosts.size()) {}
    const std::vector<std::string> hosts;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0;
    std::size_t done = 0;
    std::vector<SystemResolver::Answer> answers;
};

SystemResolver::Answer Ask(const std::string& host) {
    SystemResolver::Answer answer;
    answer.answered = true;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address, not one per socket type
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return answer;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        IpAddress address;
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            std::array<std::uint8_t, 4> bytes{};
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr, 4);
            address = IpAddress::V4(bytes);
        } else if (entry->ai_family == AF_INET6 && entry->ai_addrlen >= sizeof(sockaddr_in6)) {
            std::array<std::uint8_t, 16> bytes{};
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ai_addr)->sin6_addr, 16);
            address = IpAddress::V6(bytes);
        } else {
            continue;
        }
        if (std::find(answer.addresses.begin(), answer.addresses.end(), address) == answer.addresses.end())
            answer.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return answer;
}

void Serve(const std::shared_ptr<Work>& work) {
    while (true) {
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> lock(work->mutex);
            if (work->next >= work->hosts.size()) return;
            index = work->next++;
        }
        SystemResolver::Answer answer = Ask(work->hosts[index]);
        const std::lock_guard<std::mutex> lock(work->mutex);
        work->answers[index] = std::move(answer);
        if (++work->done == work->hosts.size()) work->finished.notify_all();
    }
}

}  // namespace

std::vector<SystemResolver::Answer> SystemResolver::LookUp(const std::vector<std::string>& hosts,
                                                           std::chrono::milliseconds bound) {
    if (hosts.empty()) return {};
    auto work = std::make_shared<Work>(hosts);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < std::min(kThreads, hosts.size()); ++i) {
        try {
            threads.emplace_back(Serve, work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (threads.empty()) Serve(work);
    std::unique_lock<std::mutex> lock(work->mutex);
    const bool all = work->finished.wait_for(lock, bound, [&] { return work->done == work->hosts.size(); });
    std::vector<Answer> answers = work->answers;
    lock.unlock();
    // Threads still in a hung lookup are left to end by themselves; they hold what they use.
    for (std::thread& thread : threads) {
        if (all) {
            thread.join();
        } else {
            thread.detach();
        }
    }
    return answers;
}

}  // namespace hushline
