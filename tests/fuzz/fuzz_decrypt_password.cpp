// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <string>
#include <vector>

#include "store/PasswordCipher.h"
#include "tests/fuzz/FuzzSupport.h"

// Any blob either fails with an empty password or gives a password that fits and that
// encrypts back to a blob which decrypts to the same password.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    std::string password = "stale";
    if (!hushline::PasswordCipher::DecryptPassword(data, size, password)) {
        FUZZ_CHECK(password.empty());
        return 0;
    }
    FUZZ_CHECK(password.size() <= hushline::PasswordCipher::kMaxDecrypted);
    std::vector<std::uint8_t> blob;
    FUZZ_CHECK(hushline::PasswordCipher::EncryptPassword(password, blob));
    std::string again;
    FUZZ_CHECK(hushline::PasswordCipher::DecryptPassword(blob.data(), blob.size(), again) && again == password);
    return 0;
}
