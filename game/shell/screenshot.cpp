// The frame just drawn as an uncompressed BMP file (test pictures).
#include <SDL.h>

#include <cstring>
#include <vector>

#include "game/shell/app.h"
#include "render/scene/gl.h"

namespace game {

bool App::saveScreenshot(const std::string& path) {
  int w = std::max(screenW, 0), h = std::max(screenH, 0);
  std::vector<unsigned char> pixels(std::size_t(w) * std::size_t(h) * 4, 0);
  ztogl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (w > 0 && h > 0) ztogl::glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  // GL rows run from the bottom up; the file's first row is the window's top.
  auto* out = static_cast<unsigned char*>(surface->pixels);
  for (int i = 0; i < h; ++i)
    std::memcpy(out + std::size_t(i) * std::size_t(surface->pitch),
                pixels.data() + std::size_t(h - 1 - i) * std::size_t(w) * 4, std::size_t(w) * 4);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  int result = file ? SDL_SaveBMP_RW(surface, file, 1) : -1;
  SDL_FreeSurface(surface);
  return result == 0;
}

}  // namespace game
