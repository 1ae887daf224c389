// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DnsMessage.h"

#include <array>

namespace hushline {

namespace {

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kLongestName = 253;
constexpr std::size_t kLongestLabel = 63;
constexpr std::uint16_t kClassInternet = 1;
constexpr std::uint16_t kTypeOpt = 41;
// The reply size offered: what passes the Internet's links without fragments.
constexpr std::uint16_t kReplySize = 1232;
// An alias chain longer than this is a loop or an attack.
constexpr int kLongestAliasChain = 8;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a packet front to back; any read past its end turns the reader bad for good.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> packet) : m_packet(packet) {}

    bool Good() const { return m_good; }
    std::size_t Offset() const { return m_offset; }

    std::uint8_t Byte() {
        if (!Need(1)) return 0;
        return m_packet[m_offset++];
    }
    std::uint16_t Word() {
        if (!Need(2)) return 0;
        const std::uint16_t value = static_cast<std::uint16_t>(m_packet[m_offset] << 8 | m_packet[m_offset + 1]);
        m_offset += 2;
        return value;
    }
    std::uint32_t Long() {
        const std::uint32_t high = Word();
        return high << 16 | Word();
    }
    void Skip(std::size_t count) {
        if (Need(count)) m_offset += count;
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (!Need(count)) return {};
        const std::span<const std::uint8_t> bytes = m_packet.subspan(m_offset, count);
        m_offset += count;
        return bytes;
    }

    // A name at the reader's place, compressed or not, in lower case without a trailing
    // dot. The reader moves past the name as it stands here.
    std::string Name() {
        std::string name;
        std::size_t at = m_offset;
        std::size_t resumeAt = 0;
        bool jumped = false;
        // Each pointer must lead further back than the label that holds it, so a name
        // ends; the limit on labels keeps a long chain of pointers bounded too.
        std::size_t lowestStart = at;
        for (int labels = 0; labels < 128; ++labels) {
            if (at >= m_packet.size()) return Bad();
            const std::uint8_t length = m_packet[at];
            if ((length & 0xC0) == 0xC0) {
                if (at + 1 >= m_packet.size()) return Bad();
                const std::size_t target = static_cast<std::size_t>((length & 0x3F) << 8 | m_packet[at + 1]);
                if (target >= lowestStart) return Bad();
                if (!jumped) resumeAt = at + 2;
                jumped = true;
                lowestStart = target;
                at = target;
                continue;
            }
            if ((length & 0xC0) != 0) return Bad();  // the other label kinds are not in use
            if (length == 0) {
                m_offset = jumped ? resumeAt : at + 1;
                return name;
            }
            if (at + 1 + length > m_packet.size()) return Bad();
            if (!name.empty()) name += '.';
            for (std::size_t i = 0; i < length; ++i) {
                const char c = static_cast<char>(m_packet[at + 1 + i]);
                // A dot inside a label would make two names look alike.
                if (c == '.') return Bad();
                name += Lower(c);
            }
            if (name.size() > kLongestName) return Bad();
            at += 1 + length;
        }
        return Bad();
    }

private:
    bool Need(std::size_t count) {
        if (m_good && count <= m_packet.size() - m_offset) return true;
        m_good = false;
        return false;
    }
    std::string Bad() {
        m_good = false;
        return {};
    }

    std::span<const std::uint8_t> m_packet;
    std::size_t m_offset = 0;
    bool m_good = true;
};

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

struct Record {
    std::string owner;
    std::uint16_t type = 0;
    std::string alias;  // a CNAME's target
    std::optional<IpAddress> address;
};

}  // namespace

std::string DnsMessage::Canonical(std::string_view name) {
    if (name.ends_with('.')) name.remove_suffix(1);
    std::string canonical(name);
    for (char& c : canonical) c = Lower(c);
    return canonical;
}

