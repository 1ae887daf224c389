// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/OpenSslAes.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BuildSettings.h"
#include "store/CryptoLibrary.h"

namespace hushline {

namespace {

// Encrypts and decrypts whole buffers with AES-256-ECB through the function table of
// CryptoLibrary. Both directions clear the output, get the table, make a context, then run init,
// update and final in that order. The result is built in a local buffer and moved out only after
// the last step, so the output is empty whenever false is returned.
constexpr int kBlock = 16;

struct ContextFree {
    // The free function is itself a pointer found at run time, so the deleter carries the table.
    // unique_ptr does not call it for a null context.
    const CryptoLibrary::Functions* crypto;
    void operator()(EVP_CIPHER_CTX* context) const { crypto->cipherContextFree(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

}  // namespace

bool OpenSslAes::Encrypt(const std::uint8_t* key, const std::uint8_t* data, std::size_t length,
                         std::vector<std::uint8_t>& out) {
    out.clear();
    // Without the library nothing is stored: the old password stays.
    const CryptoLibrary::Functions* crypto = CryptoLibrary::Get();
    if (crypto == nullptr) return false;
    Context context(crypto->cipherContextNew(), ContextFree{crypto});
    // The last null is the initialisation vector, which ECB does not use.
    if (!context || crypto->encryptInit(context.get(), crypto->aes256Ecb(), nullptr, key, nullptr) != 1)
        return false;
    // PKCS#7 padding is on by default; the padded length is always the next whole block.
    std::vector<std::uint8_t> padded(length + kBlock);
    int written = 0;
    int finalWritten = 0;
    if (crypto->encryptUpdate(context.get(), padded.data(), &written, data, static_cast<int>(length)) != 1)
        return false;
    // Update writes whole blocks only; the rest comes out here with its padding, right after them.
    // For 20 bytes, update writes 16 and final 16, so 32 remain after the resize.
    if (crypto->encryptFinal(context.get(), padded.data() + written, &finalWritten) != 1) return false;
    padded.resize(static_cast<std::size_t>(written + finalWritten));
    out = std::move(padded);
    return true;
}

bool OpenSslAes::Decrypt(const std::uint8_t* key, const std::uint8_t* blob, std::size_t length,
                         std::vector<std::uint8_t>& out) {
    out.clear();
    const CryptoLibrary::Functions* crypto = CryptoLibrary::Get();
    if (crypto == nullptr) {
        // The run ends here, as a refused login ends it.
        std::fprintf(stderr, "Tessaly Hushline: the stored login password cannot be checked (%s cannot be loaded)\n",
                     HUSHLINE_CRYPTO_LIBRARY);
        std::abort();
    }
    Context context(crypto->cipherContextNew(), ContextFree{crypto});
    if (!context || crypto->decryptInit(context.get(), crypto->aes256Ecb(), nullptr, key, nullptr) != 1)
        return false;
    std::vector<std::uint8_t> plain(length + kBlock);
    int written = 0;
    int finalWritten = 0;
    // With padding on, update holds back the last block until final has checked it: a 32-byte blob
    // of 20 plain bytes gives 16 here and 4 there.
    if (crypto->decryptUpdate(context.get(), plain.data(), &written, blob, static_cast<int>(length)) != 1)
        return false;
    // The final step checks and strips the padding.
    if (crypto->decryptFinal(context.get(), plain.data() + written, &finalWritten) != 1) return false;
    plain.resize(static_cast<std::size_t>(written + finalWritten));
    out = std::move(plain);
    return true;
}

}  // namespace hushline
