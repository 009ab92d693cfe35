// The sealed container of every file that keeps the player's state (save
// slots, their backups, the settings file): encrypted so the text cannot be
// read or edited by hand, and authenticated so a single changed byte is caught
// before anything is decrypted. Works on whole byte strings in memory; never
// touches files. Layout:
//   0  4   magic "ZTKA"
//   4  1   format version 2
//   5  16  IV, random for every sealing
//   21 32  HMAC-SHA256 tag over bytes 0..20 followed by the ciphertext
//   53 n   AES-256-CBC ciphertext with PKCS#7 padding, n = 16 * (m / 16 + 1)
#pragma once

#include <string>

namespace platform {

// Results of saveDecrypt.
inline constexpr int kSealOpened = 0;
inline constexpr int kSealEmpty = 1;
inline constexpr int kSealRefused = 2;  // wrong magic, version, length, tag, key or padding

// Queries ---------------------------------------------------------------------
// Longer than 52 bytes and starting with the magic; checks nothing else.
bool looksSealed(const std::string& data);
// kSealOpened with the plaintext in *plaintext, kSealEmpty for empty input,
// kSealRefused for anything else (never says why). plaintext may be null; when
// given it is cleared first, so it is empty on every result but kSealOpened.
int saveDecrypt(const std::string& sealed, std::string* plaintext);

// Commands --------------------------------------------------------------------
// The sealed bytes of plaintext, or an empty string when the cipher fails
// (callers must treat empty as failure). Uses fresh random bytes every call.
std::string saveEncrypt(const std::string& plaintext);

}  // namespace platform
