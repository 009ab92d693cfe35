// Feeds arbitrary bytes to the sealed-file opener: it must never read out of
// bounds, and whatever it does open must seal and open again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/sealed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string opened = "leftover";
  const int result = platform::saveDecrypt(input, &opened);
  if (result < 0 || result > 2) std::abort();
  if (result != 0 && !opened.empty()) std::abort();
  if (result == 1 && size != 0) std::abort();
  if (result == 0) {
    std::string again;
    if (platform::saveDecrypt(platform::saveEncrypt(opened), &again) != 0 || again != opened) std::abort();
  }
  // A real sealing of the input itself must always open to it.
  std::string back;
  if (platform::saveDecrypt(platform::saveEncrypt(input), &back) != 0 || back != input) std::abort();
  (void)platform::looksSealed(input);
  return 0;
}
