// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "store/PasswordCipher.h"
#include "tests/support/KnownPasswordBlobs.h"

namespace hushline {
namespace {

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<std::uint8_t> Encrypted(const std::string& password) {
    std::vector<std::uint8_t> blob;
    EXPECT_TRUE(PasswordCipher::EncryptPassword(password, blob)) << password.size() << " bytes";
    return blob;
}

TEST(StorePasswordCipher, MatchesBlobsMadeByTheOpenSslCommandLine) {
    for (const KnownPasswordBlob& known : kKnownPasswordBlobs) {
        SCOPED_TRACE(known.password);
        const std::vector<std::uint8_t> expected = FromHex(known.blobHex);
        EXPECT_EQ(Encrypted(known.password), expected);
        std::string password = "stale";
        EXPECT_TRUE(PasswordCipher::DecryptPassword(expected.data(), expected.size(), password));
        EXPECT_EQ(password, known.password);
    }
}

TEST(StorePasswordCipher, BlobIsTheNextWholeBlockAndReadsBack) {
    const struct {
        std::size_t passwordBytes;
        std::size_t blobBytes;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {31, 32}, {32, 48}, {499, 512}, {999, 1008}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passwordBytes);
        std::string password;
        for (std::size_t i = 0; i < c.passwordBytes; ++i) password += static_cast<char>('!' + i % 90);
        const std::vector<std::uint8_t> blob = Encrypted(password);
        EXPECT_EQ(blob.size(), c.blobBytes);
        std::string back;
        EXPECT_TRUE(PasswordCipher::DecryptPassword(blob.data(), blob.size(), back));
        EXPECT_EQ(back, password);
    }
}

TEST(StorePasswordCipher, EncryptionIsDeterministicBlockByBlock) {
    EXPECT_EQ(Encrypted("same password"), Encrypted("same password"));

    const std::vector<std::uint8_t> a = Encrypted("sixteen-byte-key and a tail");
    const std::vector<std::uint8_t> b = Encrypted("sixteen-byte-key with another tail");
    ASSERT_EQ(a.size(), 32u);
    ASSERT_EQ(b.size(), 48u);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 16, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + 16, a.end(), b.begin() + 16));
}

TEST(StorePasswordCipher, EncryptTakesAtMost4991Bytes) {
    std::vector<std::uint8_t> blob;
    EXPECT_TRUE(PasswordCipher::EncryptPassword(std::string(4991, 'x'), blob));
    EXPECT_EQ(blob.size(), 4992u);

    blob = {1, 2, 3};
    EXPECT_FALSE(PasswordCipher::EncryptPassword(std::string(4992, 'x'), blob));
    EXPECT_TRUE(blob.empty());
}

TEST(StorePasswordCipher, DecryptFailsWithAnEmptyPassword) {
    const std::vector<std::uint8_t> good = FromHex("7cba68624009de99ac62a8fa37b8182b");
    std::vector<std::uint8_t> seventeen = good;
    seventeen.push_back(0);
    const std::vector<std::uint8_t> thousand = Encrypted(std::string(1000, 'y'));
    const std::vector<std::uint8_t> longest = Encrypted(std::string(4991, 'y'));
    // Single blocks encrypted with -nopad under the default key, their last plain bytes
    // being no valid padding: 00; 03 after 02 03; 11 (more than a block).
    const std::vector<std::uint8_t> padZero = FromHex("78e63efc6bc5df2ec833f59c00a0e219");
    const std::vector<std::uint8_t> padMixed = FromHex("882719420ee70a46924fcb99ac684a83");
    const std::vector<std::uint8_t> padTooLong = FromHex("dab501e3f81eb3ec5c2ec72a51e0a935");
    // "secret" under the key "another-key-for-the-same-text-00"; under the default key its
    // block ends in 1d, which is no padding.
    const std::vector<std::uint8_t> otherKey = FromHex("5dcb1ced39727de22df1f8c0b4f180b2");

    const struct {
        const char* what;
        const std::uint8_t* blob;
        std::size_t length;
    } cases[] = {
        {"no blob", nullptr, 16},
        {"length 0", good.data(), 0},
        {"15 bytes", good.data(), 15},
        {"17 bytes", seventeen.data(), seventeen.size()},
        {"padding 00", padZero.data(), padZero.size()},
        {"padding 02 03", padMixed.data(), padMixed.size()},
        {"padding 11", padTooLong.data(), padTooLong.size()},
        {"another key", otherKey.data(), otherKey.size()},
        {"1000 bytes of text", thousand.data(), thousand.size()},
        {"4991 bytes of text", longest.data(), longest.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string password = "stale";
        EXPECT_FALSE(PasswordCipher::DecryptPassword(c.blob, c.length, password));
        EXPECT_EQ(password, "");
    }
}

TEST(StorePasswordCipher, DecryptedTextEndsAtItsFirstZeroByte) {
    const std::vector<std::uint8_t> blob = Encrypted(std::string("ab\0cd", 5));
    std::string password;
    EXPECT_TRUE(PasswordCipher::DecryptPassword(blob.data(), blob.size(), password));
    EXPECT_EQ(password, "ab");
}

}  // namespace
}  // namespace hushline
