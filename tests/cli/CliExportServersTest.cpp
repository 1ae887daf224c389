// SPDX-License-Identifier: GPL-3.0-or-later
// The exports as the DNS servers themselves take them: each server's own checker accepts
// the file without a warning, and dnsmasq and Unbound, run in a private network namespace,
// answer 0.0.0.0 and :: for blocked names and pass every other name on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Where Debian installs a tool; empty (after a failure that names the package) when it is
// not there: the test suite's own install step puts them in place.
std::string Tool(const std::string& name) {
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (fs::exists(folder + name)) return folder + name;
    ADD_FAILURE() << name << " is missing: bash scripts/install-test-deps installs it";
    return "";
}

CliRun RunTool(const std::string& tool, const std::vector<std::string>& args) {
    CliProcess process(tool);
    process.SetEnvironment({"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C"});
    return process.Run(args);
}

// A checker's verdict: its exit status and everything it said.
struct Verdict {
    int exitCode;
    std::string output;
};

Verdict Check(const std::string& tool, const std::vector<std::string>& args) {
    const CliRun run = RunTool(tool, args);
    return {run.exitCode, run.out + run.err};
}

bool Mentions(const std::string& output, const char* word) {
    std::string lower = output;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

class CliExportServers : public CliFixture {
protected:
    void SetUp() override {
        CreateSettings();
        // Every built-in network, and custom networks with names no server could take.
        ASSERT_EQ(Run({"block", "--all"}).exitCode, 0);
        InsertCustom("Forum", "www.forum.example,forum.example", 1);
        InsertCustom("Odd", "2,.lead.example,a.b,trailing.example.", 1);
        InsertCustom("Quiet", "quiet.example", 0);
    }

    // Exports into a file of the test's directory; the path.
    std::string Export(const std::string& format) {
        const std::string path = dir.File("export." + format);
        const CliRun run = Run({"export", format, path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("Left out \".lead.example\""), std::string::npos) << run.err;
        return path;
    }

    // An Unbound configuration that includes `file` as a server's configuration would,
    // running as the test's user with everything in the test's directory.
    std::string UnboundConfiguration(const std::string& file, const std::string& extra = "") const {
        const std::string path = dir.File("unbound.conf");
        WriteBytes(path,
                   "server:\n"
                   "  chroot: \"\"\n"
                   "  username: \"\"\n"
                   "  directory: \"" +
                       dir.Path() +
                       "\"\n"
                       "  pidfile: \"\"\n"
                       "  use-syslog: no\n"
                       "  logfile: \"\"\n" +
                       extra + "include: \"" + file + "\"\n");
        return path;
    }
};

TEST_F(CliExportServers, DnsmasqAcceptsItsFile) {
    const std::string dnsmasq = Tool("dnsmasq");
    ASSERT_FALSE(dnsmasq.empty());
    const Verdict verdict = Check(dnsmasq, {"--test", "--conf-file=" + Export("dnsmasq")});
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
    EXPECT_TRUE(Mentions(verdict.output, "syntax check ok")) << verdict.output;
    EXPECT_FALSE(Mentions(verdict.output, "warning")) << verdict.output;

    // The checker does look at the lines: a broken one fails it.
    const std::string broken = dir.File("broken.conf");
    WriteBytes(broken, "address=/x.example/not-an-address\n");
    EXPECT_NE(Check(dnsmasq, {"--test", "--conf-file=" + broken}).exitCode, 0);
}

TEST_F(CliExportServers, UnboundAcceptsItsFileWithoutAWarning) {
    const std::string checker = Tool("unbound-checkconf");
    ASSERT_FALSE(checker.empty());
    const Verdict verdict = Check(checker, {UnboundConfiguration(Export("unbound"))});
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
    // A name given twice would be a warning ("duplicate local-zone") and no error.
    EXPECT_FALSE(Mentions(verdict.output, "warning")) << verdict.output;
    EXPECT_TRUE(Mentions(verdict.output, "no errors")) << verdict.output;

    const std::string broken = dir.File("broken.conf");
    WriteBytes(broken, "server:\nlocal-zone: \"x.example.\" no_such_type\n");
    EXPECT_NE(Check(checker, {UnboundConfiguration(broken)}).exitCode, 0);
}

TEST_F(CliExportServers, BindLoadsTheResponsePolicyZone) {
    const std::string checkZone = Tool("named-checkzone");
    const std::string checkConf = Tool("named-checkconf");
    ASSERT_FALSE(checkZone.empty());
    ASSERT_FALSE(checkConf.empty());
    const std::string zone = Export("rpz");
    // Every check the tool has, each failing the zone.
    const Verdict verdict = Check(checkZone, {"-i", "full", "-k", "fail", "-m", "fail", "-M", "fail", "-n", "fail",
                                              "-S", "fail", "rpz.hushline", zone});
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
    EXPECT_FALSE(Mentions(verdict.output, "warning")) << verdict.output;
    EXPECT_TRUE(Mentions(verdict.output, "loaded serial")) << verdict.output;

    // The two statements the README gives, loaded with the zone by the configuration checker.
    const std::string conf = dir.File("named.conf");
    WriteBytes(conf, "options {\n  directory \"" + dir.Path() +
                         "\";\n  response-policy { zone \"rpz.hushline\"; };\n};\n"
                         "zone \"rpz.hushline\" { type primary; file \"" +
                         zone + "\"; allow-query { none; }; };\n");
    const Verdict configuration = Check(checkConf, {"-z", conf});
    EXPECT_EQ(configuration.exitCode, 0) << configuration.output;

    const std::string broken = dir.File("broken.rpz");
    WriteBytes(broken, "x.example CNAME .\n");  // no TTL, no SOA
    EXPECT_NE(Check(checkZone, {"rpz.hushline", broken}).exitCode, 0);
}

// ---- Asking the servers themselves ----

// A new network namespace for this thread, whose loopback interface is up; the old one
// comes back when the object goes. Servers started meanwhile live in the new one.
class PrivateNetwork {
public:
    PrivateNetwork() {
        m_original = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (m_original < 0) {
            m_problem = std::string("cannot open this thread's network namespace: ") + std::strerror(errno);
            return;
        }
        if (::unshare(CLONE_NEWNET) != 0) {
            m_problem = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
            return;
        }
        m_entered = true;
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq request{};
        std::memcpy(request.ifr_name, "lo", 3);
        if (fd < 0 || ::ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
            m_problem = std::string("cannot read the loopback interface: ") + std::strerror(errno);
        } else {
            request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
            if (::ioctl(fd, SIOCSIFFLAGS, &request) != 0)
                m_problem = std::string("cannot bring the loopback interface up: ") + std::strerror(errno);
        }
        if (fd >= 0) ::close(fd);
    }
    ~PrivateNetwork() {
        if (m_entered && ::setns(m_original, CLONE_NEWNET) != 0) ADD_FAILURE() << "could not leave the namespace";
        if (m_original >= 0) ::close(m_original);
    }
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    bool Entered() const { return m_entered; }
    // Why the namespace could not be had, or is not usable; empty when it is.
    const std::string& Problem() const { return m_problem; }

private:
    int m_original = -1;
    bool m_entered = false;
    std::string m_problem;
};

// A server running in the background, its output in a log file; stopped when the object goes.
class Server {
public:
    Server(const std::string& executable, const std::vector<std::string>& args, const std::string& log) : m_log(log) {
        std::vector<std::string> texts{executable};
        texts.insert(texts.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& text : texts) argv.push_back(text.data());
        argv.push_back(nullptr);
        std::string pathVariable = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
        char* envp[] = {pathVariable.data(), nullptr};
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        m_pid = ::fork();
        if (m_pid == 0) {
            // Never outlives the test, whatever happens to it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::dup2(nullFd, STDIN_FILENO) < 0 || ::dup2(logFd, STDOUT_FILENO) < 0 ||
                ::dup2(logFd, STDERR_FILENO) < 0)
                ::_exit(125);
            ::execve(argv[0], argv.data(), envp);
            ::_exit(127);
        }
        if (logFd >= 0) ::close(logFd);
        if (nullFd >= 0) ::close(nullFd);
    }
    ~Server() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) return;
            ::usleep(50000);
        }
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Whether the server is still running (it stops at once on a configuration it refuses).
    bool Running() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }
    std::string Log() const { return ReadBytes(m_log); }

