// The sealed container: exact layout, round trips, and refusal of anything
// truncated, changed, foreign or of another version.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "seal_key.h"
#include "store/crypto.h"
#include "store/sealed.h"

namespace crypto = platform::crypto;

namespace {

constexpr std::size_t kHeader = 53;

struct Keys {
  unsigned char cipher[32];
  unsigned char mac[32];
};

// The keys as the file format defines them, computed here on their own: the
// first and second half of SHA-512(seed || context label).
Keys keysFrom(const std::vector<unsigned char>& seed, const std::string& context) {
  std::vector<unsigned char> input(seed);
  input.insert(input.end(), context.begin(), context.end());
  unsigned char digest[64];
  EXPECT_TRUE(crypto::sha512(input.data(), input.size(), digest));
  Keys keys;
  std::memcpy(keys.cipher, digest, 32);
  std::memcpy(keys.mac, digest + 32, 32);
  return keys;
}

Keys builtInKeys() {
  return keysFrom(std::vector<unsigned char>{OSTREL_SEAL_SEED_BYTES}, OSTREL_SEAL_CONTEXT);
}

std::string tagOf(const Keys& keys, const std::string& file) {
  const crypto::Bytes pieces[] = {{file.data(), 21}, {file.data() + kHeader, file.size() - kHeader}};
  unsigned char tag[32];
  EXPECT_TRUE(crypto::hmacSha256(keys.mac, 32, pieces, 2, tag));
  return std::string(reinterpret_cast<char*>(tag), 32);
}

// Builds a file by hand: header with the given version, the ciphertext bytes as
// given (not necessarily well padded), and a valid tag under keys.
std::string forge(const Keys& keys, unsigned char version, const std::string& ciphertext) {
  std::string file = "ZTKA";
  file += static_cast<char>(version);
  file += std::string(16, '\x42');
  file += std::string(32, '\0');
  file += ciphertext;
  const std::string tag = tagOf(keys, file);
  file.replace(21, 32, tag);
  return file;
}

std::string encryptRaw(const Keys& keys, const std::string& plain, bool pad) {
  const unsigned char iv[16] = {0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42,
                                0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42};
  std::vector<unsigned char> out(plain.size() + 16);
  std::size_t written = 0;
  EXPECT_TRUE(crypto::aes256CbcEncrypt(keys.cipher, iv, plain.data(), plain.size(), out.data(), &written));
  // Without padding: drop the padding block of a block-aligned plaintext.
  if (!pad) written -= 16;
  return std::string(reinterpret_cast<char*>(out.data()), written);
}

std::string sampleText(std::size_t size) {
  std::string text;
  for (std::size_t index = 0; index < size; ++index) text += static_cast<char>('a' + index % 26);
  return text;
}

}  // namespace

TEST(Sealed, RoundTripSizes) {
  // Empty, around block edges, and a save-sized text.
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 255u, 256u, 70001u}) {
    const std::string text = sampleText(size);
    const std::string sealed = platform::saveEncrypt(text);
    EXPECT_EQ(sealed.size(), kHeader + 16 * (size / 16 + 1)) << size;
    std::string opened = "leftover";
    EXPECT_EQ(platform::saveDecrypt(sealed, &opened), platform::kSealOpened) << size;
    EXPECT_EQ(opened, text) << size;
    EXPECT_EQ(platform::saveDecrypt(sealed, nullptr), platform::kSealOpened) << size;
  }
  // The smallest sealed file: the empty text gives 69 bytes.
  EXPECT_EQ(platform::saveEncrypt("").size(), 69u);
  // Binary bytes, zeros included, survive.
  const std::string binary("\0\x01\xff\n\r\0", 6);
  std::string opened;
  ASSERT_EQ(platform::saveDecrypt(platform::saveEncrypt(binary), &opened), 0);
  EXPECT_EQ(opened, binary);
}

TEST(Sealed, EverySealingHasAFreshIv) {
  const std::string text = "ztostrel 3\nend\n";
  const std::string first = platform::saveEncrypt(text);
  const std::string second = platform::saveEncrypt(text);
  EXPECT_NE(first, second);
  EXPECT_NE(first.substr(5, 16), second.substr(5, 16));
  std::string opened;
  ASSERT_EQ(platform::saveDecrypt(first, &opened), 0);
  EXPECT_EQ(opened, text);
  ASSERT_EQ(platform::saveDecrypt(second, &opened), 0);
  EXPECT_EQ(opened, text);
}