std::vector<std::uint8_t> DnsMessage::Query(std::uint16_t id, std::string_view name, Type type) {
    const std::string canonical = Canonical(name);
    if (canonical.empty() || canonical.size() > kLongestName) return {};
    std::vector<std::uint8_t> out;
    PutWord(out, id);
    PutWord(out, 0x0100);  // a standard query, recursion desired
    PutWord(out, 1);       // one question
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, 1);  // the EDNS record
    std::size_t begin = 0;
    while (begin <= canonical.size()) {
        std::size_t end = canonical.find('.', begin);
        if (end == std::string::npos) end = canonical.size();
        const std::size_t length = end - begin;
        if (length == 0 || length > kLongestLabel) return {};
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), canonical.begin() + static_cast<std::ptrdiff_t>(begin),
                   canonical.begin() + static_cast<std::ptrdiff_t>(end));
        begin = end + 1;
    }
    out.push_back(0);
    PutWord(out, static_cast<std::uint16_t>(type));
    PutWord(out, kClassInternet);
    // EDNS: the root name, its type, the reply size we take, no extended flags, no data.
    out.push_back(0);
    PutWord(out, kTypeOpt);
    PutWord(out, kReplySize);
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, 0);
    return out;
}

std::optional<DnsMessage::Reply> DnsMessage::ParseReply(std::span<const std::uint8_t> packet, std::uint16_t id,
                                                        std::string_view name, Type type) {
    if (packet.size() < kHeaderBytes) return std::nullopt;
    Reader reader(packet);
    const std::uint16_t replyId = reader.Word();
    const std::uint16_t flags = reader.Word();
    const std::uint16_t questions = reader.Word();
    const std::uint16_t answers = reader.Word();
    reader.Word();  // authority records: not read
    reader.Word();  // additional records: not read
    const bool isReply = (flags & 0x8000) != 0;
    const int opcode = (flags >> 11) & 0xF;
    if (replyId != id || !isReply || opcode != 0 || questions != 1) return std::nullopt;

    const std::string asked = Canonical(name);
    const std::string question = reader.Name();
    const std::uint16_t questionType = reader.Word();
    const std::uint16_t questionClass = reader.Word();
    if (!reader.Good() || question != asked || questionType != static_cast<std::uint16_t>(type) ||
        questionClass != kClassInternet)
        return std::nullopt;

    Reply reply;
    const int code = flags & 0xF;
    if (code == 3) {
        reply.code = Reply::Code::NoSuchName;
        return reply;
    }
    if (code != 0) {
        reply.code = Reply::Code::Failed;
        return reply;
    }

    std::vector<Record> records;
    for (int i = 0; i < answers; ++i) {
        Record record;
        record.owner = reader.Name();
        record.type = reader.Word();
        const std::uint16_t recordClass = reader.Word();
        reader.Long();  // time to live: the block does not keep answers
        const std::uint16_t length = reader.Word();
        const std::size_t dataStart = reader.Offset();
        if (!reader.Good()) return std::nullopt;
        if (record.type == static_cast<std::uint16_t>(Type::Cname) && recordClass == kClassInternet) {
            record.alias = reader.Name();
            if (!reader.Good() || reader.Offset() != dataStart + length) return std::nullopt;
        } else if (record.type == static_cast<std::uint16_t>(Type::A) && recordClass == kClassInternet) {
            if (length != 4) return std::nullopt;
            const std::span<const std::uint8_t> bytes = reader.Take(4);
            if (!reader.Good()) return std::nullopt;
            record.address = IpAddress::V4({bytes[0], bytes[1], bytes[2], bytes[3]});
        } else if (record.type == static_cast<std::uint16_t>(Type::Aaaa) && recordClass == kClassInternet) {
            if (length != 16) return std::nullopt;
            const std::span<const std::uint8_t> bytes = reader.Take(16);
            if (!reader.Good()) return std::nullopt;
            std::array<std::uint8_t, 16> v6{};
            for (std::size_t b = 0; b < 16; ++b) v6[b] = bytes[b];
            record.address = IpAddress::V6(v6);
        } else {
            reader.Skip(length);
            if (!reader.Good()) return std::nullopt;
        }
        records.push_back(std::move(record));
    }

    // From the asked name along its aliases: the addresses of each name on the way.
    reply.code = Reply::Code::Answered;
    std::string current = asked;
    for (int step = 0; step <= kLongestAliasChain; ++step) {
        std::string next;
        for (const Record& record : records) {
            if (record.owner != current) continue;
            if (record.address && record.type == static_cast<std::uint16_t>(type)) {
                reply.addresses.push_back(*record.address);
            } else if (record.type == static_cast<std::uint16_t>(Type::Cname) && next.empty()) {
                next = record.alias;
            }
        }
        if (!reply.addresses.empty() || next.empty()) {
            if (reply.addresses.empty() && current != asked) reply.unresolvedAlias = current;
            return reply;
        }
        current = next;
    }
    return reply;
}

}  // namespace hushline
