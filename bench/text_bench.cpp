// Speed of the text engine and the UI's text side: loading the fonts cold,
// measuring per script from the cache and afresh, wrapping a long paragraph,
// filling the glyph atlas with a panel of CJK text and re-baking after a
// scale change. Runs without a GL context (the atlas is packed and filled on
// the CPU; uploads need a context and are not part of these figures).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "render/text/ui.h"

namespace {

std::string fontDir() { return paths::findAssetDir() + "/assets/fonts"; }

struct Script {
  const char* name;
  const char* lang;
  const char* text;
};
const Script kScripts[] = {
    {"latin", "en", "The fishermen's office offers fine coffee"},
    {"arabic", "ar", "مرحبا بكم في الجزيرة"},
    {"hebrew", "he", "שלום 123 abc לכולם"},
    {"devanagari", "hi", "द्वीप पर आपका स्वागत है"},
    {"thai", "th", "ยินดีต้อนรับสู่เกาะ"},
    {"khmer", "km", "សូមស្វាគមន៍មកកាន់កោះ"},
    {"myanmar", "my", "ကျွန်းသို့ ကြိုဆိုပါသည်"},
    {"japanese", "ja", "島へようこそ、村人たち"},
    {"korean", "ko", "섬에 오신 것을 환영합니다"},
    {"chinese", "zh", "欢迎来到岛上的村庄"},
    {"chinese_tw", "zh_TW", "歡迎來到島上的村莊"},
};

render::TextEngine& engine() {
  static render::TextEngine* shared = [] {
    auto* e = new render::TextEngine;
    e->load(fontDir(), nullptr);
    return e;
  }();
  return *shared;
}

// Resident memory of the process in MB.
double residentMB() {
  long pages = 0, resident = 0;
  if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(file);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A fresh engine each time, as at start-up; the counters give the bytes of
// font files held and how much the resident memory grew for one engine
// after shaping a sample of every script (HarfBuzz's tables included).
void BM_loadCold(benchmark::State& state) {
  std::size_t bytes = 0;
  double grown = 0;
  for (auto _ : state) {
    const double before = residentMB();
    render::TextEngine fresh;
    fresh.load(fontDir(), nullptr);
    for (const Script& script : kScripts) fresh.shape(false, 19, script.text);
    bytes = fresh.fontBytes();
    grown = residentMB() - before;
  }
  state.counters["fontMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["residentMB"] = grown;
}
BENCHMARK(BM_loadCold)->Unit(benchmark::kMillisecond);

void BM_measureHit(benchmark::State& state) {
  const Script& script = kScripts[state.range(0)];
  engine().setLanguage(script.lang);
  engine().shape(false, 19, script.text);
  for (auto _ : state) benchmark::DoNotOptimize(engine().shape(false, 19, script.text)->advance);
  state.SetLabel(script.name);
}
BENCHMARK(BM_measureHit)->DenseRange(0, 10);

void BM_measureMiss(benchmark::State& state) {
  const Script& script = kScripts[state.range(0)];
  engine().setLanguage(script.lang);
  engine().shape(false, 19, script.text);  // face look-ups warm, as in a running game
  for (auto _ : state) {
    engine().clear();
    benchmark::DoNotOptimize(engine().shape(false, 19, script.text)->advance);
  }
  state.SetLabel(script.name);
}
BENCHMARK(BM_measureMiss)->DenseRange(0, 10);

render::UI& ui() {
  static render::UI* shared = [] {
    auto* u = new render::UI;
    u->engine.load(fontDir(), nullptr);
    u->bakeFonts();
    return u;
  }();
  return *shared;
}

void BM_wrapParagraph(benchmark::State& state) {
  std::string paragraph;
  for (int i = 0; i < 12; ++i)
    paragraph += "The harbour master counts the boats at dawn, and the fishermen carry their nets up to the "
                 "warehouse before the market opens. ";
  for (auto _ : state) {
    ui().engine.clear();  // a cold wrap: every prefix shaped afresh
    benchmark::DoNotOptimize(ui().wrap(0, paragraph, 420).size());
  }
}
BENCHMARK(BM_wrapParagraph)->Unit(benchmark::kMillisecond);

void BM_wrapParagraphCached(benchmark::State& state) {
  std::string paragraph;
  for (int i = 0; i < 12; ++i) paragraph += "The harbour master counts the boats at dawn before the market opens. ";
  ui().wrap(0, paragraph, 420);
  for (auto _ : state) benchmark::DoNotOptimize(ui().wrap(0, paragraph, 420).size());
}
BENCHMARK(BM_wrapParagraphCached)->Unit(benchmark::kMicrosecond);

void BM_fillAtlasCjkPanel(benchmark::State& state) {
  // A panel's worth of Chinese: 30 lines of 24 distinct-ish characters in the
  // body slot and a title in the large slot.
  std::string lines[30];
  for (int line = 0; line < 30; ++line)
    for (int i = 0; i < 24; ++i) {
      char32_t c = 0x4E00 + static_cast<char32_t>((line * 24 + i) * 7 % 6000);
      char utf8[4] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)), 0};
      lines[line] += utf8;
    }
  ui().engine.setLanguage("zh");
  std::size_t glyphs = 0;
  for (auto _ : state) {
    ui().resetGlyphs();
    ui().begin(1280, 800);
    ui().text(3, 20, 10, "欢迎来到岛上的村庄", render::rgba(0xFFFFFF), 0);
    for (int line = 0; line < 30; ++line) ui().text(0, 20, 60 + line * 24.0f, lines[line], render::rgba(0xFFFFFF), 0);
    glyphs = ui().glyphs.size();
    ui().verts.clear();
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_fillAtlasCjkPanel)->Unit(benchmark::kMillisecond);

void BM_rebakeAfterScaleChange(benchmark::State& state) {
  bool big = false;
  for (auto _ : state) {
    big = !big;
    ui().setScale(big ? 1.5f : 1.0f);
    ui().begin(1280, 800);
    ui().text(0, 10, 10, "Harbour · Market · Warehouse", render::rgba(0xFFFFFF), 0);
    ui().verts.clear();
  }
}
BENCHMARK(BM_rebakeAfterScaleChange)->Unit(benchmark::kMillisecond);

}  // namespace
