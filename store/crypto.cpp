#include "store/crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>

namespace platform::crypto {

namespace {

// OpenSSL counts lengths in int; keep room for one block of padding on top.
constexpr std::size_t kLargestInput = static_cast<std::size_t>(INT_MAX) - 2 * kAesBlockSize;

// Owns an EVP cipher context for the span of one call.
struct CipherContext {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(context); }
};

// Owns the HMAC implementation and its context for the span of one call.
struct MacContext {
  EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* context = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
  ~MacContext() {
    EVP_MAC_CTX_free(context);  // also cleanses the key schedule
    EVP_MAC_free(mac);
  }
};

bool runCipher(bool encrypt, const unsigned char* key, const unsigned char* iv, const void* in,
               std::size_t size, unsigned char* out, std::size_t capacity, std::size_t* written) {
  *written = 0;
  if (size > kLargestInput) return false;
  CipherContext cipher;
  if (cipher.context == nullptr) return false;
  if (EVP_CipherInit_ex(cipher.context, EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) {
    return false;
  }
  // PKCS#7 padding is the EVP default; set it anyway so the format never
  // depends on a library default.
  EVP_CIPHER_CTX_set_padding(cipher.context, 1);
  int updated = 0;
  if (EVP_CipherUpdate(cipher.context, out, &updated, static_cast<const unsigned char*>(in),
                       static_cast<int>(size)) != 1) {
    return false;
  }
  // The final block goes through a local buffer so the library never writes
  // past the capacity the caller gave, whatever its internal buffering.
  unsigned char last[2 * kAesBlockSize];
  int finished = 0;
  const bool finalOk = EVP_CipherFinal_ex(cipher.context, last, &finished) == 1;
  const std::size_t produced = static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished);
  const bool fits = updated >= 0 && finished >= 0 && produced <= capacity;
  if (finalOk && fits) {
    std::memcpy(out + updated, last, static_cast<std::size_t>(finished));
    *written = produced;
  }
  OPENSSL_cleanse(last, sizeof last);
  return finalOk && fits;
}

}  // namespace

bool sha512(const void* data, std::size_t size, unsigned char digest[kSha512Size]) {
  unsigned int length = 0;
  return EVP_Digest(data, size, digest, &length, EVP_sha512(), nullptr) == 1 &&
         length == kSha512Size;
}

bool hmacSha256(const void* key, std::size_t keySize, const Bytes* pieces, std::size_t count,
                unsigned char tag[kHmacSha256Size]) {
  MacContext mac;
  if (mac.context == nullptr) return false;
  char digestName[] = "SHA256";
  const OSSL_PARAM parameters[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
      OSSL_PARAM_construct_end(),
  };
  if (EVP_MAC_init(mac.context, static_cast<const unsigned char*>(key), keySize, parameters) != 1) {
    return false;
  }
  for (std::size_t index = 0; index < count; ++index) {
    if (pieces[index].size == 0) continue;
    if (EVP_MAC_update(mac.context, static_cast<const unsigned char*>(pieces[index].data),
                       pieces[index].size) != 1) {
      return false;
    }
  }
  std::size_t length = 0;
  return EVP_MAC_final(mac.context, tag, &length, kHmacSha256Size) == 1 &&
         length == kHmacSha256Size;
}

bool equalConstantTime(const void* first, const void* second, std::size_t size) {
  return CRYPTO_memcmp(first, second, size) == 0;
}

bool randomBytes(void* out, std::size_t size) {
  if (size > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(size)) == 1;
}

bool aes256CbcEncrypt(const unsigned char key[kAes256KeySize], const unsigned char iv[kAesBlockSize],
                      const void* in, std::size_t size, unsigned char* out, std::size_t* written) {
  return runCipher(true, key, iv, in, size, out, size + kAesBlockSize, written);
}

bool aes256CbcDecrypt(const unsigned char key[kAes256KeySize], const unsigned char iv[kAesBlockSize],
                      const void* in, std::size_t size, unsigned char* out, std::size_t* written) {
  *written = 0;
  if (size == 0 || size % kAesBlockSize != 0) return false;
  return runCipher(false, key, iv, in, size, out, size, written);
}

void wipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

}  // namespace platform::crypto
