// What the process holds: handing free heap back to the system, and when.
#pragma once

namespace game {

// Types -----------------------------------------------------------------------
// A passing peak (a terrain rebuild, frames the driver queued up) leaves its
// memory free in the middle of the heap, where glibc keeps it. The loop looks
// at what the process holds every kHeldLookSeconds and gives free memory back
// once it holds kRegrowKiB more than the least it held at a look since it
// last did.
struct HeldMemory {
  long lowestKiB = 0;  // 0 until the first look after giving back sets it
};
inline constexpr long kRegrowKiB = 8 * 1024;
inline constexpr double kHeldLookSeconds = 1.0;

// Queries ---------------------------------------------------------------------
// Resident memory in KiB, read without allocating; 0 where the system does
// not tell.
long residentKiB();
// One look: true when free memory should be given back now (the level is
// then forgotten, as the frames touch again what they use). A look that
// could not read (0) changes nothing.
bool regrew(HeldMemory& held, long residentNowKiB);

// Commands --------------------------------------------------------------------
void giveBackFreeMemory();  // glibc's free pages go back to the system

}  // namespace game