TEST(Sealed, LayoutMatchesTheFormat) {
  // Taken apart with the primitives alone: magic, version, IV, tag over
  // bytes 0..20 plus ciphertext, AES-256-CBC under the derived cipher key.
  const std::string text = "settings 1\nlang de\n";
  const std::string sealed = platform::saveEncrypt(text);
  ASSERT_EQ(sealed.size(), kHeader + 32);
  EXPECT_EQ(sealed.substr(0, 4), "ZTKA");
  EXPECT_EQ(sealed[4], '\x02');
  const Keys keys = builtInKeys();
  EXPECT_EQ(sealed.substr(21, 32), tagOf(keys, sealed));
  std::vector<unsigned char> plain(32);
  std::size_t written = 0;
  ASSERT_TRUE(crypto::aes256CbcDecrypt(keys.cipher, reinterpret_cast<const unsigned char*>(sealed.data() + 5),
                                       sealed.data() + kHeader, 32, plain.data(), &written));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data()), written), text);
}

TEST(Sealed, EmptyAndShortInput) {
  std::string opened = "leftover";
  EXPECT_EQ(platform::saveDecrypt("", &opened), platform::kSealEmpty);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(platform::saveDecrypt("", nullptr), platform::kSealEmpty);

  // Every truncation of a good file is refused: 1..52 bytes, exactly the
  // 53-byte header, and 54..(size-1) bytes of partial ciphertext.
  const std::string sealed = platform::saveEncrypt(sampleText(40));
  for (std::size_t size = 1; size < sealed.size(); ++size) {
    opened = "leftover";
    EXPECT_EQ(platform::saveDecrypt(sealed.substr(0, size), &opened), platform::kSealRefused) << size;
    EXPECT_TRUE(opened.empty()) << size;
  }
  // A whole block cut off the end keeps the length rule but breaks the tag.
  EXPECT_EQ(platform::saveDecrypt(sealed.substr(0, sealed.size() - 16), nullptr), platform::kSealRefused);
  // Extra bytes appended are refused too.
  EXPECT_EQ(platform::saveDecrypt(sealed + std::string(16, 'x'), nullptr), platform::kSealRefused);
}

TEST(Sealed, EveryFlippedBitIsRefused) {
  // Covers magic, version, IV, tag and ciphertext alike.
  const std::string sealed = platform::saveEncrypt(sampleText(20));
  ASSERT_EQ(sealed.size(), kHeader + 32);
  for (std::size_t index = 0; index < sealed.size(); ++index) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string changed = sealed;
      changed[index] = static_cast<char>(changed[index] ^ (1 << bit));
      std::string opened = "leftover";
      ASSERT_EQ(platform::saveDecrypt(changed, &opened), platform::kSealRefused)
          << "byte " << index << " bit " << bit;
      ASSERT_TRUE(opened.empty());
    }
  }
}

TEST(Sealed, OtherVersionsRefusedEvenWithAValidTag) {
  const Keys keys = builtInKeys();
  const std::string ciphertext = encryptRaw(keys, "ztostrel 3\nend\n", true);
  std::string opened;
  ASSERT_EQ(platform::saveDecrypt(forge(keys, 2, ciphertext), &opened), platform::kSealOpened);
  EXPECT_EQ(opened, "ztostrel 3\nend\n");
  for (int version : {0, 1, 3, 255}) {
    EXPECT_EQ(platform::saveDecrypt(forge(keys, static_cast<unsigned char>(version), ciphertext), &opened),
              platform::kSealRefused)
        << version;
    EXPECT_TRUE(opened.empty());
  }
}

TEST(Sealed, ForeignKeysAndBadPaddingRefused) {
  // A file sealed the same way under other key constants.
  std::vector<unsigned char> otherSeed{OSTREL_SEAL_SEED_BYTES};
  otherSeed[0] ^= 1;
  const Keys foreign = keysFrom(otherSeed, OSTREL_SEAL_CONTEXT);
  EXPECT_EQ(platform::saveDecrypt(forge(foreign, 2, encryptRaw(foreign, "hello", true)), nullptr),
            platform::kSealRefused);
  const Keys otherContext = keysFrom(std::vector<unsigned char>{OSTREL_SEAL_SEED_BYTES}, "VarnolleOstrel/3");
  EXPECT_EQ(platform::saveDecrypt(forge(otherContext, 2, encryptRaw(otherContext, "hello", true)), nullptr),
            platform::kSealRefused);

  // Our own keys and a valid tag, but a ciphertext without PKCS#7 padding.
  const Keys keys = builtInKeys();
  std::string opened = "leftover";
  EXPECT_EQ(platform::saveDecrypt(forge(keys, 2, encryptRaw(keys, sampleText(32), false)), &opened),
            platform::kSealRefused);
  EXPECT_TRUE(opened.empty());
}

TEST(Sealed, LooksSealed) {
  const std::string magic = "ZTKA";
  struct Case {
    std::string data;
    bool expected;
  };
  const Case cases[] = {
      {"", false},
      {magic, false},
      {magic + std::string(48, 'x'), false},  // exactly 52 bytes
      {magic + std::string(49, 'x'), true},   // 53 bytes: magic plus anything
      {"ZTKB" + std::string(60, 'x'), false},
      {"ztka" + std::string(60, 'x'), false},
      {platform::saveEncrypt("text"), true},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(platform::looksSealed(testCase.data), testCase.expected) << testCase.data.size();
  }
}
