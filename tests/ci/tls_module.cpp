// A module with a thread-local block of its own. Loaded at run time, its block
// is allocated by the dynamic linker on the first use in each thread.

extern "C" char* tlsModuleTouch() {
  static thread_local char block[40] = {1};
  block[0] = static_cast<char>(block[0] + 1);
  return block;
}
