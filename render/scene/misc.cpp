// The named mesh library: a short text key turns into a cached mesh, either
// forwarded to a model builder with numbers read from the key or built by
// one of the prop families. Rows are tested in a fixed order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/models/animals.h"
#include "render/models/boats.h"
#include "render/models/buildings.h"
#include "render/models/construction.h"
#include "render/models/crops.h"
#include "render/models/gear.h"
#include "render/models/items.h"
#include "render/models/nature.h"
#include "render/models/villagers.h"
#include "render/models/wild.h"
#include "render/scene/props.h"
#include "render/scene/scene.h"

namespace render {

namespace {

// Looks a key up in namedMeshes and, on a miss, runs build to fill a MeshBuilder, uploads the
// result and stores it under the full key. build is a chain of exact and prefix tests in which the
// first match returns, so a new row must stand before a broader one that would also accept its
// key. The small parsers below turn the text after a prefix into numbers. A key that matches no
// row leaves the builder untouched, yet its mesh is still stored, so the chain is not walked again
// while that entry stays.
bool starts(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }
bool oneOf(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (key == n) return true;
  return false;
}
// atoi stops at the first character that is not a digit, so "orch:12:3" with prefix length 5 gives
// 12. A key shorter than the prefix gives 0, as does one that ends right after it.
int after(const std::string& key, size_t prefixLength) {
  return prefixLength <= key.size() ? std::atoi(key.c_str() + prefixLength) : 0;
}
// "wild:2:4" gives 4. With a single colon, as in "wild:2", this reads the same 2 that after(key,
// 5) reads, so kind and part come out equal.
int afterLastColon(const std::string& key) {
  size_t at = key.rfind(':');
  return at == std::string::npos ? 0 : std::atoi(key.c_str() + at + 1);
}

void lineup(MeshBuilder& b) {
  buildVillager(b, core::Job::farmer, 3, -1);
  for (int k = 0; k < 4; ++k) {
    core::WildKind kind = static_cast<core::WildKind>(k);
    WildRig r = wildRig(kind);
    // The villager stands at the origin and the four kinds follow along x at 0.55, 1.1, 1.65 and
    // 2.2, turned a quarter circle about y.
    b.push(translate(0.55f * static_cast<float>(k + 1), 0, 0) * rotateY(1.5708f) * scale(r.scale));
    buildWild(b, kind, 0);
    for (int p = 1; p <= 4; ++p) {
      // Odd parts go to negative x and even parts to positive x; parts 1 and 2 sit at positive z,
      // 3 and 4 at negative z. These pushes nest inside the animal's own, so each needs its pop
      // before the next part.
      float x = (p == 1 || p == 3) ? -r.legSpread : r.legSpread;
      float z = (p <= 2 ? 0.3f : -0.3f) * r.length;
      b.push(translate(x, r.legLength, z));
      buildWild(b, kind, p);
      b.pop();
    }
    b.pop();
  }
}

void build(MeshBuilder& b, const std::string& key) {
  if (key == "blades") return buildBlades(b);
  if (key == "ship") return buildShip(b);
  if (starts(key, "animal:")) {
    // The kind is one digit at a fixed place: "animal:2:5" gives kind 2, and the number is read
    // from index 9 as 5. A second digit would shift that index. With nothing after the colon the
    // kind becomes -48.
    int animal = key.size() > 7 ? key[7] - '0' : -'0';
    return buildAnimal(b, static_cast<Animal>(animal), after(key, 9));
  }
  if (oneOf(key, {"chicken", "cow", "sheep", "bee"})) {
    int animal = key == "chicken" ? 0 : key == "cow" ? 1 : key == "sheep" ? 2 : 3;
    return buildAnimal(b, static_cast<Animal>(animal), -1);
  }
  if (oneOf(key, {"steam", "dollar", "selring"})) return buildFireProp(b, key);
  if (starts(key, "pennant")) return buildWorkProp(b, key);
  if (starts(key, "orch:")) return buildOrchardTree(b, static_cast<core::Item>(after(key, 5)), afterLastColon(key));
  if (key == "lineup") return lineup(b);
  if (starts(key, "wild:")) return buildWild(b, static_cast<core::WildKind>(after(key, 5)), afterLastColon(key));
  // The mask keeps the number within 0 to 255 before the cast: 300 becomes 44 and -1 becomes 255.
  if (starts(key, "item:")) return buildItem(b, static_cast<core::Item>(after(key, 5) & 0xFF));
  if (key == "bow") return buildBow(b);
  if (key == "hammer") return buildHammer(b);
  if (key == "hardhat") return buildHardHat(b);
  if (key == "carryplank") return buildCarryPlank(b);
  if (oneOf(key, {"bucket", "bowl"}) || starts(key, "station:") || oneOf(key, {"rifle", "bullet", "ingot"}) ||
      oneOf(key, {"crane:tower", "crane:jib", "crane:cable", "crane:load", "saw:table", "saw:blade", "saw:plank",
                  "mixer:base", "mixer:drum", "site:stack"}))
    return buildWorkProp(b, key);
  if (starts(key, "firerubble:")) return buildFireProp(b, key);
  if (oneOf(key, {"icon:speaker", "icon:speakeroff", "icon:wrench"})) return buildIconModel(b, key);
  if (oneOf(key, {"hoseseg", "nozzle", "drop", "flame"}) || starts(key, "tongue") ||
      oneOf(key, {"ember", "firetruck", "beacon"}) || starts(key, "fireguard:"))
    return buildFireProp(b, key);
  if (oneOf(key, {"wateringcan", "broom", "fisher", "grain"})) return buildWorkProp(b, key);
  if (starts(key, "gearicon:")) {
    // "gearicon:3m" gives kind 3 and true for the last argument; without the "m" directly after
    // the digit it is false.
    int kind = key.size() > 9 ? key[9] - '0' : -'0';
    return buildGearIcon(b, kind, key.size() > 10 && key[10] == 'm');
  }
  if (starts(key, "vessel")) return buildVessel(b, after(key, 6));
  if (starts(key, "icon:vessel")) return buildVessel(b, after(key, 11));
  if (starts(key, "pit:") || starts(key, "found:") || starts(key, "scaf:")) {
    // "pit:3x2" gives w = 3, because atoi stops at the "x", and h = 2 from the text behind it.
    // Without an "x" the height is 0. The first letter then tells the three prefixes apart.
    size_t colon = key.find(':');
    int w = std::atoi(key.c_str() + colon + 1);
    size_t x = key.find('x', colon);
    int h = x == std::string::npos ? 0 : std::atoi(key.c_str() + x + 1);
    if (key[0] == 'p') return buildPit(b, w, h);
    if (key[0] == 'f') return buildFoundation(b, w, h);
    return buildScaffold(b, w, h);
  }
  if (key == "tool:axe") return buildTool(b, core::Tool::axe);
  if (key == "tool:pick") return buildTool(b, core::Tool::pick);
  if (key == "tool:basket") return buildTool(b, core::Tool::basket);
  // strtoul covers the full unsigned 32-bit range, which atoi's int would not; text without digits
  // gives 0.
  if (starts(key, "logs:")) return buildLogs(b, static_cast<uint32_t>(std::strtoul(key.c_str() + 5, nullptr, 10)));
  if (starts(key, "rubble:")) return buildRubble(b, static_cast<uint32_t>(std::strtoul(key.c_str() + 7, nullptr, 10)));
  if (key == "sign") return buildWorkProp(b, key);
  if (oneOf(key, {"icon:coin", "icon:star", "icon:joy", "icon:log", "icon:eco", "icon:crate", "icon:gear", "icon:bag",
                  "icon:hammer"}))
    return buildIconModel(b, key);
  if (key == "icon:people") return buildVillager(b, core::Job::farmer, 3, -1);
  if (starts(key, "icon:col")) return buildAlbumModel(b, key);
  // The two names excluded here reach the same builder through the exact list two rows down.
  if (starts(key, "icon:chest") && key != "icon:chestopen" && key != "icon:chestshut") return buildIconModel(b, key);
  if (starts(key, "lvc:")) return buildAlbumModel(b, key);
  if (oneOf(key, {"icon:chestshut", "icon:chestopen", "icon:wheel"})) return buildIconModel(b, key);
  if (oneOf(key, {"gull", "gullwing"})) return buildFireProp(b, key);
  if (oneOf(key, {"icon:fest", "icon:gift"})) return buildIconModel(b, key);
  if (key == "drift") return buildFireProp(b, key);
  if (key == "icon:check") return buildIconModel(b, key);
  if (starts(key, "marker")) {
    // sscanf writes just the fields it can convert, so these defaults fill the gaps:
    // "marker2x3:ff8000" sets all three, while "marker2" keeps height 1 and white.
    int w = 1, h = 1;
    unsigned colour = 0xFFFFFF;
    std::sscanf(key.c_str(), "marker%dx%d:%x", &w, &h, &colour);
    return buildMarker(b, w, h, colour);
  }
}

}  // namespace

Mesh& Scene::misc(std::string_view wanted) {
  // Nature meshes share this cache; a "nat:" key asked here gets an empty
  // mesh that is never stored, so it can neither hide nor hand out the
  // nature mesh of that key.
  if (wanted.starts_with("nat:")) {
    // The one static mesh is shared by these calls and reset on each, so nothing put into it
    // through an earlier reference carries over.
    static Mesh none;
    none = Mesh{};
    return none;
  }
  auto found = namedMeshes.find(wanted);
  if (found != namedMeshes.end()) return noteUse(found->second, false);
  std::string key(wanted);
  MeshBuilder builder;
  // "~1:wild:0:0" is "wild:0:0" with no ball finer than one subdivision: the
  // model drawn small.
  if (key.size() > 3 && key[0] == '~' && key[2] == ':') {
    // Three characters are skipped, the tilde, the digit and the colon. The digit is taken as it
    // stands, so '1' sets finest to 1.
    builder.finest = key[1] - '0';
    build(builder, key.substr(3));
  } else {
    build(builder, key);
  }
  // The key still carries its "~1:" prefix here, so the small and the full model get separate
  // entries.
  Mesh& mesh = namedMeshes[key];
  mesh.upload(builder);
  return noteUse(mesh, true);
}

}  // namespace render
