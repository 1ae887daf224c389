// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DnsMessage.h"

namespace hushline {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Type = DnsMessage::Type;

void Word(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void Name(Bytes& out, const std::string& name) {
    std::size_t begin = 0;
    while (begin < name.size()) {
        std::size_t end = name.find('.', begin);
        if (end == std::string::npos) end = name.size();
        out.push_back(static_cast<std::uint8_t>(end - begin));
        out.insert(out.end(), name.begin() + static_cast<long>(begin), name.begin() + static_cast<long>(end));
        begin = end + 1;
    }
    out.push_back(0);
}

// A reply as a server would build it: header, the question, then the answer records
// added with the helpers below.
struct Reply {
    Bytes bytes;
    std::size_t answerCountAt = 6;
    int answers = 0;

    Reply(std::uint16_t id, const std::string& question, Type type, unsigned code = 0, unsigned flags = 0x8180) {
        Word(bytes, id);
        Word(bytes, flags | code);
        Word(bytes, 1);
        Word(bytes, 0);
        Word(bytes, 0);
        Word(bytes, 0);
        Name(bytes, question);
        Word(bytes, static_cast<unsigned>(type));
        Word(bytes, 1);
    }
    // A record whose owner is a pointer to the question's name (offset 12), or a name.
    Reply& Record(const std::string& owner, Type type, const Bytes& data) {
        if (owner.empty()) {
            Word(bytes, 0xC00C);
        } else {
            Name(bytes, owner);
        }
        Word(bytes, static_cast<unsigned>(type));
        Word(bytes, 1);
        Word(bytes, 0);
        Word(bytes, 300);
        Word(bytes, static_cast<unsigned>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        ++answers;
        bytes[answerCountAt] = static_cast<std::uint8_t>(answers >> 8);
        bytes[answerCountAt + 1] = static_cast<std::uint8_t>(answers & 0xFF);
        return *this;
    }
    static Bytes Encoded(const std::string& name) {
        Bytes out;
        Name(out, name);
        return out;
    }
};

std::string Shown(const std::optional<DnsMessage::Reply>& reply) {
    if (!reply) return "refused";
    std::string shown = reply->code == DnsMessage::Reply::Code::Answered     ? "answered"
                        : reply->code == DnsMessage::Reply::Code::NoSuchName ? "no such name"
                                                                             : "failed";
    for (const IpAddress& address : reply->addresses) shown += " " + address.ToString();
    if (!reply->unresolvedAlias.empty()) shown += " alias " + reply->unresolvedAlias;
    return shown;
}

TEST(DnsMessage, AQueryAsksOneRecursiveQuestionWithTheLargerReplySize) {
    const Bytes query = DnsMessage::Query(0x1234, "WWW.Facebook.com.", Type::Aaaa);
    Bytes expected = {0x12, 0x34, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 1};
    Name(expected, "www.facebook.com");
    expected.insert(expected.end(), {0, 28, 0, 1, 0, 0, 41, 0x04, 0xD0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(query, expected);
}

TEST(DnsMessage, ANameDnsCannotCarryMakesNoQuery) {
    for (const std::string& name :
         {std::string(), std::string("."), std::string("a..b"), std::string(64, 'a') + ".com",
          std::string(250, 'a') + ".com", std::string(".a")})
        EXPECT_TRUE(DnsMessage::Query(1, name, Type::A).empty()) << name;
    EXPECT_FALSE(DnsMessage::Query(1, std::string(63, 'a') + ".com", Type::A).empty());
}

struct ReplyCase {
    const char* what;
    Bytes packet;
    const char* shown;
};

std::vector<ReplyCase> ReplyCases() {
    const Bytes site = {192, 0, 2, 10};
    const Bytes other = {192, 0, 2, 20};
    std::vector<ReplyCase> cases;
    cases.push_back({"an address", Reply(7, "facebook.com", Type::A).Record("", Type::A, site).bytes,
                     "answered 192.0.2.10"});
    cases.push_back({"names compared ignoring case",
                     Reply(7, "FaceBook.COM", Type::A).Record("FACEBOOK.com", Type::A, site).bytes,
                     "answered 192.0.2.10"});
    cases.push_back({"an IPv6 address",
                     Reply(7, "facebook.com", Type::Aaaa)
                         .Record("", Type::Aaaa, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10})
                         .bytes,
                     "answered 2001:db8::10"});
    cases.push_back({"an alias chain to its addresses",
                     Reply(7, "facebook.com", Type::A)
                         .Record("", Type::Cname, Reply::Encoded("star.c10r.facebook.com"))
                         .Record("star.c10r.facebook.com", Type::A, site)
                         .Record("star.c10r.facebook.com", Type::A, other)
                         .bytes,
                     "answered 192.0.2.10 192.0.2.20"});
    cases.push_back({"an alias without its address names the next question",
                     Reply(7, "facebook.com", Type::A).Record("", Type::Cname, Reply::Encoded("edge.example")).bytes,
                     "answered alias edge.example"});
    cases.push_back({"another name's address is not this name's",
                     Reply(7, "facebook.com", Type::A).Record("evil.example", Type::A, site).bytes, "answered"});
    cases.push_back({"an address of the other type is left out",
                     Reply(7, "facebook.com", Type::Aaaa).Record("", Type::A, site).bytes, "answered"});
    cases.push_back({"no such name", Reply(7, "facebook.com", Type::A, 3).bytes, "no such name"});
    cases.push_back({"a server failure", Reply(7, "facebook.com", Type::A, 2).bytes, "failed"});
    cases.push_back({"refused by the server", Reply(7, "facebook.com", Type::A, 5).bytes, "failed"});
    cases.push_back({"another id", Reply(8, "facebook.com", Type::A).Record("", Type::A, site).bytes, "refused"});
    cases.push_back({"another question",
                     Reply(7, "fakebook.com", Type::A).Record("", Type::A, site).bytes, "refused"});
    cases.push_back({"another question type", Reply(7, "facebook.com", Type::Aaaa).bytes, "refused"});
    cases.push_back({"a query, not a reply",
                     Reply(7, "facebook.com", Type::A, 0, 0x0100).Record("", Type::A, site).bytes, "refused"});
    cases.push_back({"an address of five bytes",
                     Reply(7, "facebook.com", Type::A).Record("", Type::A, {192, 0, 2, 10, 1}).bytes, "refused"});
    {
        // The record's length says more than the packet holds.
        Bytes packet = Reply(7, "facebook.com", Type::A).Record("", Type::A, site).bytes;
        packet[packet.size() - 5] = 0x40;
        cases.push_back({"a length past the end", packet, "refused"});
    }
    {
        // An owner name that points at itself.
        Reply reply(7, "facebook.com", Type::A);
        const std::size_t at = reply.bytes.size();
        reply.Record("", Type::A, site);
        reply.bytes[at] = static_cast<std::uint8_t>(0xC0 | (at >> 8));
        reply.bytes[at + 1] = static_cast<std::uint8_t>(at & 0xFF);
        cases.push_back({"a name pointing at itself", reply.bytes, "refused"});
    }
    {
        // An owner name that points forward, past itself.
        Reply reply(7, "facebook.com", Type::A);
        const std::size_t at = reply.bytes.size();
        reply.Record("", Type::A, site);
        reply.bytes[at + 1] = static_cast<std::uint8_t>(at + 4);
        cases.push_back({"a name pointing forward", reply.bytes, "refused"});
    }
    {
        // Two aliases pointing at each other end without an address.
        Reply reply(7, "a.example", Type::A);
        reply.Record("a.example", Type::Cname, Reply::Encoded("b.example"))
            .Record("b.example", Type::Cname, Reply::Encoded("a.example"));
        cases.push_back({"an alias loop", reply.bytes, "answered"});
    }
    {
        Bytes label;
        label.push_back(3);
        label.insert(label.end(), {'a', '.', 'b'});
        label.push_back(0);
        Reply reply(7, "facebook.com", Type::A);
        reply.Record("", Type::Cname, label);
        cases.push_back({"a label holding a dot", reply.bytes, "refused"});
    }
    return cases;
}

TEST(DnsMessage, AReplyIsReadStrictlyAndOnlyForTheQuestionAsked) {
    for (const ReplyCase& c : ReplyCases()) {
        SCOPED_TRACE(c.what);
        const std::string asked = std::string(c.what) == "names compared ignoring case" ? "facebook.com."
                                  : std::string(c.what) == "an alias loop"               ? "a.example"
                                                                                         : "facebook.com";
        const Type type = std::string(c.what).find("IPv6") != std::string::npos ||
                                  std::string(c.what).find("other type") != std::string::npos
                              ? Type::Aaaa
                              : Type::A;
        EXPECT_EQ(Shown(DnsMessage::ParseReply(c.packet, 7, asked, type)), c.shown);
    }
}

TEST(DnsMessage, EveryCutOfAGoodReplyIsRefusedOrReadWithoutReadingPastIt) {
    const Bytes whole = Reply(7, "facebook.com", Type::A)
                            .Record("", Type::Cname, Reply::Encoded("edge.example"))
                            .Record("edge.example", Type::A, {192, 0, 2, 10})
                            .bytes;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly that size, so that a read past it is the sanitizers' to see.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_EQ(Shown(DnsMessage::ParseReply(cut, 7, "facebook.com", Type::A)), "refused") << size;
    }
    EXPECT_EQ(Shown(DnsMessage::ParseReply(whole, 7, "facebook.com", Type::A)), "answered 192.0.2.10");
}

}  // namespace
}  // namespace hushline
