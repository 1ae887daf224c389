// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// Blobs made with the OpenSSL command line under the default PasswordKey:
//   K=$(printf %s "$PasswordKey" | od -An -tx1 | tr -d ' \n')
//   printf %s "$password" | openssl enc -aes-256-ecb -K $K -nosalt | od -v -An -tx1
// A build with another key must recompute them. The same table runs on Linux (libcrypto)
// and in the Windows build under Wine (CryptoAPI): both must give these bytes, and
// scripts/test-windows holds the command line's stored blob to them as well.
struct KnownPasswordBlob {
    const char* password;
    const char* blobHex;  // lower-case hexadecimal
};
inline constexpr KnownPasswordBlob kKnownPasswordBlobs[] = {
    {"", "13333e489d396d494b9323d562d88323"},
    {"secret", "7cba68624009de99ac62a8fa37b8182b"},
    {"0123456789abcde", "6765752f08039099b2c132518edde588"},
    // A whole block of text is followed by a whole block of padding, which encrypts like
    // the empty password's blob.
    {"abcdefghijklmnop", "8a7a3e14fec06e78d83c335db0308ca413333e489d396d494b9323d562d88323"},
    {"Correct Horse Battery Staple!", "66e7f68175c5378df665a5f229dc70f96b2e734bbd0df1054ce2b2c26aa6e21d"},
    // Bytes outside ASCII are encrypted as they are (UTF-8 here).
    {"p\xc3\xa4ssw\xc3\xb6rd \xe2\x9c\x93", "d41db9847c72642a3d82f2869bfec1fc"},
    // Equal blocks of text give equal blocks of blob.
    {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
     "1ab1498f5534ebd5edb0a06100ef5dd71ab1498f5534ebd5edb0a06100ef5dd7cb6b835aba2aeb326d818b95a300aa69"},
};

}  // namespace hushline