private:
    std::string m_log;
    pid_t m_pid = -1;
};

constexpr std::uint16_t kTypeA = 1;
constexpr std::uint16_t kTypeAaaa = 28;

// What a server answered to one question: the response code and the addresses of the
// answer section; `answered` false when nothing came back.
struct Answer {
    bool answered = false;
    int rcode = -1;
    std::vector<std::string> addresses;
};

// Asks 127.0.0.1 at `port` one question over UDP, waiting up to `waitMilliseconds` for the reply.
Answer Ask(std::uint16_t port, const std::string& name, std::uint16_t type, int waitMilliseconds = 2000) {
    static std::uint16_t nextId = 0x4c00;
    const std::uint16_t id = ++nextId;
    std::string query = {static_cast<char>(id >> 8), static_cast<char>(id & 0xFF), 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0};
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t dot = std::min(name.find('.', at), name.size());
        query += static_cast<char>(dot - at);
        query += name.substr(at, dot - at);
        at = dot + 1;
    }
    query += std::string{0, static_cast<char>(type >> 8), static_cast<char>(type & 0xFF), 0, 1};

    Answer answer;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return answer;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    unsigned char reply[1500];
    ssize_t size = -1;
    if (::sendto(fd, query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof server) ==
        static_cast<ssize_t>(query.size())) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, waitMilliseconds) == 1) size = ::recv(fd, reply, sizeof reply, 0);
    }
    ::close(fd);
    if (size < 12 || reply[0] != (id >> 8) || reply[1] != (id & 0xFF)) return answer;
    answer.answered = true;
    answer.rcode = reply[3] & 0x0F;

    const auto n = static_cast<std::size_t>(size);
    std::size_t at = 12;
    // Steps over a name: labels up to the root, or a pointer to one.
    const auto skipName = [&] {
        while (at < n) {
            if ((reply[at] & 0xC0) == 0xC0) {
                at += 2;
                return;
            }
            if (reply[at] == 0) {
                ++at;
                return;
            }
            at += reply[at] + 1u;
        }
    };
    skipName();
    at += 4;  // the question's type and class
    const unsigned answers = (reply[6] << 8) | reply[7];
    for (unsigned i = 0; i < answers && at < n; ++i) {
        skipName();
        if (at + 10 > n) break;
        const unsigned rrType = (reply[at] << 8) | reply[at + 1];
        const unsigned length = (reply[at + 8] << 8) | reply[at + 9];
        at += 10;
        if (at + length > n) break;
        char text[INET6_ADDRSTRLEN] = {};
        if (rrType == kTypeA && length == 4) ::inet_ntop(AF_INET, reply + at, text, sizeof text);
        if (rrType == kTypeAaaa && length == 16) ::inet_ntop(AF_INET6, reply + at, text, sizeof text);
        if (text[0] != '\0') answer.addresses.emplace_back(text);
        at += length;
    }
    return answer;
}

