// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <openssl/evp.h>

namespace hushline {

// The few functions of libcrypto that the password cipher uses, taken from the library
// the first time they are asked for: a start without a stored password (the common case)
// never maps it. The library is the build's HushlineCryptoLibrary soname, found the way
// the dynamic linker finds the program's own libraries. Thread-safe.
class CryptoLibrary {
public:
    struct Functions {
        decltype(&EVP_CIPHER_CTX_new) cipherContextNew;
        decltype(&EVP_CIPHER_CTX_free) cipherContextFree;
        decltype(&EVP_aes_256_ecb) aes256Ecb;
        decltype(&EVP_EncryptInit_ex) encryptInit;
        decltype(&EVP_EncryptUpdate) encryptUpdate;
        decltype(&EVP_EncryptFinal_ex) encryptFinal;
        decltype(&EVP_DecryptInit_ex) decryptInit;
        decltype(&EVP_DecryptUpdate) decryptUpdate;
        decltype(&EVP_DecryptFinal_ex) decryptFinal;
    };

    // The functions; null when the library cannot be opened or lacks one of them. The
    // library stays loaded for the rest of the process.
    static const Functions* Get();
};

}  // namespace hushline
