// Where the tests find the fonts the build derived, and one engine loaded from
// them for every test of a program that only reads it.
#pragma once

#include <string>

#include "platform/paths.h"
#include "render/text/textengine.h"

namespace fonttest {

inline std::string fontDir() { return paths::findAssetDir() + "/assets/fonts"; }

// Loaded once with every face, in the language "en".
inline render::TextEngine& engine() {
  static render::TextEngine* shared = [] {
    auto* e = new render::TextEngine;
    std::string msg;
    e->load(fontDir(), &msg);
    return e;
  }();
  return *shared;
}

}  // namespace fonttest
