#include "store/sealed.h"

#include <cstring>

#include "seal_key.h"
#include "store/crypto.h"

namespace platform {

namespace {

constexpr unsigned char kMagic[4] = {'Z', 'T', 'K', 'A'};
constexpr unsigned char kVersion = 2;
constexpr std::size_t kMagicSize = sizeof kMagic;
constexpr std::size_t kIvOffset = kMagicSize + 1;
constexpr std::size_t kIvSize = crypto::kAesBlockSize;
constexpr std::size_t kSignedHeaderSize = kIvOffset + kIvSize;  // 21: magic, version, IV
constexpr std::size_t kTagSize = crypto::kHmacSha256Size;
constexpr std::size_t kHeaderSize = kSignedHeaderSize + kTagSize;  // 53
constexpr std::size_t kContextSize = 16;
constexpr std::size_t kSeedSize = 32;

static_assert(kHeaderSize == 53, "the sealed header is 53 bytes in every build");
static_assert(sizeof(OSTREL_SEAL_CONTEXT) == kContextSize + 1, "the context label has 16 characters");

struct Keys {
  unsigned char cipher[crypto::kAes256KeySize];
  unsigned char mac[crypto::kAes256KeySize];
};

// Both keys come from one SHA-512 of seed + context label, derived afresh for
// every call so no key outlives the call that needed it.
bool deriveKeys(Keys* keys) {
  static const unsigned char kSeeds[] = {OSTREL_SEAL_SEED_BYTES};
  static_assert(sizeof kSeeds == kSeedSize, "the seed has 32 bytes");
  unsigned char input[kSeedSize + kContextSize];
  std::memcpy(input, kSeeds, kSeedSize);
  std::memcpy(input + kSeedSize, OSTREL_SEAL_CONTEXT, kContextSize);
  unsigned char digest[crypto::kSha512Size];
  const bool ok = crypto::sha512(input, sizeof input, digest);
  if (ok) {
    std::memcpy(keys->cipher, digest, sizeof keys->cipher);
    std::memcpy(keys->mac, digest + sizeof keys->cipher, sizeof keys->mac);
  }
  crypto::wipe(input, sizeof input);
  crypto::wipe(digest, sizeof digest);
  return ok;
}

// The tag covers the signed header and the ciphertext, not the tag's own bytes.
bool computeTag(const unsigned char* macKey, const unsigned char* file, const unsigned char* ciphertext,
                std::size_t ciphertextSize, unsigned char tag[kTagSize]) {
  const crypto::Bytes pieces[] = {{file, kSignedHeaderSize}, {ciphertext, ciphertextSize}};
  return crypto::hmacSha256(macKey, crypto::kAes256KeySize, pieces, 2, tag);
}

const unsigned char* bytesOf(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

bool looksSealed(const std::string& data) {
  return data.size() > kHeaderSize - 1 && std::memcmp(data.data(), kMagic, kMagicSize) == 0;
}

std::string saveEncrypt(const std::string& plaintext) {
  Keys keys;
  if (!deriveKeys(&keys)) {
    crypto::wipe(&keys, sizeof keys);
    return std::string();
  }
  // The ciphertext goes straight to its place after the header; the buffer has
  // room for the longest padding and is cut to what the cipher wrote.
  std::string sealed(kHeaderSize + plaintext.size() + crypto::kAesBlockSize, '\0');
  unsigned char* file = reinterpret_cast<unsigned char*>(sealed.data());
  std::memcpy(file, kMagic, kMagicSize);
  file[kMagicSize] = kVersion;
  unsigned char* iv = file + kIvOffset;
  std::size_t written = 0;
  bool ok = crypto::randomBytes(iv, kIvSize);
  if (ok) {
    ok = crypto::aes256CbcEncrypt(keys.cipher, iv, plaintext.data(), plaintext.size(),
                                  file + kHeaderSize, &written);
  }
  crypto::wipe(keys.cipher, sizeof keys.cipher);
  if (ok) {
    sealed.resize(kHeaderSize + written);
    file = reinterpret_cast<unsigned char*>(sealed.data());
    ok = computeTag(keys.mac, file, file + kHeaderSize, written, file + kSignedHeaderSize);
  }
  crypto::wipe(keys.mac, sizeof keys.mac);
  if (!ok) return std::string();
  return sealed;
}

int saveDecrypt(const std::string& sealed, std::string* plaintext) {
  if (plaintext != nullptr) plaintext->clear();
  if (sealed.empty()) return kSealEmpty;
  // Shape checks first: no key is derived for input that cannot be ours.
  const unsigned char* file = bytesOf(sealed);
  if (sealed.size() < kHeaderSize || std::memcmp(file, kMagic, kMagicSize) != 0 ||
      file[kMagicSize] != kVersion || sealed.size() == kHeaderSize ||
      (sealed.size() - kHeaderSize) % crypto::kAesBlockSize != 0) {
    return kSealRefused;
  }
  const unsigned char* ciphertext = file + kHeaderSize;
  const std::size_t ciphertextSize = sealed.size() - kHeaderSize;

  Keys keys;
  if (!deriveKeys(&keys)) {
    crypto::wipe(&keys, sizeof keys);
    return kSealRefused;
  }
  unsigned char tag[kTagSize];
  const bool tagMade = computeTag(keys.mac, file, ciphertext, ciphertextSize, tag);
  crypto::wipe(keys.mac, sizeof keys.mac);
  // Nothing is decrypted before the tag matches: a forged ciphertext never
  // reaches the padding check, so its errors tell an attacker nothing.
  const bool tagMatches = tagMade && crypto::equalConstantTime(tag, file + kSignedHeaderSize, kTagSize);
  crypto::wipe(tag, sizeof tag);
  if (!tagMatches) {
    crypto::wipe(keys.cipher, sizeof keys.cipher);
    return kSealRefused;
  }

  std::string buffer(ciphertextSize, '\0');
  std::size_t written = 0;
  const bool ok = crypto::aes256CbcDecrypt(keys.cipher, file + kIvOffset, ciphertext, ciphertextSize,
                                           reinterpret_cast<unsigned char*>(buffer.data()), &written);
  crypto::wipe(keys.cipher, sizeof keys.cipher);
  if (ok && plaintext != nullptr) plaintext->assign(buffer.data(), written);
  crypto::wipe(buffer.data(), buffer.size());
  return ok ? kSealOpened : kSealRefused;
}

}  // namespace platform
