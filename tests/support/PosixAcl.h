// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace hushline::test {

// A POSIX ACL as the kernel keeps it in its extended attribute (system.posix_acl_access
// or _default): version 2, then entries of tag, permissions and id, little-endian. Owner
// rw-, one more user with `namedPermissions` (4 r, 2 w, 1 x), group r--, a mask of the
// same permissions as that user's, others r--.
inline std::string PosixAcl(std::uint32_t namedUser, std::uint16_t namedPermissions = 4) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t permissions, std::uint32_t id) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    };
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    put(2, 4);
    entry(0x01, 6, kNoId);                     // owner
    entry(0x02, namedPermissions, namedUser);  // one more user
    entry(0x04, 4, kNoId);                     // group
    entry(0x10, namedPermissions, kNoId);      // mask
    entry(0x20, 4, kNoId);                     // others
    return bytes;
}

}  // namespace hushline::test
