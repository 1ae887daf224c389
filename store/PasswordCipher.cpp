// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/PasswordCipher.h"

#include <algorithm>

#include "BuildSettings.h"
#ifdef _WIN32
#include "platform/CryptoApiAes.h"
#else
#include "store/OpenSslAes.h"
#endif

namespace hushline {

namespace {

// Windows has the AES provider of its CryptoAPI; elsewhere OpenSSL's libcrypto does the
// same cipher, and both give the same blobs.
#ifdef _WIN32
using Aes = CryptoApiAes;
#else
using Aes = OpenSslAes;
#endif

// The key comes from the build (the PasswordKey cache variable); it is used byte for byte,
// without its terminating zero.
constexpr const char kKey[] = HUSHLINE_PASSWORD_KEY;
static_assert(sizeof kKey == 32 + 1, "PasswordKey must be exactly 32 characters");
constexpr std::size_t kBlock = 16;

const std::uint8_t* KeyBytes() { return reinterpret_cast<const std::uint8_t*>(kKey); }

}  // namespace

bool PasswordCipher::EncryptPassword(const std::string& password, std::vector<std::uint8_t>& blob) {
    blob.clear();
    if (password.size() > kMaxPassword) return false;
    return Aes::Encrypt(KeyBytes(), reinterpret_cast<const std::uint8_t*>(password.data()), password.size(), blob);
}

bool PasswordCipher::DecryptPassword(const std::uint8_t* blob, std::size_t length, std::string& password) {
    password.clear();
    if (blob == nullptr || length == 0 || length % kBlock != 0) return false;
    // Anything longer could only decrypt to more than the password may hold.
    if (length > (kMaxDecrypted / kBlock + 1) * kBlock) return false;
    std::vector<std::uint8_t> plain;
    if (!Aes::Decrypt(KeyBytes(), blob, length, plain)) return false;
    if (plain.size() > kMaxDecrypted) return false;
    // The password is text: it ends at its first zero byte, as it does in the model.
    const char* text = reinterpret_cast<const char*>(plain.data());
    password.assign(text, std::find(text, text + plain.size(), '\0'));
    return true;
}

}  // namespace hushline
