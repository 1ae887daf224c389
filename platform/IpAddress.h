// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hushline {

// One IPv4 or IPv6 address as plain bytes (network order), compared and hashed by value.
// It is formatted here, not by the system, so that the text handed to other programs is
// always one of the two plain forms and nothing else.
class IpAddress {
public:
    enum class Family : std::uint8_t { V4, V6 };

    static IpAddress V4(const std::array<std::uint8_t, 4>& bytes);
    static IpAddress V6(const std::array<std::uint8_t, 16>& bytes);
    // "192.0.2.1" or "2001:db8::1" (no zone, no brackets, no port); empty when it is not one.
    static std::optional<IpAddress> Parse(std::string_view text);

    Family GetFamily() const { return m_family; }
    // 4 or 16 bytes.
    const std::uint8_t* Bytes() const { return m_bytes.data(); }
    std::size_t Size() const { return m_family == Family::V4 ? 4 : 16; }

    // The IPv4 address an IPv6 socket shows for a peer it reaches over IPv4
    // (::ffff:a.b.c.d); itself otherwise.
    IpAddress Unmapped() const;
    // 0.0.0.0, ::, 127.0.0.0/8, ::1, multicast: no site is reached there, so nothing of
    // the machine's own traffic is ever cut for them.
    bool IsLocalOrSpecial() const;

    // "192.0.2.1"; IPv6 in its shortest form ("2001:db8::1", "::ffff:c000:201").
    std::string ToString() const;

    bool operator==(const IpAddress&) const = default;
    std::size_t Hash() const;

private:
    Family m_family = Family::V4;
    std::array<std::uint8_t, 16> m_bytes{};
};

struct IpAddressHash {
    std::size_t operator()(const IpAddress& address) const { return address.Hash(); }
};

}  // namespace hushline
