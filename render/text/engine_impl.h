// The text engine's private state, shared by its source files only.
#pragma once

#include <hb.h>
#include <stb/stb_truetype.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files.h"
#include "render/text/fontcheck.h"
#include "render/text/textengine.h"

namespace render {

struct TextEngine::Impl {
  struct Face {
    // The whole font file, which stb_truetype and HarfBuzz read in place:
    // mapped from the assets (only the tables and outlines in use become
    // resident; the CJK faces alone are tens of MiB), or given in memory.
    platform::fs::MappedFile mapped;
    std::string bytes;            // a face given in memory; empty when mapped
    std::string_view file() const {
      return mapped.data ? std::string_view(mapped.data, mapped.size) : std::string_view(bytes);
    }
    stbtt_fontinfo info{};
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    int upem = 1000;
    bool bold = false;
    std::string lang;
    std::string path;
    FontLayout layout;            // where the check found the outlines
    GlyphMemo checked;            // each glyph's verdict, sized at load
  };

  std::vector<Face> faces;
  std::vector<int> chains[2];
  std::unordered_map<std::uint32_t, int> faceCache[2];
  std::unordered_map<std::string, Shaped> shapeCache;
  std::string shapeKey;  // the key of the last look-up; keeps its room, so a cache hit allocates nothing
  std::string lang = "en";
  hb_buffer_t* hbBuf = nullptr;
  float inkAscent = 0, inkDescent = 0;

  ~Impl();
  // False for a missing or unreadable file; a damaged one also fills damage.
  bool addFace(const std::string& path, bool bold, const std::string& language,
               std::string* damage = nullptr);
  bool addFaceBytes(std::string bytes, const std::string& path, bool bold,
                    const std::string& language, std::string* error);
  // Checks the file (mapped, else the bytes) and appends its face; false
  // leaves the faces as they were and the mapping to the caller.
  bool addFaceFrom(platform::fs::MappedFile mapped, std::string bytes, const std::string& path, bool bold,
                   const std::string& language, std::string* error);
  void buildChains();
  int faceFor(bool bold, std::uint32_t codepoint);
  bool hasGlyph(int face, std::uint32_t codepoint) const;
  float baseScale(float px) const;  // stb_truetype's scale of the base face for a pixel height
  float baseEm(float px) const;     // the common em in pixels
  bool glyphSound(Face& face, int glyph);  // outline safe to hand to stb_truetype (checked once)
  void shapeInto(Shaped& out, bool bold, float px, std::string_view text);
};

}  // namespace render
