// Contents: font table · UTF-8 · faces · chains · loading
#include <cstdio>

#include "platform/files.h"
#include "render/text/engine_impl.h"

namespace render {

// Font table ---------------------------------------------------------------------
const FontFile kFontFiles[kFontFileCount] = {
    {"VarnolleOstrelArabic-Regular.ttf", false, ""},     {"VarnolleOstrelArabic-Bold.ttf", true, ""},
    {"VarnolleOstrelHebrew-Regular.ttf", false, ""},     {"VarnolleOstrelHebrew-Bold.ttf", true, ""},
    {"VarnolleOstrelArmenian-Regular.ttf", false, ""},   {"VarnolleOstrelArmenian-Bold.ttf", true, ""},
    {"VarnolleOstrelGeorgian-Regular.ttf", false, ""},   {"VarnolleOstrelGeorgian-Bold.ttf", true, ""},
    {"VarnolleOstrelEthiopic-Regular.ttf", false, ""},   {"VarnolleOstrelEthiopic-Bold.ttf", true, ""},
    {"VarnolleOstrelDevanagari-Regular.ttf", false, ""}, {"VarnolleOstrelDevanagari-Bold.ttf", true, ""},
    {"VarnolleOstrelBengali-Regular.ttf", false, ""},    {"VarnolleOstrelBengali-Bold.ttf", true, ""},
    {"VarnolleOstrelGurmukhi-Regular.ttf", false, ""},   {"VarnolleOstrelGurmukhi-Bold.ttf", true, ""},
    {"VarnolleOstrelGujarati-Regular.ttf", false, ""},   {"VarnolleOstrelGujarati-Bold.ttf", true, ""},
    {"VarnolleOstrelTamil-Regular.ttf", false, ""},      {"VarnolleOstrelTamil-Bold.ttf", true, ""},
    {"VarnolleOstrelTelugu-Regular.ttf", false, ""},     {"VarnolleOstrelTelugu-Bold.ttf", true, ""},
    {"VarnolleOstrelKannada-Regular.ttf", false, ""},    {"VarnolleOstrelKannada-Bold.ttf", true, ""},
    {"VarnolleOstrelMalayalam-Regular.ttf", false, ""},  {"VarnolleOstrelMalayalam-Bold.ttf", true, ""},
    {"VarnolleOstrelSinhala-Regular.ttf", false, ""},    {"VarnolleOstrelSinhala-Bold.ttf", true, ""},
    {"VarnolleOstrelThai-Regular.ttf", false, ""},       {"VarnolleOstrelThai-Bold.ttf", true, ""},
    {"VarnolleOstrelLao-Regular.ttf", false, ""},        {"VarnolleOstrelLao-Bold.ttf", true, ""},
    {"VarnolleOstrelMyanmar-Regular.ttf", false, ""},    {"VarnolleOstrelMyanmar-Bold.ttf", true, ""},
    {"VarnolleOstrelKhmer-Regular.ttf", false, ""},      {"VarnolleOstrelKhmer-Bold.ttf", true, ""},
    {"VarnolleOstrelJP-Regular.otf", false, "ja"},       {"VarnolleOstrelJP-Bold.otf", true, "ja"},
    {"VarnolleOstrelKR-Regular.otf", false, "ko"},       {"VarnolleOstrelKR-Bold.otf", true, "ko"},
    {"VarnolleOstrelSC-Regular.otf", false, "zh"},       {"VarnolleOstrelSC-Bold.otf", true, "zh"},
    {"VarnolleOstrelTC-Regular.otf", false, "zh_TW"},    {"VarnolleOstrelTC-Bold.otf", true, "zh_TW"},
};

// Tried after the current language in buildChains, which decides whose forms a Han character
// shared by several fonts gets.
const char* const kCjkOrder[4] = {"zh", "zh_TW", "ja", "ko"};

// UTF-8 ---------------------------------------------------------------------------
std::uint32_t utf8Next(std::string_view text, std::size_t& pos) {
  // The caller must pass pos below text.size(). At least one byte is consumed whatever it holds,
  // so a loop over the text always advances.
  std::uint32_t b = static_cast<unsigned char>(text[pos++]);
  if (b < 0xC0) return b;  // ASCII, or a stray continuation byte as itself
  int follow;
  std::uint32_t value;
  // The lead byte gives the length and the top bits, and each following byte adds six more: E2 82
  // AC starts as 0x2, becomes 0x82, then 0x20AC.
  if (b < 0xE0) follow = 1, value = b & 0x1F;
  else if (b < 0xF0) follow = 2, value = b & 0x0F;
  else follow = 3, value = b & 0x07;
  // Text that ends inside a sequence stops the loop early: the value holds the bits read so far
  // and pos stays within the text.
  for (int i = 0; i < follow && pos < text.size(); ++i)
    value = (value << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  return value;
}

// Faces ---------------------------------------------------------------------------
TextEngine::TextEngine() : impl(new Impl) {}
TextEngine::~TextEngine() { delete impl; }

// Goes from user to used: the font refers to the face, the face to the blob, and the blob points
// straight into the file's bytes, so the mapping goes last.
TextEngine::Impl::~Impl() {
  for (Face& face : faces) {
    hb_font_destroy(face.hbFont);
    hb_face_destroy(face.hbFace);
    hb_blob_destroy(face.blob);
    platform::fs::unmap(&face.mapped);
  }
  if (hbBuf) hb_buffer_destroy(hbBuf);
}

// Fails in two ways that load tells apart: a file that can't be mapped leaves damage untouched,
// while one that is refused fills it with the reason.
bool TextEngine::Impl::addFace(const std::string& path, bool bold, const std::string& language,
                               std::string* damage) {
  platform::fs::MappedFile mapped;
  if (!platform::fs::mapAsset(path, &mapped)) return false;
  std::string error;
  if (!addFaceFrom(mapped, std::string(), path, bold, language, &error)) {
    // addFaceFrom takes the mapping over only when it succeeds, so after a refusal it is still
    // ours to release.
    platform::fs::unmap(&mapped);
    std::fprintf(stderr, "font damaged: %s: %s\n", path.c_str(), error.c_str());
    if (damage) *damage = error;
    return false;
  }
  return true;
}

bool TextEngine::Impl::addFaceBytes(std::string bytes, const std::string& path, bool bold,
                                    const std::string& language, std::string* error) {
  // The empty mapping makes addFaceFrom read the string instead; path is only kept as the face's
  // label.
  return addFaceFrom(platform::fs::MappedFile{}, std::move(bytes), path, bold, language, error);
}

// Every refusal comes before the face is appended, so a font that fails leaves the list of faces
// and their indexes as they were.
bool TextEngine::Impl::addFaceFrom(platform::fs::MappedFile mapped, std::string bytes, const std::string& path,
                                   bool bold, const std::string& language, std::string* error) {
  // The directory and outline structures are checked before stb_truetype
  // reads a byte: it trusts every offset it finds.
  const std::string_view whole = mapped.data ? std::string_view(mapped.data, mapped.size) : std::string_view(bytes);
  FontLayout layout;
  if (!checkFont(whole, &layout, error)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(whole.data());
  // A throwaway info tries the font out first; the face's own is initialised further down, once
  // the bytes are in their final place.
  stbtt_fontinfo probe{};
  if (!stbtt_InitFont(&probe, data, stbtt_GetFontOffsetForIndex(data, 0))) {
    if (error) *error = "stb_truetype refused the font";
    return false;
  }
  // Callers reserve room for all faces beforehand, so appending doesn't move earlier ones, whose
  // info and blob hold pointers into their bytes.
  faces.emplace_back();
  Face& face = faces.back();
  face.mapped = mapped;
  face.bytes = std::move(bytes);
  face.bold = bold;
  face.lang = language;
  face.path = path;
  face.layout = layout;
  // Each glyph's outline is checked when it is first drawn, into room made
  // now, so a frame drawing glyphs already checked allocates nothing.
  prepareGlyphMemo(layout, &face.checked);
  // The pointers are taken again from the face, because moving a string may move its characters,
  // and both stb_truetype and HarfBuzz keep the address rather than a copy.
  const std::string_view file = face.file();
  data = reinterpret_cast<const unsigned char*>(file.data());
  stbtt_InitFont(&face.info, data, stbtt_GetFontOffsetForIndex(data, 0));
  // Without a destroy callback HarfBuzz only borrows the memory; the face has to keep it until the
  // blob is destroyed.
  face.blob = hb_blob_create(file.data(), static_cast<unsigned>(file.size()), HB_MEMORY_MODE_READONLY, nullptr,
                             nullptr);
  face.hbFace = hb_face_create(face.blob, 0);
  face.upem = static_cast<int>(hb_face_get_upem(face.hbFace));
  if (face.upem <= 0) face.upem = 1000;
  face.hbFont = hb_font_create(face.hbFace);
  // With the scale equal to the units per em, HarfBuzz reports positions in font units: at 1000
  // per em, an advance of 500 is half an em.
  hb_font_set_scale(face.hbFont, face.upem, face.upem);
  // The check read the whole file; what a text needs of it (the tables,
  // the outlines of its glyphs) is read back as it is used, so a face that
  // draws nothing, a script's or a language's of another screen, holds
  // nothing.
  platform::fs::releasePages(face.mapped);
  return true;
}

// Glyph 0 is the font's "missing" glyph, so a code point mapped to it counts as not covered.
bool TextEngine::Impl::hasGlyph(int face, std::uint32_t codepoint) const {
  if (face < 0 || face >= static_cast<int>(faces.size())) return false;
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(faces[face].hbFont, codepoint, &glyph) && glyph != 0;
}

// The first face in the weight's chain that has the code point wins. The answer holds until
// buildChains empties the cache.
int TextEngine::Impl::faceFor(bool bold, std::uint32_t codepoint) {
  auto& cache = faceCache[bold ? 1 : 0];
  auto found = cache.find(codepoint);
  if (found != cache.end()) return found->second;
  int answer = -1;
  for (int face : chains[bold ? 1 : 0]) {
    if (hasGlyph(face, codepoint)) {
      answer = face;
      break;
    }
  }
  // A miss is stored as -1 too, so a character no face has costs one walk of the chain, not one
  // per use.
  cache.emplace(codepoint, answer);
  return answer;
}

// The regular chain ends with the bold faces from index 2 on, so a character found only in one of
// those still counts.
bool TextEngine::covers(std::uint32_t codepoint) const {
  for (int face : impl->chains[0])
    if (impl->hasGlyph(face, codepoint)) return true;
  return false;
}

int TextEngine::faceCount() const { return static_cast<int>(impl->faces.size()); }

// Sums whole file sizes, including mapped pages that were released after the check.
std::size_t TextEngine::fontBytes() const {
  std::size_t total = 0;
  for (const Impl::Face& face : impl->faces) total += face.file().size();
  return total;
}

// Chains --------------------------------------------------------------------------
void TextEngine::Impl::buildChains() {
  const int count = static_cast<int>(faces.size());
  for (int weight = 0; weight < 2; ++weight) {
    std::vector<int>& chain = chains[weight];
    chain.clear();
    // Cached answers came from the old chain and may name a face that is no longer the first
    // choice.
    faceCache[weight].clear();
    if (count == 0) continue;
    const bool bold = weight == 1;
    // Faces 0 and 1 head the chains by position, whatever their bold flag, so the loops below
    // start at 2. With a single face both weights share it.
    chain.push_back(bold && count >= 2 ? 1 : 0);
    auto inChain = [&](int face) {
      for (int present : chain)
        if (present == face) return true;
      return false;
    };
    // Fonts without a language come before the Chinese, Japanese and Korean ones, in the order
    // they were added.
    for (int face = 2; face < count; ++face)
      if (faces[face].bold == bold && faces[face].lang.empty()) chain.push_back(face);
    // The current language appears twice here and inChain drops the repeat: "ko" gives ko, zh,
    // zh_TW, ja, while "en" matches no row of the table and leaves zh first.
    const std::string order[5] = {lang, kCjkOrder[0], kCjkOrder[1], kCjkOrder[2], kCjkOrder[3]};
    for (const std::string& language : order)
      for (int face = 2; face < count; ++face)
        if (faces[face].bold == bold && !faces[face].lang.empty() && faces[face].lang == language &&
            !inChain(face))
          chain.push_back(face);
    // Faces of the other weight close the chain, so a character is drawn too light or too bold
    // rather than not at all.
    for (int face = 2; face < count; ++face)
      if (faces[face].bold != bold && !inChain(face)) chain.push_back(face);
  }
}

void TextEngine::setLanguage(const std::string& code) {
  // The same code still builds the chains if they are empty. Before any face is loaded they stay
  // empty, but the code is kept for load to use.
  if (code == impl->lang && !impl->chains[0].empty()) return;
  impl->lang = code;
  impl->buildChains();
  // Text shaped earlier may have used faces the old order chose.
  impl->shapeCache.clear();
}

// Loading -------------------------------------------------------------------------
bool TextEngine::load(const std::string& dir, std::string* msg) {
  // Does nothing once any face exists, even one added through addFontData.
  if (!impl->faces.empty()) return true;
  impl->faces.reserve(2 + kFontFileCount);
  const std::string regular = dir + "/NotoSans-Regular.ttf";
  std::string damage;
  if (!impl->addFace(regular, false, "", &damage)) {
    if (msg) *msg = damage.empty() ? "font not found: " + regular : "font damaged: " + regular + ": " + damage;
    return false;
  }
  // The regular file stands in for an absent bold one to keep index 1 taken; otherwise the first
  // script font would land there and head the bold chain.
  if (!impl->addFace(dir + "/NotoSans-Bold.ttf", true, "")) impl->addFace(regular, true, "");
  int missing = 0;
  for (const FontFile& row : kFontFiles) {
    // A script font that can't be added costs only its script, so loading goes on; a damaged one
    // is counted as missing as well.
    if (!impl->addFace(dir + "/" + row.file, row.bold, row.language)) {
      std::fprintf(stderr, "font missing: %s\n", row.file);
      ++missing;
    }
  }
  impl->buildChains();
  // The result is still true here, so a message alone doesn't mean failure.
  if (missing > 0 && msg) *msg = std::to_string(missing) + " script fonts missing";
  return true;
}

bool TextEngine::addFontData(std::string bytes, bool bold, const std::string& language,
                             std::string* error) {
  if (impl->faces.capacity() < 2 + kFontFileCount) impl->faces.reserve(2 + kFontFileCount);
  // Refuses instead of growing, since growth would move the faces already in use.
  if (impl->faces.size() >= impl->faces.capacity()) {
    if (error) *error = "no room for another face";
    return false;
  }
  if (!impl->addFaceBytes(std::move(bytes), "(memory)", bold, language, error)) return false;
  // The new face may cover characters cached as -1 or come earlier in a chain, so chains, face
  // cache and shaped text are all renewed.
  impl->buildChains();
  impl->shapeCache.clear();
  return true;
}

}  // namespace render