// Asks until the server answers at all (it may still be starting), for at most about ten seconds.
bool WaitUntilAnswering(const Server& server, std::uint16_t port) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!server.Running()) return false;
        if (Ask(port, "ready.test", kTypeA, 100).answered) return true;
    }
    return false;
}

struct Expectation {
    const char* name;
    const char* a;
    const char* aaaa;
};

// Blocked names, a name under a blocked one, and names of no blocked network (one of an
// unblocked custom network), which the upstream server answers.
const Expectation kExpectations[] = {
    {"twitter.com", "0.0.0.0", "::"},
    {"www.facebook.com", "0.0.0.0", "::"},
    {"deep.sub.twitter.com", "0.0.0.0", "::"},
    {"forum.example", "0.0.0.0", "::"},
    {"www.forum.example", "0.0.0.0", "::"},
    {"a.b", "0.0.0.0", "::"},
    {"example.org", "192.0.2.7", "2001:db8::7"},
    {"quiet.example", "192.0.2.7", "2001:db8::7"},
    {"nottwitter.com", "192.0.2.7", "2001:db8::7"},
};

constexpr std::uint16_t kUpstreamPort = 5301;
constexpr std::uint16_t kServerPort = 5300;

class CliExportAnswers : public CliExportServers {
protected:
    // An upstream server that answers every name with documentation addresses, standing in
    // for the internet.
    std::unique_ptr<Server> StartUpstream(const std::string& dnsmasq) const {
        return std::make_unique<Server>(
            dnsmasq,
            std::vector<std::string>{"--keep-in-foreground", "--conf-file=/dev/null", "--no-hosts", "--no-resolv",
                                     "--address=/#/192.0.2.7", "--address=/#/2001:db8::7", "--listen-address=127.0.0.1",
                                     "--bind-interfaces", "--port=" + std::to_string(kUpstreamPort),
                                     "--pid-file=", "--user=root", "--log-facility=-"},
            dir.File("upstream.log"));
    }

