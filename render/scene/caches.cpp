// The parameterised mesh caches: building kinds (with the chimney tops their
// builder reported), nature objects, crops and villager parts. Every entry is
// built on its first request and lives until the context is lost, or, if
// only the icon atlas asked for it, until the atlas is drawn.
#include <algorithm>
#include <string>

#include "render/models/buildings.h"
#include "render/models/conventions.h"
#include "render/models/crops.h"
#include "render/models/nature.h"
#include "render/models/villagers.h"
#include "render/scene/scene.h"
#include "render/scene/world.h"

namespace render {

// Looks a mesh up by a key made from its parameters and, on a miss, builds, uploads and stores it.
// Kind and villager lookups also go through noteUse, which tracks the meshes that only atlas
// drawing has asked for, by address, until releaseAtlasMeshes frees them.
Mesh& Scene::kindMesh(core::Kind kind, int level, int look) {
  int32_t key = kindMeshKey(kind, level, look);
  auto found = kindMeshes.find(key);
  if (found != kindMeshes.end()) return noteUse(found->second, false);
  // The record is shared between builds, so it is emptied first and copied right after buildKind;
  // otherwise an earlier building's chimneys would be stored under this key.
  chimneyRecord().clear();
  MeshBuilder builder;
  buildKind(builder, kind, level, look);
  kindChimneys[key] = chimneyRecord();
  kindLots[key] = builder.lot;
  Mesh& mesh = kindMeshes[key];
  mesh.upload(builder);
  return noteUse(mesh, true);
}

const MeshBuilder::Lot& Scene::kindLot(core::Kind kind, int level, int look) {
  // Makes sure the lot has been recorded; outside atlas drawing this also counts as a use that
  // keeps the mesh.
  kindMesh(kind, level, look);
  return kindLots[kindMeshKey(kind, level, look)];
}

Mesh& Scene::natureMesh(core::NatureKind kind, uint32_t seed) {
  KeyText key("nat:%d:%u", static_cast<int>(kind), seed);
  auto found = namedMeshes.find(key.view());
  if (found != namedMeshes.end()) return found->second;
  MeshBuilder builder;
  buildNature(builder, kind, seed);
  Mesh& mesh = namedMeshes[std::string(key.view())];
  mesh.upload(builder);
  return mesh;
}

Mesh& Scene::cropMesh(core::Item item, int stage) {
  // Leaves room for stages 0 to 3 only: item 5 at stage 4 would give 24, the key of item 6 at
  // stage 0.
  int32_t key = static_cast<int32_t>(item) * 4 + stage;
  auto found = cropMeshes.find(key);
  if (found != cropMeshes.end()) return found->second;
  MeshBuilder builder;
  buildCrop(builder, item, stage);
  Mesh& mesh = cropMeshes[key];
  mesh.upload(builder);
  return mesh;
}

Mesh& Scene::villagerMesh(core::Job job, uint32_t seed, int part, int finest) {
  finest = std::clamp(finest, 0, kFigureFinest);
  // The seed fills the low 32 bits, part + 1 starts at bit 32, the job at 40 and the detail step
  // at 56. Adding 1 turns part −1 into 0, where a plain −1 would set bits across the job's field.
  uint64_t key = (static_cast<uint64_t>(kFigureFinest - finest) << 56) ^
                 (((static_cast<uint64_t>(job) << 40) ^ (static_cast<uint64_t>(static_cast<uint32_t>(part + 1)) << 32)) |
                  static_cast<uint64_t>(seed));
  auto found = villagerMeshes.find(key);
  if (found != villagerMeshes.end()) return noteUse(found->second, false);
  MeshBuilder builder;
  builder.finest = finest;
  buildVillager(builder, job, seed, part);
  Mesh& mesh = villagerMeshes[key];
  mesh.upload(builder);
  return noteUse(mesh, true);
}

Mesh& Scene::noteUse(Mesh& mesh, bool built) {
  if (drawingAtlas) {
    // Only a fresh build is added, so a mesh already cached for the scene is never marked for
    // release.
    if (built) atlasOnly.insert(&mesh);
  } else if (!atlasOnly.empty()) {
    atlasOnly.erase(&mesh);
  }
  return mesh;
}

void Scene::releaseAtlasMeshes() {
  for (auto& entry : iconMeshes) entry.second.release();
  iconMeshes.clear();
  auto sweep = [this](auto& cache) {
    for (auto at = cache.begin(); at != cache.end();) {
      if (atlasOnly.count(&at->second)) {
        at->second.release();
        // erase invalidates the iterator, so the loop goes on from the one it returns.
        at = cache.erase(at);
      } else {
        ++at;
      }
    }
  };
  sweep(kindMeshes);
  sweep(villagerMeshes);
  sweep(namedMeshes);
  atlasOnly.clear();
}

}  // namespace render
