// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hushline {

// AES-256 in ECB mode with PKCS#7 padding through Windows' CryptoAPI and its AES provider
// (Windows only): the password cipher's engine there. Each call acquires its own
// verify-only provider context and key and releases both before it returns; safe to call
// from any thread.
class CryptoApiAes {
public:
    // `key` is 32 bytes. The padded encryption of `length` bytes; false on any failure.
    static bool Encrypt(const std::uint8_t* key, const std::uint8_t* data, std::size_t length,
                        std::vector<std::uint8_t>& out);
    // The plain bytes of a blob; false on any failure, which includes a length that is no
    // multiple of 16 and a padding that is not PKCS#7.
    static bool Decrypt(const std::uint8_t* key, const std::uint8_t* blob, std::size_t length,
                        std::vector<std::uint8_t>& out);
};

}  // namespace hushline
