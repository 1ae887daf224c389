// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/networks/TextLimits.h"

namespace hushline {

// The stored form of the login password: AES-256 in ECB mode with PKCS#7 padding under
// the build's PasswordKey. No header, no salt, no initialisation vector.
class PasswordCipher {
public:
    // Passwords longer than this do not fit the padded work buffer.
    static constexpr std::size_t kMaxPassword = 4991;
    // A decrypted password holds at most this many bytes.
    static constexpr std::size_t kMaxDecrypted = kTextBytes;

    // The blob of 16 * (n / 16 + 1) bytes for a password of n bytes; false on any failure.
    static bool EncryptPassword(const std::string& password, std::vector<std::uint8_t>& blob);
    // The password of a blob; false, with `password` empty, on any failure (no blob, a
    // length that is no multiple of 16, broken padding, or a result over 999 bytes).
    static bool DecryptPassword(const std::uint8_t* blob, std::size_t length, std::string& password);
};

}  // namespace hushline
