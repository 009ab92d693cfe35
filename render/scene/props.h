// The models the named mesh library builds itself, by family. Each takes
// the whole key (already matched to its family by Scene::misc) and adds the
// model to the builder.
#pragma once

#include <string>

#include "render/scene/mesh.h"

namespace render {

// ---- Commands ----
// Work and construction props: crane, saw and mixer pieces, "site:stack",
// "station:N", "pennantN", "sign", "bucket", "bowl", "broom", "wateringcan",
// "grain", "ingot", "rifle", "bullet", "fisher".
void buildWorkProp(MeshBuilder& builder, const std::string& key);
// Fire, service and outdoor props: "steam", "dollar", "selring",
// "firerubble:N", hose, nozzle, drop, flame, tongues, ember, fire truck,
// beacon, "fireguard:N", gull and wing, "drift".
void buildFireProp(MeshBuilder& builder, const std::string& key);
// Interface icons ("icon:...") including the chest tiers ("icon:chestN").
void buildIconModel(MeshBuilder& builder, const std::string& key);
// Collectibles ("icon:colN") and the level chest ("lvc:body", "lvc:lid", any other "lvc:" the lock).
void buildAlbumModel(MeshBuilder& builder, const std::string& key);

}  // namespace render
