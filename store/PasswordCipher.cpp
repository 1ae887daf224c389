// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/PasswordCipher.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BuildSettings.h"
#include "store/CryptoLibrary.h"

namespace hushline {

namespace {

// The key comes from the build (the PasswordKey cache variable); it is used byte for byte,
// without its terminating zero.
constexpr const char kKey[] = HUSHLINE_PASSWORD_KEY;
static_assert(sizeof kKey == 32 + 1, "PasswordKey must be exactly 32 characters");
constexpr int kBlock = 16;

struct ContextFree {
    const CryptoLibrary::Functions* crypto;
    void operator()(EVP_CIPHER_CTX* context) const { crypto->cipherContextFree(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

const unsigned char* KeyBytes() { return reinterpret_cast<const unsigned char*>(kKey); }

}  // namespace

bool PasswordCipher::EncryptPassword(const std::string& password, std::vector<std::uint8_t>& blob) {
    blob.clear();
    if (password.size() > kMaxPassword) return false;
    // Without the library nothing is stored: the old password stays.
    const CryptoLibrary::Functions* crypto = CryptoLibrary::Get();
    if (crypto == nullptr) return false;
    Context context(crypto->cipherContextNew(), ContextFree{crypto});
    if (!context || crypto->encryptInit(context.get(), crypto->aes256Ecb(), nullptr, KeyBytes(), nullptr) != 1)
        return false;
    // PKCS#7 padding is on by default; the padded length is always the next whole block.
    std::vector<std::uint8_t> out(password.size() + kBlock);
    int written = 0;
    int finalWritten = 0;
    if (crypto->encryptUpdate(context.get(), out.data(), &written,
                              reinterpret_cast<const unsigned char*>(password.data()),
                              static_cast<int>(password.size())) != 1)
        return false;
    if (crypto->encryptFinal(context.get(), out.data() + written, &finalWritten) != 1) return false;
    out.resize(static_cast<std::size_t>(written + finalWritten));
    blob = std::move(out);
    return true;
}

bool PasswordCipher::DecryptPassword(const std::uint8_t* blob, std::size_t length, std::string& password) {
    password.clear();
    if (blob == nullptr || length == 0 || length % kBlock != 0) return false;
    // Anything longer could only decrypt to more than the password may hold.
    if (length > (kMaxDecrypted / kBlock + 1) * kBlock) return false;
    const CryptoLibrary::Functions* crypto = CryptoLibrary::Get();
    if (crypto == nullptr) {
        // A stored password that cannot be checked must not pass for no password at all:
        // the run ends here, as a refused login ends it.
        std::fprintf(stderr, "Tessaly Hushline: the stored login password cannot be checked (%s cannot be loaded)\n",
                     HUSHLINE_CRYPTO_LIBRARY);
        std::abort();
    }
    Context context(crypto->cipherContextNew(), ContextFree{crypto});
    if (!context || crypto->decryptInit(context.get(), crypto->aes256Ecb(), nullptr, KeyBytes(), nullptr) != 1)
        return false;
    std::vector<std::uint8_t> out(length + kBlock);
    int written = 0;
    int finalWritten = 0;
    if (crypto->decryptUpdate(context.get(), out.data(), &written, blob, static_cast<int>(length)) != 1) return false;
    // The final step checks and strips the padding.
    if (crypto->decryptFinal(context.get(), out.data() + written, &finalWritten) != 1) return false;
    const auto plainLength = static_cast<std::size_t>(written + finalWritten);
    if (plainLength > kMaxDecrypted) return false;
    // The password is text: it ends at its first zero byte, as it does in the model.
    const char* text = reinterpret_cast<const char*>(out.data());
    password.assign(text, std::find(text, text + plainLength, '\0'));
    return true;
}

}  // namespace hushline
