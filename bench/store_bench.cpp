// Saving a developed island through the store (encode, seal, write, flush,
// rename, directory flush) against a plain write + fsync + rename of the same
// number of bytes in the same directory, the parts of a save without the disk,
// and the save-slot screen's summary of another slot. Everything happens in a
// scratch directory of its own, removed when the program ends.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/island/builders.h"
#include "core/model/events.h"
#include "core/island/newgame.h"
#include "core/save/savetext.h"
#include "core/model/state.h"
#include "platform/files.h"
#include "store/sealed.h"
#include "store/store.h"

namespace {

constexpr double kNow = 1717243200.0;  // a realistic wall-clock time

struct ScratchDir {
  std::string path;
  ScratchDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ostrel-store-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    if (path.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
};

const std::string& scratch() {
  static ScratchDir dir;
  return dir.path;
}

// A grown village: about 150 buildings, 80 villagers, 400 nature objects and
// an event log filled to every category's cap.
const core::Game& developedIsland() {
  static const std::unique_ptr<core::Game> game = [] {
    auto made = std::make_unique<core::Game>();
    core::newGame(*made, kNow, 12345, core::kHomeIslandSeed);
    const core::Kind kinds[] = {core::Kind::cottage, core::Kind::townhouse, core::Kind::field,
                                core::Kind::bakery,  core::Kind::sawmill,   core::Kind::windmill,
                                core::Kind::weaver,  core::Kind::orchard,   core::Kind::warehouse};
    for (int index = 0; made->buildings.size() < 150; ++index) {
      core::addBuilding(*made, kinds[index % 9], 2 + (index * 3) % 44, 2 + (index / 15) * 4);
    }
    for (int index = 0; made->villagers.size() < 80; ++index) {
      core::addVillager(*made, static_cast<core::Job>(1 + index % 20));
    }
    made->nature.resize(made->nature.size() < 400 ? made->nature.size() : 400);
    for (int index = 0; made->nature.size() < 400; ++index) {
      core::Nature tree;
      tree.x = index % core::kGridSize;
      tree.y = (index * 7) % core::kGridSize;
      tree.kind = static_cast<core::NatureKind>(index % core::kNatureKindCount);
      tree.seed = static_cast<uint32_t>(index * 2654435761u % 1000000u);
      tree.bornAt = index % 3 == 0 ? kNow - index : 0;
      tree.growSeconds = index % 3 == 0 ? 600.0f : 0.0f;
      made->nature.push_back(tree);
    }
    for (int index = 0; index < 250; ++index) {
      std::string where = core::eventPos(static_cast<float>(index % 48), 12.5f);
      core::logEvent(*made, "ev.built", core::joinArgs({core::kindField(kinds[index % 9]), where}));
      core::logEvent(*made, "ev.sold",
                     core::joinArgs({core::goodsField(core::Item::wheat, index % 17 + 1),
                                     std::to_string(index * 3)}));
      core::logEvent(*made, "wolf_attack", core::joinArgs({"Ada", where}));
    }
    made->coins = 48210;
    made->level = 14;
    return made;
  }();
  return *game;
}

// The store on the scratch directory with the developed island in slot 0
// (current) and slot 1; the day's backup already taken.
bool prepareStore() {
  static bool ready = [] {
    if (scratch().empty()) return false;
    store::resetRun();
    store::setDataDir(scratch());
    store::setClock([] { return kNow; });
    store::game() = developedIsland();
    if (!store::saveGame() || !store::saveGame()) return false;
    std::string sealed = platform::saveEncrypt(core::encode(developedIsland(), true));
    return platform::fs::writeFile(store::slotPath(1), sealed);
  }();
  return ready;
}

std::int64_t sealedSize() { return platform::fs::fileSize(store::slotPath(0)); }

void BM_StoreSaveGame(benchmark::State& state) {
  if (!prepareStore()) return state.SkipWithError("no scratch directory");
  for (auto _ : state) {
    if (!store::saveGame()) return state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * sealedSize());
  state.counters["buildings"] = static_cast<double>(store::game().buildings.size());
  state.counters["villagers"] = static_cast<double>(store::game().villagers.size());
  state.counters["nature"] = static_cast<double>(store::game().nature.size());
  state.counters["events"] = static_cast<double>(store::game().events.size());
  state.counters["file_bytes"] = static_cast<double>(sealedSize());
}
BENCHMARK(BM_StoreSaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under any safe save: the same number of bytes written, flushed
// and renamed into place, with nothing to encode or seal; argument 1 also
// flushes the directory afterwards, as the store does for the rename.
void BM_PlainWriteSyncRename(benchmark::State& state) {
  if (!prepareStore()) return state.SkipWithError("no scratch directory");
  const std::string bytes(static_cast<std::size_t>(sealedSize()), 'x');
  const std::string target = scratch() + "/plain.dat";
  const std::string temporary = target + ".neu";
  for (auto _ : state) {
    int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return state.SkipWithError("open failed");
    bool written = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    bool synced = ::fsync(file) == 0;
    bool closed = ::close(file) == 0;
    if (!written || !synced || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
      return state.SkipWithError("plain write failed");
    }
    if (state.range(0) != 0 && !platform::fs::syncDir(scratch())) {
      return state.SkipWithError("directory flush failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteSyncRename)
    ->ArgName("dir_sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a save costs before the disk: the full save text and its sealing.
void BM_EncodeAndSealDevelopedIsland(benchmark::State& state) {
  const core::Game& game = developedIsland();
  std::int64_t size = 0;
  for (auto _ : state) {
    std::string sealed = platform::saveEncrypt(core::encode(game, true));
    size = static_cast<std::int64_t>(sealed.size());
    benchmark::DoNotOptimize(sealed);
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_EncodeAndSealDevelopedIsland)->Unit(benchmark::kMillisecond);

// The save-slot screen's summary of another slot: read, open and decode it.
void BM_StoreSlotInfo(benchmark::State& state) {
  if (!prepareStore()) return state.SkipWithError("no scratch directory");
  for (auto _ : state) {
    store::SlotInfo info = store::slotInfo(1);
    if (!info.exists) return state.SkipWithError("slot 1 did not open");
    benchmark::DoNotOptimize(info);
  }
}
BENCHMARK(BM_StoreSlotInfo)->Unit(benchmark::kMillisecond);

}  // namespace
