// The save path of a developed island, step by step: writing and reading its
// save text (full save and island snapshot, sizes in the "bytes" counter) and
// sealing and opening it, next to plain libcrypto AES-256-CBC plus
// HMAC-SHA256 over the same bytes, so the cost of the sealed container's own
// work (key derivation, wiping, copies) can be read off as a ratio.
#include <benchmark/benchmark.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/island/builders.h"
#include "core/model/content.h"
#include "core/model/events.h"
#include "core/island/newgame.h"
#include "core/save/savetext.h"
#include "core/model/state.h"
#include "store/sealed.h"

namespace {

// One fixed game, built on first use and then shared read-only, feeds each benchmark here, so
// their byte counts and times refer to the same island. Inputs that a round only consumes, such as
// the save text or a sealed copy, are made before the timed loop, which also keeps the cost of
// building the island out of the figures. The plain seal and open pair share one set of keys for
// the life of the process, and the open benchmark ends by comparing its result with the original
// text.
constexpr double kNow = 1.7e9;

// About 150 buildings, 80 villagers, 400 nature objects and an event log
// filled to every category's cap, on the home island.
const core::Game& developedIsland() {
  // The lambda runs once, on the first call. The benchmarks make that call ahead of their loops,
  // so the build is never timed.
  static const core::Game game = [] {
    core::Game made;
    core::newGame(made, kNow, 4242, core::kHomeIslandSeed);
    made.lastTick = kNow + 86400;
    const core::Kind kinds[] = {core::Kind::field,    core::Kind::chickencoop, core::Kind::cottage, core::Kind::bakery,
                                core::Kind::windmill, core::Kind::orchard,     core::Kind::sawmill, core::Kind::townhouse,
                                core::Kind::dairy,    core::Kind::weaver,      core::Kind::flowerbed, core::Kind::smithy};
    for (int slot = 0; made.buildings.size() < 150; ++slot) {
      const core::Kind kind = kinds[slot % 12];
      // Slots fill rows of 16, three cells apart: slot 20 goes to x = 12, y = 3. The returned
      // pointer is used only within this pass, so a later addBuilding that moves the storage does
      // no harm.
      core::Building* building = core::addBuilding(made, kind, (slot % 16) * 3, (slot / 16) * 3 % core::kGridSize);
      const std::vector<const core::Recipe*> recipes = core::recipesFor(kind);
      if (!recipes.empty()) {
        // A queue entry refers to its recipe by index. The subtraction yields one only because
        // recipesFor hands out pointers into the allRecipes array itself.
        const int recipe = static_cast<int>(recipes.front() - core::allRecipes().data());
        // Three tasks back to back, each starting as the one before ends: 0 to 600, 600 to 1200
        // and 1200 to 1800 seconds after kNow.
        for (int task = 0; task < 3; ++task)
          building->queue.push_back({recipe, kNow + 600.0 * task, kNow + 600.0 * (task + 1)});
        building->ready.push_back(static_cast<uint8_t>(recipes.front()->out));
      }
      if (kind == core::Kind::field || kind == core::Kind::orchard) {
        building->planted = 1;
        building->crop = kind == core::Kind::field ? core::Item::wheat : core::Item::apple;
        building->plantedAt = kNow;
        building->ripeAt = kNow + 1800;
      }
    }
    const core::Job jobs[] = {core::Job::farmer, core::Job::baker,  core::Job::feller, core::Job::miller,
                              core::Job::weaver, core::Job::hunter, core::Job::none,   core::Job::smith};
    for (int person = 0; made.villagers.size() < 80; ++person) core::addVillager(made, jobs[person % 8]);
    for (int object = 0; made.nature.size() < 400; ++object) {
      core::Nature nature;
      nature.x = object % core::kGridSize;
      // The division moves y on by one for each full run of x. Without it object kGridSize would
      // fall on the same cell as object 0, since 7 * kGridSize leaves no remainder; with it, it
      // lands at y = 1.
      nature.y = (object * 7 + object / core::kGridSize) % core::kGridSize;
      nature.kind = static_cast<core::NatureKind>(object % core::kNatureKindCount);
      nature.seed = static_cast<uint32_t>(object) * 7919u % 1000000u;
      // Every third object carries growth times, staggered by age: object 21 was born 840 seconds
      // before kNow, inside its 900, while object 24 at 960 seconds is past them.
      if (object % 3 == 0) {
        nature.bornAt = kNow - 40.0 * object;
        nature.growSeconds = 900;
      }
      made.nature.push_back(nature);
    }
    // More than every cap holds: the log keeps 200 + 200 + 60 and the writer 100 + 100 + 60.
    for (int entry = 0; entry < 300; ++entry) {
      // Moves the island's clock one second per entry, so lastTick ends at kNow + 299.
      made.lastTick = kNow + entry;
      core::logEvent(made, "ev.sold", core::joinArgs({core::goodsField(core::Item::bread, entry % 9 + 1), "12"}));
      core::logEvent(made, "ev.harvest", core::joinArgs({"Yasa Makol", core::itemField(core::Item::wheat),
                                                         core::eventPos(12.5f + entry % 7, 30.0f)}));
      // One entry in four gives 75 of these, still above their cap of 60.
      if (entry % 4 == 0) core::logEvent(made, "ev.storage_full", core::itemField(core::Item::plank));
    }
    return made;
  }();
  return game;
}

// Each round builds and frees a new string, so allocation is part of the time. Throughput is
// counted in bytes of text produced.
void encodeBench(benchmark::State& state, bool full) {
  const core::Game& game = developedIsland();
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = core::encode(game, full);
    size = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}

// The text is encoded once up front. Each round decodes into a new Game, so constructing and
// destroying it is timed too and nothing carries over between rounds.
void decodeBench(benchmark::State& state, bool full) {
  const std::string text = core::encode(developedIsland(), full);
  for (auto _ : state) {
    core::Game game;
    const bool read = core::decode(text, &game);
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(game);
    // Marks the run as failed, so that the time of an early refusal is not reported as a decoding
    // time.
    if (!read) state.SkipWithError("the developed island's text was refused");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_EncodeDevelopedFull(benchmark::State& state) { encodeBench(state, true); }
void BM_EncodeDevelopedSnapshot(benchmark::State& state) { encodeBench(state, false); }
void BM_DecodeDevelopedFull(benchmark::State& state) { decodeBench(state, true); }
void BM_DecodeDevelopedSnapshot(benchmark::State& state) { decodeBench(state, false); }
BENCHMARK(BM_EncodeDevelopedFull);
BENCHMARK(BM_EncodeDevelopedSnapshot);
BENCHMARK(BM_DecodeDevelopedFull);
BENCHMARK(BM_DecodeDevelopedSnapshot);

// ---- Sealing against plain libcrypto ------------------------------------------

void BM_SealDeveloped(benchmark::State& state) {
  const std::string text = core::encode(developedIsland(), true);
  for (auto _ : state) {
    std::string sealed = platform::saveEncrypt(text);
    benchmark::DoNotOptimize(sealed);
  }
  // Counts the text going in, not the sealed result, so the figure compares directly with the
  // plain seal below.
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SealDeveloped);

void BM_OpenDeveloped(benchmark::State& state) {
  const std::string sealed = platform::saveEncrypt(core::encode(developedIsland(), true));
  std::string opened;
  for (auto _ : state) {
    const int result = platform::saveDecrypt(sealed, &opened);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(opened);
  }
  state.counters["bytes"] = static_cast<double>(opened.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(opened.size()));
}
BENCHMARK(BM_OpenDeveloped);

// The same layout done with libcrypto alone: fixed keys, a fresh IV, one
// cipher pass and one MAC over header and ciphertext; nothing derived or wiped.
struct PlainKeys {
  // 32 bytes, the key size of AES-256.
  unsigned char cipher[32];
  unsigned char mac[32];
};

// Random keys drawn once per process: whatever plainSeal makes, plainOpen can open only within the
// same run.
const PlainKeys& plainKeys() {
  static const PlainKeys keys = [] {
    PlainKeys made{};
    RAND_bytes(made.cipher, sizeof made.cipher);
    RAND_bytes(made.mac, sizeof made.mac);
    return made;
  }();
  return keys;
}

// Feeds header and body as two updates, which gives the same MAC as one joined buffer and lets the
// caller leave out the tag lying between them. Returns false if any step fails; tag must have room
// for 32 bytes.
bool plainMac(const unsigned char* key, const unsigned char* header, std::size_t headerSize,
              const unsigned char* body, std::size_t bodySize, unsigned char tag[32]) {
  // Fetched once: the baseline should carry no more than the cipher and MAC work.
  static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  EVP_MAC_CTX* context = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
  char digest[] = "SHA256";
  // A size of 0 makes OpenSSL take the length from the terminated string. The parameter wants a
  // non-const char pointer, hence the local array.
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
  std::size_t written = 0;
  const bool ok = context != nullptr && EVP_MAC_init(context, key, 32, params) == 1 &&
                  EVP_MAC_update(context, header, headerSize) == 1 && EVP_MAC_update(context, body, bodySize) == 1 &&
                  EVP_MAC_final(context, tag, &written, 32) == 1 && written == 32;
  EVP_MAC_CTX_free(context);
  return ok;
}

// Layout: bytes 0 to 4 the fixed prefix, 5 to 20 the IV, 21 to 52 the tag, ciphertext from 53. CBC
// padding adds 1 to 16 bytes, which the extra 16 allow for: 100 bytes of text become 112 (96 from
// the update, 16 from the final call), and the string shrinks from 169 to 165.
std::string plainSeal(const std::string& text) {
  const PlainKeys& keys = plainKeys();
  std::string sealed(53 + text.size() + 16, '\0');
  unsigned char* file = reinterpret_cast<unsigned char*>(sealed.data());
  std::memcpy(file, "ZTKA\x02", 5);
  RAND_bytes(file + 5, 16);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int first = 0;
  int last = 0;
  EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, keys.cipher, file + 5);
  EVP_EncryptUpdate(context, file + 53, &first, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  EVP_EncryptFinal_ex(context, file + 53 + first, &last);
  EVP_CIPHER_CTX_free(context);
  sealed.resize(53 + static_cast<std::size_t>(first + last));
  // Taken again because resize may invalidate the earlier pointer.
  file = reinterpret_cast<unsigned char*>(sealed.data());
  // Must come after encryption, as the tag covers the ciphertext as well as the first 21 bytes.
  // The tag's own field is left out.
  plainMac(keys.mac, file, 21, file + 53, sealed.size() - 53, file + 21);
  return sealed;
}

// Checks the tag before decrypting anything. A mismatch leaves text as it was, while a failed
// decryption empties it. The caller must pass at least 53 bytes, since the body size is an
// unsigned subtraction.
bool plainOpen(const std::string& sealed, std::string* text) {
  const PlainKeys& keys = plainKeys();
  const unsigned char* file = reinterpret_cast<const unsigned char*>(sealed.data());
  unsigned char tag[32];
  if (!plainMac(keys.mac, file, 21, file + 53, sealed.size() - 53, tag) || CRYPTO_memcmp(tag, file + 21, 32) != 0)
    return false;
  text->resize(sealed.size() - 53);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int first = 0;
  int last = 0;
  unsigned char* out = reinterpret_cast<unsigned char*>(text->data());
  const bool ok = EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr, keys.cipher, file + 5) == 1 &&
                  EVP_DecryptUpdate(context, out, &first, file + 53, static_cast<int>(sealed.size() - 53)) == 1 &&
                  EVP_DecryptFinal_ex(context, out + first, &last) == 1;
  EVP_CIPHER_CTX_free(context);
  // Drops the padding: 112 bytes of ciphertext come back as 100 of text.
  text->resize(ok ? static_cast<std::size_t>(first + last) : 0);
  return ok;
}

void BM_PlainAesHmacSeal(benchmark::State& state) {
  const std::string text = core::encode(developedIsland(), true);
  for (auto _ : state) {
    std::string sealed = plainSeal(text);
    benchmark::DoNotOptimize(sealed);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainAesHmacSeal);

void BM_PlainAesHmacOpen(benchmark::State& state) {
  const std::string text = core::encode(developedIsland(), true);
  const std::string sealed = plainSeal(text);
  std::string opened;
  for (auto _ : state) {
    const bool ok = plainOpen(sealed, &opened);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(opened);
  }
  // Compared once after the loop, so the check costs no timed work. It looks at the last round's
  // output.
  if (opened != text) state.SkipWithError("the plain seal did not open to its text");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainAesHmacOpen);

}  // namespace
