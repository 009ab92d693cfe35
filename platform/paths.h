// Where the executable, the read-only assets, the per-user data and the cache
// live. The three directories are decided once, at first use, and never change
// afterwards, whatever the environment does later.
//   Linux: data  $XDG_DATA_HOME (else $HOME/.local/share) + "/ztVarnolleOstrel"
//          cache $XDG_CACHE_HOME (else $HOME/.cache)      + "/ztVarnolleOstrel"
//   macOS: $HOME/Library/Application Support/... and $HOME/Library/Caches/...
#pragma once

#include <string>
#include <vector>

namespace paths {

inline constexpr const char* kAppName = "ztVarnolleOstrel";        // names directories and files
inline constexpr const char* kAssetProbe = "assets/fonts/NotoSans-Regular.ttf";

// Queries ---------------------------------------------------------------------
std::string exeDir();                            // directory of the running program; "." when unknown
const std::string& assetDir();                   // first candidate holding the font probe, else exeDir
std::string asset(const std::string& relative);  // assetDir + "/" + relative, not normalised
const std::string& dataDir();                    // made on first use
const std::string& cacheDir();                   // made on first use

// The same decisions made afresh from the current environment, nothing created
// and nothing remembered (the cached directories above are made from these).
std::vector<std::string> assetCandidates();      // in search order
std::string findAssetDir();
std::string findDataDir();
std::string findCacheDir();

// Commands --------------------------------------------------------------------
bool ensureDir(const std::string& path);         // as platform::fs::ensureDir

}  // namespace paths
