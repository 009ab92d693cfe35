// The language catalogue: building the look-up maps from every row (what the
// first tr does once; "rows" counts them), tr per call for a hit, a fallback
// to English and a missing key, fmt with two values, and sampleText.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "i18n/catalog.h"
#include "i18n/i18n.h"

namespace {

void BM_BuildCatalogMaps(benchmark::State& state) {
  for (auto _ : state) {
    i18n::LanguageMap maps = i18n::buildCatalogMaps();
    benchmark::DoNotOptimize(maps);
  }
  state.counters["rows"] = static_cast<double>(i18n::kCatalogSize);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(i18n::kCatalogSize));
}
BENCHMARK(BM_BuildCatalogMaps)->Unit(benchmark::kMillisecond);

// Keys a busy frame asks for, the HUD's and a villager card's.
const char* const kFrameKeys[] = {"hud.build", "hud.orders", "hud.ship", "hud.storage", "hud.sea",
                                  "hud.people", "people.summary", "people.idle", "msg.no_coins",
                                  "item.bread", "bld.bakery", "job.baker"};

void BM_TrHit(benchmark::State& state) {
  i18n::setLanguage("ja");
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(i18n::tr(kFrameKeys[i]));
    i = (i + 1) % (sizeof(kFrameKeys) / sizeof(kFrameKeys[0]));
  }
}
BENCHMARK(BM_TrHit);

void BM_TrFallbackToEnglish(benchmark::State& state) {
  i18n::setLanguage("fr");  // no French block yet: the effective language is English
  for (auto _ : state) benchmark::DoNotOptimize(i18n::tr("people.summary"));
}
BENCHMARK(BM_TrFallbackToEnglish);

void BM_TrMissingKey(benchmark::State& state) {
  i18n::setLanguage("de");
  for (auto _ : state) benchmark::DoNotOptimize(i18n::tr("no.such.key"));
}
BENCHMARK(BM_TrMissingKey);

void BM_Fmt(benchmark::State& state) {
  i18n::setLanguage("de");
  const std::vector<std::string> args = {"12", "20"};
  for (auto _ : state) benchmark::DoNotOptimize(i18n::fmt("people.summary", args));
}
BENCHMARK(BM_Fmt);

void BM_SampleText(benchmark::State& state) {
  i18n::setLanguage(state.range(0) == 0 ? "en" : "hi");
  size_t bytes = 0;
  for (auto _ : state) {
    std::string sample = i18n::sampleText();
    bytes = sample.size();
    benchmark::DoNotOptimize(sample);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SampleText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