    void ExpectAnswers(const Server& server) const {
        ASSERT_TRUE(WaitUntilAnswering(server, kServerPort)) << server.Log();
        for (const Expectation& e : kExpectations) {
            const Answer a = Ask(kServerPort, e.name, kTypeA);
            const Answer aaaa = Ask(kServerPort, e.name, kTypeAaaa);
            EXPECT_EQ(a.rcode, 0) << e.name;
            EXPECT_EQ(a.addresses, std::vector<std::string>{e.a}) << e.name;
            EXPECT_EQ(aaaa.rcode, 0) << e.name;
            EXPECT_EQ(aaaa.addresses, std::vector<std::string>{e.aaaa}) << e.name;
        }
    }
};

TEST_F(CliExportAnswers, DnsmasqAnswersNullAddressesForBlockedNamesAndTheirSubdomains) {
    const std::string dnsmasq = Tool("dnsmasq");
    ASSERT_FALSE(dnsmasq.empty());
    const std::string file = Export("dnsmasq");
    PrivateNetwork network;
    if (!network.Entered())
        GTEST_SKIP() << "this machine gives no private network namespace (" << network.Problem() << ")";
    ASSERT_EQ(network.Problem(), "");

    const std::unique_ptr<Server> upstream = StartUpstream(dnsmasq);
    ASSERT_TRUE(WaitUntilAnswering(*upstream, kUpstreamPort)) << upstream->Log();
    const Server server(
        dnsmasq,
        {"--keep-in-foreground", "--conf-file=" + file, "--no-hosts", "--no-resolv",
         "--server=127.0.0.1#" + std::to_string(kUpstreamPort), "--listen-address=127.0.0.1", "--bind-interfaces",
         "--port=" + std::to_string(kServerPort), "--pid-file=", "--user=root", "--cache-size=0", "--log-facility=-"},
        dir.File("dnsmasq.log"));
    ExpectAnswers(server);
}

TEST_F(CliExportAnswers, UnboundAnswersNullAddressesForBlockedNamesAndTheirSubdomains) {
    const std::string dnsmasq = Tool("dnsmasq");
    const std::string unbound = Tool("unbound");
    ASSERT_FALSE(dnsmasq.empty());
    ASSERT_FALSE(unbound.empty());
    const std::string configuration =
        UnboundConfiguration(Export("unbound"), "  interface: 127.0.0.1@" + std::to_string(kServerPort) +
                                                    "\n"
                                                    "  do-daemonize: no\n"
                                                    "  do-not-query-localhost: no\n"
                                                    "  module-config: \"iterator\"\n");
    // The forwarding goes after the included file, in a clause of its own.
    WriteBytes(configuration, ReadBytes(configuration) + "forward-zone:\n  name: \".\"\n  forward-addr: 127.0.0.1@" +
                                  std::to_string(kUpstreamPort) + "\n");
    PrivateNetwork network;
    if (!network.Entered())
        GTEST_SKIP() << "this machine gives no private network namespace (" << network.Problem() << ")";
    ASSERT_EQ(network.Problem(), "");

    const std::unique_ptr<Server> upstream = StartUpstream(dnsmasq);
    ASSERT_TRUE(WaitUntilAnswering(*upstream, kUpstreamPort)) << upstream->Log();
    const Server server(unbound, {"-d", "-c", configuration}, dir.File("unbound.log"));
    ExpectAnswers(server);
}

}  // namespace
}  // namespace hushline::test
