// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PrivateNetwork.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace hushline::test {

namespace {

namespace fs = std::filesystem;

std::string g_etc;

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool BindOver(const std::string& copy, const char* target) {
    return ::mount(copy.c_str(), target, nullptr, MS_BIND, nullptr) == 0;
}

// Loopback up with the test addresses, the system's files replaced by copies.
bool SetUp() {
    char folder[] = "/tmp/hushline-net-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return false;
    g_etc = folder;
    Write(g_etc + "/resolv.conf", "nameserver 127.0.0.1\n");
    std::error_code error;
    fs::copy_file("/etc/hosts", g_etc + "/hosts", error);
    if (error) Write(g_etc + "/hosts", "127.0.0.1 localhost\n");
    Write(g_etc + "/nsswitch.conf", "hosts: files dns\n");
    if (!BindOver(g_etc + "/resolv.conf", "/etc/resolv.conf") || !BindOver(g_etc + "/hosts", "/etc/hosts") ||
        !BindOver(g_etc + "/nsswitch.conf", "/etc/nsswitch.conf"))
        return false;
    // Neither the machine's system bus nor its nscd may be reached from here.
    for (const char* folderOver : {"/run/dbus", "/run/nscd", "/run/systemd/resolve"})
        if (fs::is_directory(folderOver) && ::mount("tmpfs", folderOver, "tmpfs", 0, "size=64k") != 0) return false;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + g_etc + "/no-bus").c_str(), 1);
    return Shell(std::string("ip link set lo up && ip addr add ") + kClientV4 + "/32 dev lo && ip addr add " +
                 kSiteV4 + "/32 dev lo && ip addr add " + kOtherSiteV4 + "/32 dev lo && ip addr add " + kClientV6 +
                 "/128 dev lo nodad && ip addr add " + kSiteV6 + "/128 dev lo nodad && ip addr add " + kOtherSiteV6 +
                 "/128 dev lo nodad");
}

sockaddr_storage AddressOf(const char* text, int port, socklen_t& length) {
    sockaddr_storage storage{};
    if (std::strchr(text, ':') != nullptr) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET6, text, &in6->sin6_addr);
        length = sizeof(sockaddr_in6);
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, text, &in->sin_addr);
        length = sizeof(sockaddr_in);
    }
    return storage;
}

// A socket bound to the client address of the family of `peer`.
int ClientSocket(const char* peer, int type) {
    const bool v6 = std::strchr(peer, ':') != nullptr;
    // An IPv4 peer reached from an IPv6 socket is reached from the IPv4 client address.
    const bool mapped = std::strncmp(peer, "::ffff:", 7) == 0;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, type | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const std::string mappedClient = std::string("::ffff:") + kClientV4;
    const sockaddr_storage source = AddressOf(mapped ? mappedClient.c_str() : v6 ? kClientV6 : kClientV4, 0, length);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&source), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string PrivateEtc() { return g_etc; }

std::optional<std::string> InPrivateNetwork(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        if (!SetUp()) ::_exit(78);
        const std::string result = body();
        // What the body started (a name server) must not keep the namespace alive.
        std::ifstream pidFile(g_etc + "/dnsmasq.pid");
        pid_t server = 0;
        if (pidFile >> server && server > 0) ::kill(server, SIGTERM);
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t now = ::write(pipeEnds[1], result.data() + written, result.size() - written);
            if (now <= 0) break;
            written += static_cast<std::size_t>(now);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the private network could not be set up (status " + std::to_string(status) + ")";
    return result;
}

bool StartDnsmasq(const std::string& configurationLines) {
    Write(g_etc + "/dnsmasq.conf", configurationLines + "\n");
    const std::string command = "dnsmasq --conf-file=" + g_etc +
                                "/dnsmasq.conf --no-hosts --no-resolv --listen-address=127.0.0.1 --bind-interfaces "
                                "--port=53 --pid-file=" + g_etc + "/dnsmasq.pid --user=root --group=root";
    if (!Shell(command)) return false;
    // Up once it answers over UDP.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (Shell("test -s " + g_etc + "/dnsmasq.pid")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

Connection Connect(const char* address, int port, bool udp) {
    Connection connection;
    const int type = udp ? SOCK_DGRAM : SOCK_STREAM;
    socklen_t length = 0;
    const sockaddr_storage target = AddressOf(address, port, length);
    const int listener = ::socket(target.ss_family, type | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&target), length) != 0) return connection;
    if (!udp && ::listen(listener, 4) != 0) return connection;
    connection.client = ClientSocket(address, type);
    if (connection.client < 0 ||
        ::connect(connection.client, reinterpret_cast<const sockaddr*>(&target), length) != 0)
        return connection;
    if (udp) {
        connection.server = listener;
    } else {
        connection.server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        ::close(listener);
    }
    connection.ok = connection.server >= 0;
    return connection;
}

int Listen(const char* address, int port) {
    socklen_t length = 0;
    const sockaddr_storage target = AddressOf(address, port, length);
    const int fd = ::socket(target.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&target), length) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool StillConnected(const Connection& connection) {
    const char byte = 'x';
    if (::send(connection.client, &byte, 1, MSG_NOSIGNAL) != 1) return false;
    pollfd ready{connection.server, POLLIN, 0};
    if (::poll(&ready, 1, 1000) != 1) return false;
    char got = 0;
    return ::recv(connection.server, &got, 1, 0) == 1 && got == byte;
}

std::string TryConnect(const char* address, int port) {
    const int fd = ClientSocket(address, SOCK_STREAM | SOCK_NONBLOCK);
    if (fd < 0) return "no socket";
    socklen_t length = 0;
    const sockaddr_storage target = AddressOf(address, port, length);
    std::string outcome;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), length) == 0) {
        outcome = "connected";
    } else if (errno != EINPROGRESS) {
        outcome = errno == ECONNREFUSED ? "refused" : std::strerror(errno);
    } else {
        pollfd ready{fd, POLLOUT, 0};
        if (::poll(&ready, 1, 1000) != 1) {
            outcome = "timed out";
        } else {
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            outcome = error == 0 ? "connected" : error == ECONNREFUSED ? "refused" : std::strerror(error);
        }
    }
    ::close(fd);
    return outcome;
}

}  // namespace hushline::test
