// Known answers of the primitives under the sealed files, so a library change
// that altered any byte of them would be caught before it made saves unreadable.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "store/crypto.h"

namespace crypto = platform::crypto;

namespace {

std::vector<unsigned char> fromHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t index = 0; index + 1 < hex.size(); index += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(index, 2), nullptr, 16)));
  }
  return bytes;
}

std::string toHex(const unsigned char* data, std::size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t index = 0; index < size; ++index) {
    hex += kDigits[data[index] >> 4];
    hex += kDigits[data[index] & 15];
  }
  return hex;
}

// FIPS 180-2 / NIST SP 800-38A test material.
const std::string kNistKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const std::string kNistIv = "000102030405060708090a0b0c0d0e0f";
const std::string kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const std::string kNistCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

}  // namespace

TEST(Crypto, Sha512KnownAnswers) {
  // FIPS 180-2 appendix C: "abc" and the empty message.
  unsigned char digest[crypto::kSha512Size];
  ASSERT_TRUE(crypto::sha512("abc", 3, digest));
  EXPECT_EQ(toHex(digest, sizeof digest),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
  ASSERT_TRUE(crypto::sha512("", 0, digest));
  EXPECT_EQ(toHex(digest, sizeof digest),
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
            "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
}

TEST(Crypto, HmacSha256Rfc4231) {
  struct Case {
    std::string keyHex;
    std::string data;
    std::string tagHex;
  };
  const Case cases[] = {
      // RFC 4231 test case 1: twenty 0x0b bytes, "Hi There".
      {"0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      // RFC 4231 test case 2: key "Jefe".
      {"4a656665", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
  };
  for (const Case& testCase : cases) {
    const std::vector<unsigned char> key = fromHex(testCase.keyHex);
    unsigned char tag[crypto::kHmacSha256Size];
    const crypto::Bytes whole[] = {{testCase.data.data(), testCase.data.size()}};
    ASSERT_TRUE(crypto::hmacSha256(key.data(), key.size(), whole, 1, tag));
    EXPECT_EQ(toHex(tag, sizeof tag), testCase.tagHex) << testCase.data;
    // The same message fed in pieces (one of them empty) gives the same tag.
    const crypto::Bytes pieces[] = {{testCase.data.data(), 3},
                                    {nullptr, 0},
                                    {testCase.data.data() + 3, testCase.data.size() - 3}};
    ASSERT_TRUE(crypto::hmacSha256(key.data(), key.size(), pieces, 3, tag));
    EXPECT_EQ(toHex(tag, sizeof tag), testCase.tagHex) << testCase.data;
  }
}

TEST(Crypto, Aes256CbcNistVectorAndPadding) {
  const std::vector<unsigned char> key = fromHex(kNistKey);
  const std::vector<unsigned char> iv = fromHex(kNistIv);
  const std::vector<unsigned char> plain = fromHex(kNistPlain);
  // NIST SP 800-38A F.2.5: four blocks; PKCS#7 then adds one whole block of 0x10.
  std::vector<unsigned char> sealed(plain.size() + crypto::kAesBlockSize);
  std::size_t written = 0;
  ASSERT_TRUE(crypto::aes256CbcEncrypt(key.data(), iv.data(), plain.data(), plain.size(), sealed.data(),
                                       &written));
  ASSERT_EQ(written, 80u);
  EXPECT_EQ(toHex(sealed.data(), 64), kNistCipher);

  std::vector<unsigned char> opened(written);
  std::size_t openedSize = 0;
  ASSERT_TRUE(crypto::aes256CbcDecrypt(key.data(), iv.data(), sealed.data(), written, opened.data(),
                                       &openedSize));
  EXPECT_EQ(toHex(opened.data(), openedSize), kNistPlain);

  // The bare NIST ciphertext ends in a block whose last byte is 0x10 but whose
  // other bytes are not: bad padding, refused.
  const std::vector<unsigned char> bare = fromHex(kNistCipher);
  EXPECT_FALSE(crypto::aes256CbcDecrypt(key.data(), iv.data(), bare.data(), bare.size(), opened.data(),
                                        &openedSize));
  // Sizes that are not a positive multiple of the block are refused up front.
  EXPECT_FALSE(crypto::aes256CbcDecrypt(key.data(), iv.data(), bare.data(), 0, opened.data(), &openedSize));
  EXPECT_FALSE(crypto::aes256CbcDecrypt(key.data(), iv.data(), bare.data(), 15, opened.data(), &openedSize));
}

TEST(Crypto, PaddedLengths) {
  const std::vector<unsigned char> key(32, 7);
  const std::vector<unsigned char> iv(16, 9);
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
    std::vector<unsigned char> plain(size, 0x5a);
    std::vector<unsigned char> sealed(size + 16);
    std::size_t written = 0;
    ASSERT_TRUE(crypto::aes256CbcEncrypt(key.data(), iv.data(), plain.data(), size, sealed.data(), &written));
    EXPECT_EQ(written, 16 * (size / 16 + 1)) << size;
    std::vector<unsigned char> opened(written);
    std::size_t openedSize = 99;
    ASSERT_TRUE(crypto::aes256CbcDecrypt(key.data(), iv.data(), sealed.data(), written, opened.data(),
                                         &openedSize));
    ASSERT_EQ(openedSize, size);
    opened.resize(openedSize);
    EXPECT_EQ(opened, plain);
  }
}

TEST(Crypto, CompareRandomAndWipe) {
  const unsigned char first[4] = {1, 2, 3, 4};
  const unsigned char same[4] = {1, 2, 3, 4};
  const unsigned char last[4] = {1, 2, 3, 5};
  EXPECT_TRUE(crypto::equalConstantTime(first, same, 4));
  EXPECT_FALSE(crypto::equalConstantTime(first, last, 4));
  EXPECT_TRUE(crypto::equalConstantTime(first, last, 3));

  unsigned char one[32] = {};
  unsigned char two[32] = {};
  ASSERT_TRUE(crypto::randomBytes(one, sizeof one));
  ASSERT_TRUE(crypto::randomBytes(two, sizeof two));
  EXPECT_FALSE(crypto::equalConstantTime(one, two, sizeof one));  // 2^-256 chance of a false alarm

  crypto::wipe(one, sizeof one);
  const unsigned char zeros[32] = {};
  EXPECT_TRUE(crypto::equalConstantTime(one, zeros, sizeof one));
  crypto::wipe(nullptr, 0);  // harmless
}
