// Plain file-system operations on paths. Nothing here throws or logs: every
// failure comes back as the result (false, -1 or an empty list) and the caller
// decides what it means. Paths are byte strings handed to the system unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::fs {

// Queries ---------------------------------------------------------------------
bool isDir(const std::string& path);                         // symbolic links followed
bool isFile(const std::string& path);                        // regular file, links followed
bool isPlainFile(const std::string& path);                   // regular file and no symbolic link
bool exists(const std::string& path);                        // anything under the name, a dangling link too
std::int64_t fileSize(const std::string& path);              // bytes; -1 for a missing file, a directory, any error
std::vector<std::string> listDir(const std::string& path);   // names only, byte order, no "." ".."
// Whole content in 64 KiB chunks; false (output untouched) when it cannot be
// opened, false with the part read so far on a read error.
bool readFile(const std::string& path, std::string* out);
// The same for the program's own assets: a symbolic link to a regular file is
// followed (an installed package links the system's fonts). Never for the
// player's files in the data directory.
bool readAsset(const std::string& path, std::string* out);
// An asset mapped read-only instead of read: only the pages something looks
// at become resident, and the system may drop them again. Assets are
// replaced whole by an update, never rewritten in place, so a mapping stays
// what it was when made.
struct MappedFile {
  const char* data = nullptr;
  std::size_t size = 0;
};
bool mapAsset(const std::string& path, MappedFile* out);    // false (out untouched) when missing or empty
void unmap(MappedFile* file);                                // then empty; nothing for an empty one
void releasePages(const MappedFile& file);                  // its pages leave the process until read again

// Every file the game reads or writes (its assets aside, read with readAsset)
// is opened through these: a symbolic link is never followed, a FIFO or device is never waited on, and anything but a
// regular file is refused (-1 or nullptr, errno ELOOP for a link, EINVAL for
// the rest, ENXIO for a FIFO nobody reads). flags as for open(2); O_NOFOLLOW
// and O_CLOEXEC are added, and O_TRUNC takes effect only once the file passed.
int openRegular(const std::string& path, int flags, int mode = 0644);
// The same as a stdio stream; mode "rb" (read), "wb" (create or truncate) or
// "ab" (create or append).
std::FILE* openRegularStream(const std::string& path, const char* mode);

// Commands --------------------------------------------------------------------
bool ensureDir(const std::string& path);                     // with every missing parent
bool remove(const std::string& path);                        // a file or an empty directory
// Creates or truncates (never through a link, never a FIFO); true only when
// every byte was written and the close succeeded.
bool writeFile(const std::string& path, const std::string& data);
// Renames from over to in one step, then syncs the target's directory so the
// rename survives a power loss; false when either step failed (after a failed
// directory sync the new file is in place but may not survive a power loss).
bool replaceAtomic(const std::string& from, const std::string& to);
// Flushes the file to stable storage (a full device flush where the system has one).
bool syncFile(const std::string& path);
// Flushes a directory's entries (new names, renames) to stable storage.
bool syncDir(const std::string& path);

}  // namespace platform::fs
