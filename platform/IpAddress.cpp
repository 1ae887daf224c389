// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IpAddress.h"

#include <algorithm>
#include <cstdio>

namespace hushline {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "a.b.c.d", each a decimal of at most 255 without leading zeros.
std::optional<std::array<std::uint8_t, 4>> ParseV4(std::string_view text) {
    std::array<std::uint8_t, 4> bytes{};
    std::size_t part = 0;
    std::size_t i = 0;
    while (true) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        const std::size_t begin = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            if (value > 255 || i - begin >= 3) return std::nullopt;
            ++i;
        }
        if (i - begin > 1 && text[begin] == '0') return std::nullopt;
        bytes[part++] = static_cast<std::uint8_t>(value);
        if (part == 4) return i == text.size() ? std::optional(bytes) : std::nullopt;
        if (i >= text.size() || text[i] != '.') return std::nullopt;
        ++i;
    }
}

std::optional<std::array<std::uint8_t, 16>> ParseV6(std::string_view text) {
    std::array<std::uint16_t, 8> groups{};
    int count = 0;
    int gap = -1;  // where "::" stands, in groups
    std::size_t i = 0;
    if (text.starts_with("::")) {
        gap = 0;
        i = 2;
        if (text.size() == 2) return std::array<std::uint8_t, 16>{};
    } else if (text.starts_with(":")) {
        return std::nullopt;
    }
    while (i < text.size()) {
        if (count >= 8) return std::nullopt;
        // A dotted IPv4 tail fills the last two groups.
        const std::size_t nextColon = text.find(':', i);
        const std::string_view word = text.substr(i, nextColon == std::string_view::npos ? nextColon : nextColon - i);
        if (nextColon == std::string_view::npos && word.find('.') != std::string_view::npos) {
            const auto v4 = ParseV4(word);
            if (!v4 || count > 6) return std::nullopt;
            groups[count++] = static_cast<std::uint16_t>((*v4)[0] << 8 | (*v4)[1]);
            groups[count++] = static_cast<std::uint16_t>((*v4)[2] << 8 | (*v4)[3]);
            i = text.size();
            break;
        }
        if (word.empty() || word.size() > 4) return std::nullopt;
        unsigned value = 0;
        for (char c : word) {
            const int digit = HexValue(c);
            if (digit < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        groups[count++] = static_cast<std::uint16_t>(value);
        i += word.size();
        if (i == text.size()) break;
        // A colon follows: a second one right after it is the gap.
        ++i;
        if (i < text.size() && text[i] == ':') {
            if (gap >= 0) return std::nullopt;
            gap = count;
            ++i;
            if (i == text.size()) break;
        } else if (i == text.size()) {
            return std::nullopt;  // a single colon at the end
        }
    }
    if (gap < 0 && count != 8) return std::nullopt;
    if (gap >= 0 && count >= 8) return std::nullopt;
    std::array<std::uint16_t, 8> full{};
    if (gap < 0) {
        full = groups;
    } else {
        const int tail = count - gap;
        std::copy(groups.begin(), groups.begin() + gap, full.begin());
        std::copy(groups.begin() + gap, groups.begin() + count, full.end() - tail);
    }
    std::array<std::uint8_t, 16> bytes{};
    for (int g = 0; g < 8; ++g) {
        bytes[2 * g] = static_cast<std::uint8_t>(full[g] >> 8);
        bytes[2 * g + 1] = static_cast<std::uint8_t>(full[g] & 0xFF);
    }
    return bytes;
}

}  // namespace

IpAddress IpAddress::V4(const std::array<std::uint8_t, 4>& bytes) {
    IpAddress address;
    address.m_family = Family::V4;
    std::copy(bytes.begin(), bytes.end(), address.m_bytes.begin());
    return address;
}

IpAddress IpAddress::V6(const std::array<std::uint8_t, 16>& bytes) {
    IpAddress address;
    address.m_family = Family::V6;
    address.m_bytes = bytes;
    return address;
}

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    if (text.find(':') != std::string_view::npos) {
        const auto bytes = ParseV6(text);
        return bytes ? std::optional(V6(*bytes)) : std::nullopt;
    }
    const auto bytes = ParseV4(text);
    return bytes ? std::optional(V4(*bytes)) : std::nullopt;
}

IpAddress IpAddress::Unmapped() const {
    if (m_family != Family::V6) return *this;
    for (int i = 0; i < 10; ++i)
        if (m_bytes[i] != 0) return *this;
    if (m_bytes[10] != 0xFF || m_bytes[11] != 0xFF) return *this;
    return V4({m_bytes[12], m_bytes[13], m_bytes[14], m_bytes[15]});
}

bool IpAddress::IsLocalOrSpecial() const {
    const IpAddress plain = Unmapped();
    const std::uint8_t* b = plain.m_bytes.data();
    if (plain.m_family == Family::V4) {
        const bool unspecified = b[0] == 0;  // 0.0.0.0/8: "this network"
        return unspecified || b[0] == 127 || (b[0] >= 224 && b[0] <= 239) || (b[0] == 255 && b[1] == 255);
    }
    bool zeroHead = true;
    for (int i = 0; i < 15; ++i) zeroHead = zeroHead && b[i] == 0;
    return (zeroHead && (b[15] == 0 || b[15] == 1)) || b[0] == 0xFF;
}

std::string IpAddress::ToString() const {
    char text[48] = {0};
    if (m_family == Family::V4) {
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", m_bytes[0], m_bytes[1], m_bytes[2], m_bytes[3]);
        return text;
    }
    std::array<unsigned, 8> groups{};
    for (int g = 0; g < 8; ++g) groups[g] = static_cast<unsigned>(m_bytes[2 * g] << 8 | m_bytes[2 * g + 1]);
    // The longest run of at least two zero groups becomes "::" (the first of equals).
    int bestStart = -1;
    int bestLength = 1;
    for (int g = 0; g < 8;) {
        if (groups[g] != 0) {
            ++g;
            continue;
        }
        int end = g;
        while (end < 8 && groups[end] == 0) ++end;
        if (end - g > bestLength) {
            bestStart = g;
            bestLength = end - g;
        }
        g = end;
    }
    std::string out;
    for (int g = 0; g < 8; ++g) {
        if (g == bestStart) {
            out += "::";
            g += bestLength - 1;
            continue;
        }
        if (!out.empty() && out.back() != ':') out += ':';
        std::snprintf(text, sizeof text, "%x", groups[g]);
        out += text;
    }
    return out;
}

std::size_t IpAddress::Hash() const {
    // FNV-1a over the family and the bytes in use.
    std::size_t hash = 1469598103934665603ull;
    const auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    mix(static_cast<std::uint8_t>(m_family));
    for (std::size_t i = 0; i < Size(); ++i) mix(m_bytes[i]);
    return hash;
}

}  // namespace hushline
