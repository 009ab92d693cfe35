#include "render/models/conventions.h"

namespace render {

float modelHash(uint32_t seed, uint32_t k) {
  uint32_t x = seed * 0x9E3779B1u + k * 40503u;
  x = (x ^ (x >> 15)) * 0x85EBCA77u;
  return static_cast<float>((x ^ (x >> 13)) & 0xFFFFu) / 65535.0f;
}

std::vector<V3>& chimneyRecord() {
  static std::vector<V3> list;  // made on first use, released at exit
  return list;
}

}  // namespace render
