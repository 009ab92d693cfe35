// The few cryptographic primitives the sealed files need, as a thin layer over
// OpenSSL's libcrypto so that nothing else includes OpenSSL and no algorithm is
// written by hand. Every function works on caller-owned memory, keeps no state
// and reports failure as false (the output is then unspecified and should be wiped).
#pragma once

#include <cstddef>

namespace platform::crypto {

inline constexpr std::size_t kSha512Size = 64;
inline constexpr std::size_t kHmacSha256Size = 32;
inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;  // also the IV size

// One contiguous run of bytes fed to a hash.
struct Bytes {
  const void* data = nullptr;
  std::size_t size = 0;
};

// Queries ---------------------------------------------------------------------
bool sha512(const void* data, std::size_t size, unsigned char digest[kSha512Size]);
// HMAC-SHA256 over the pieces one after another, as if they were joined.
bool hmacSha256(const void* key, std::size_t keySize, const Bytes* pieces, std::size_t count,
                unsigned char tag[kHmacSha256Size]);
// Constant-time: the time taken does not depend on where the bytes differ.
bool equalConstantTime(const void* first, const void* second, std::size_t size);

// Commands --------------------------------------------------------------------
bool randomBytes(void* out, std::size_t size);  // from the system's secure generator
// AES-256-CBC with PKCS#7 padding. out needs room for size + 16 bytes; *written
// receives the ciphertext length (a multiple of 16, at least 16).
bool aes256CbcEncrypt(const unsigned char key[kAes256KeySize], const unsigned char iv[kAesBlockSize],
                      const void* in, std::size_t size, unsigned char* out, std::size_t* written);
// The inverse; out needs room for size bytes. False on a size that is not a
// positive multiple of 16 and on bad padding.
bool aes256CbcDecrypt(const unsigned char key[kAes256KeySize], const unsigned char iv[kAesBlockSize],
                      const void* in, std::size_t size, unsigned char* out, std::size_t* written);
// Overwrites with zeros in a way the compiler may not drop as a dead store.
void wipe(void* data, std::size_t size);

}  // namespace platform::crypto
