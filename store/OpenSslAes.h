// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hushline {

// AES-256 in ECB mode with PKCS#7 padding through OpenSSL's libcrypto, which it opens the
// first time it is needed (CryptoLibrary). The password cipher's engine outside Windows.
class OpenSslAes {
public:
    // `key` is 32 bytes. The padded encryption of `length` bytes; false on any failure.
    static bool Encrypt(const std::uint8_t* key, const std::uint8_t* data, std::size_t length,
                        std::vector<std::uint8_t>& out);
    // The plain bytes of a whole number of blocks, their padding checked and stripped;
    // false on any failure. Ends the process when libcrypto cannot be loaded: a stored
    // password that cannot be checked must not pass for no password at all.
    static bool Decrypt(const std::uint8_t* key, const std::uint8_t* blob, std::size_t length,
                        std::vector<std::uint8_t>& out);
};

}  // namespace hushline
