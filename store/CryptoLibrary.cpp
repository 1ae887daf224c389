// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/CryptoLibrary.h"


#include "BuildSettings.h"
#include "platform/SharedLibrary.h"

namespace hushline {

namespace {

// Opens the library and takes every function, or nothing.
const CryptoLibrary::Functions* Load() {
    static CryptoLibrary::Functions functions{};
    void* library = SharedLibrary::Open(HUSHLINE_CRYPTO_LIBRARY);
    if (library == nullptr) return nullptr;
    const bool complete = SharedLibrary::Resolve(library, "EVP_CIPHER_CTX_new", functions.cipherContextNew) &&
                          SharedLibrary::Resolve(library, "EVP_CIPHER_CTX_free", functions.cipherContextFree) &&
                          SharedLibrary::Resolve(library, "EVP_aes_256_ecb", functions.aes256Ecb) &&
                          SharedLibrary::Resolve(library, "EVP_EncryptInit_ex", functions.encryptInit) &&
                          SharedLibrary::Resolve(library, "EVP_EncryptUpdate", functions.encryptUpdate) &&
                          SharedLibrary::Resolve(library, "EVP_EncryptFinal_ex", functions.encryptFinal) &&
                          SharedLibrary::Resolve(library, "EVP_DecryptInit_ex", functions.decryptInit) &&
                          SharedLibrary::Resolve(library, "EVP_DecryptUpdate", functions.decryptUpdate) &&
                          SharedLibrary::Resolve(library, "EVP_DecryptFinal_ex", functions.decryptFinal);
    return complete ? &functions : nullptr;
}

}  // namespace

const CryptoLibrary::Functions* CryptoLibrary::Get() {
    // Loaded once, on first use, from whichever thread comes first.
    static const Functions* const functions = Load();
    return functions;
}

}  // namespace hushline
