// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CryptoApiAes.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstring>

namespace hushline {

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kBlock = 16;

// The provider's plain-text key blob: its header, the key length, then the key itself.
struct PlainTextKeyBlob {
    BLOBHEADER header;
    DWORD keyLength;
    BYTE key[kKeyBytes];
};
static_assert(sizeof(PlainTextKeyBlob) == 44, "the key blob is 44 bytes");

// A verify-only context of the AES provider with the key imported and set to ECB; the
// key, then the context, are released when it goes.
class EcbKey {
public:
    explicit EcbKey(const std::uint8_t* key) {
        if (!CryptAcquireContextA(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
            m_provider = 0;
            return;
        }
        PlainTextKeyBlob blob{};
        blob.header.bType = PLAINTEXTKEYBLOB;
        blob.header.bVersion = CUR_BLOB_VERSION;
        blob.header.reserved = 0;
        blob.header.aiKeyAlg = CALG_AES_256;
        blob.keyLength = kKeyBytes;
        std::memcpy(blob.key, key, kKeyBytes);
        const bool imported =
            CryptImportKey(m_provider, reinterpret_cast<const BYTE*>(&blob), sizeof blob, 0, 0, &m_key) != 0;
        // The key bytes leave no copy behind on the stack.
        SecureZeroMemory(&blob, sizeof blob);
        if (!imported) {
            m_key = 0;
            return;
        }
        DWORD mode = CRYPT_MODE_ECB;
        m_ready = CryptSetKeyParam(m_key, KP_MODE, reinterpret_cast<const BYTE*>(&mode), 0) != 0;
    }
    ~EcbKey() {
        if (m_key != 0) CryptDestroyKey(m_key);
        if (m_provider != 0) CryptReleaseContext(m_provider, 0);
    }
    EcbKey(const EcbKey&) = delete;
    EcbKey& operator=(const EcbKey&) = delete;

    bool Ready() const { return m_ready; }
    HCRYPTKEY Handle() const { return m_key; }

private:
    HCRYPTPROV m_provider = 0;
    HCRYPTKEY m_key = 0;
    bool m_ready = false;
};

}  // namespace

bool CryptoApiAes::Encrypt(const std::uint8_t* key, const std::uint8_t* data, std::size_t length,
                           std::vector<std::uint8_t>& out) {
    out.clear();
    const std::size_t padded = (length / kBlock + 1) * kBlock;
    if (padded > MAXDWORD) return false;
    EcbKey ecb(key);
    if (!ecb.Ready()) return false;
    // Encrypted in place as the final block sequence; the provider adds the padding and
    // returns the padded length.
    std::vector<std::uint8_t> work(padded);
    if (length > 0) std::memcpy(work.data(), data, length);
    DWORD size = static_cast<DWORD>(length);
    if (!CryptEncrypt(ecb.Handle(), 0, TRUE, 0, work.data(), &size, static_cast<DWORD>(work.size()))) return false;
    work.resize(size);
    out = std::move(work);
    return true;
}

bool CryptoApiAes::Decrypt(const std::uint8_t* key, const std::uint8_t* blob, std::size_t length,
                           std::vector<std::uint8_t>& out) {
    out.clear();
    if (blob == nullptr || length == 0 || length > MAXDWORD) return false;
    EcbKey ecb(key);
    if (!ecb.Ready()) return false;
    // The provider checks the length and the padding, strips it and reports what is left.
    std::vector<std::uint8_t> work(blob, blob + length);
    DWORD size = static_cast<DWORD>(length);
    if (!CryptDecrypt(ecb.Handle(), 0, TRUE, 0, work.data(), &size) || size > length) return false;
    work.resize(size);
    out = std::move(work);
    return true;
}

}  // namespace hushline
