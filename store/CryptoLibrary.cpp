// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/CryptoLibrary.h"

#include <dlfcn.h>

#include "BuildSettings.h"

namespace hushline {

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Opens the library and takes every function, or nothing.
const CryptoLibrary::Functions* Load() {
    static CryptoLibrary::Functions functions{};
    void* library = ::dlopen(HUSHLINE_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    const bool complete = Resolve(library, "EVP_CIPHER_CTX_new", functions.cipherContextNew) &&
                          Resolve(library, "EVP_CIPHER_CTX_free", functions.cipherContextFree) &&
                          Resolve(library, "EVP_aes_256_ecb", functions.aes256Ecb) &&
                          Resolve(library, "EVP_EncryptInit_ex", functions.encryptInit) &&
                          Resolve(library, "EVP_EncryptUpdate", functions.encryptUpdate) &&
                          Resolve(library, "EVP_EncryptFinal_ex", functions.encryptFinal) &&
                          Resolve(library, "EVP_DecryptInit_ex", functions.decryptInit) &&
                          Resolve(library, "EVP_DecryptUpdate", functions.decryptUpdate) &&
                          Resolve(library, "EVP_DecryptFinal_ex", functions.decryptFinal);
    return complete ? &functions : nullptr;
}

}  // namespace

const CryptoLibrary::Functions* CryptoLibrary::Get() {
    // Loaded once, on first use, from whichever thread comes first.
    static const Functions* const functions = Load();
    return functions;
}

}  // namespace hushline
