// The layout checker: a development aid that judges where text is drawn while
// the game runs. The UI batcher feeds it, in device pixels, the frames it
// draws, every glyph pixel of every text and the opaque boxes; it reports a
// text sticking out of its frame, two texts whose glyphs touch, and a text
// hidden under an opaque box. Each finding is one line starting "FITCHECK",
// given once per screen name and fault. Off until enabled with a positive
// size; while off every call returns at once. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ztlayout {

// Types -----------------------------------------------------------------------
struct Config {
  std::int32_t width = 0;      // owner map and screen, in device pixels
  std::int32_t height = 0;
  std::int32_t scale = 1;      // divisor from pixels to printed units; below 2 counts as 1
  std::int32_t slackX = 2;     // probe point of an item, from its left edge
  std::int32_t slackY = 3;     // and from its top edge
  std::int32_t tolerance = 2;  // same text within this many pixels is a shadow copy
  std::function<void(const std::string&)> sink;  // every new finding; none: standard error
};

namespace detail {
// 1 while a text collects ink; the batcher may test it before feeding pixels.
extern unsigned char gCollect;
}  // namespace detail

// Queries ---------------------------------------------------------------------
bool enabled();
int findings();  // findings reported since the start of the run

// Commands --------------------------------------------------------------------
// On when width and height are both at least 1; ends any collecting.
void enable(const Config& config);
// The start-up switch: when ZTOSTREL_LAYOUTCHECK is set and not empty, enables
// the checker for a drawable of this size with findings on standard error.
bool enableFromEnvironment(std::int32_t width, std::int32_t height);
void setScreen(std::string_view name);  // first part of every finding and key
void beginFrame();                      // empties frames, texts and the owner map
void frame(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// A frame seen only through a clip; ignored when the two do not meet.
void frameClipped(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                  std::int32_t clipX, std::int32_t clipY, std::int32_t clipW, std::int32_t clipH);
// A full-screen layer: text under it no longer counts; reports nothing.
void cover(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// Starts a layer of its own: texts after it are not judged against the texts
// before it, which boxes still hide. Marks over the moving world overlap as
// the camera turns; each is judged on its own.
void layer();
// An opaque box: reports texts with two or more ink pixels under it.
void solid(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::string_view label);
// Checks an item against the innermost frame that holds its probe point.
void item(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const char* kind,
          std::string_view label);
void textBegin(std::string_view text);  // ignored past 65,000 texts in a frame
void ink(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);  // glyph pixels
void textEnd();                         // finishes the text, reports its overlaps

}  // namespace ztlayout
