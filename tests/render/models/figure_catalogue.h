// Every model of the nature, villager, crop, animal, boat, site, item and
// gear families as one table of named builders, with the box each must stay
// in. The headless tests walk it for soundness, the contact sheets draw it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/model/content.h"
#include "core/model/records.h"
#include "render/models/animals.h"
#include "render/models/boats.h"
#include "render/models/construction.h"
#include "render/models/crops.h"
#include "render/models/gear.h"
#include "render/models/items.h"
#include "render/models/nature.h"
#include "render/models/villagers.h"
#include "render/models/wild.h"
#include "render/scene/mesh.h"

namespace testmodels {

// One named model with the box it has to stay in. Nothing is built when the table is made; each
// caller passes its own builder to build when it wants the mesh.
struct Figure {
  // Tells figures apart in a listing, as in "crop 5:2". The first number is the enum value, not
  // the place in the list, and a second one is the seed, look or stage.
  std::string name;
  // Holds either a lambda with its arguments captured or a plain function that takes only the
  // builder, such as render::buildBow.
  std::function<void(render::MeshBuilder&)> build;
  // Opposite corners in the model's own space: lo has the smallest x, y and z, hi the largest.
  render::V3 lo, hi;  // every vertex stays inside
};

// The twelve field crops and the ten orchard fruits.
inline const std::vector<core::Item>& fieldCrops() {
  using enum core::Item;
  // Made once, on the first call, and then shared by reference; its order is the order in which
  // family() lists the crops.
  static const std::vector<core::Item> crops = {wheat,    corn,       carrot,      potato,   sugarcane, cotton,
                                                pumpkin,  strawberry, bellpepper, cauliflower, cucumber, sunflower};
  return crops;
}
inline const std::vector<core::Item>& orchardFruits() {
  using enum core::Item;
  // Grape and kiwi grow as vines on posts, the other eight as trees with a trunk and crown, yet
  // all go through buildOrchardTree.
  static const std::vector<core::Item> fruits = {apple, pear, cherry, plum, apricot, peach, orange, lemon, grape, kiwi};
  return fruits;
}

// One family of figures by name: "nature", "villagers", "crops", "orchard",
// "animals", "boats", "sites", "items", "gear".
inline std::vector<Figure> family(const std::string& which) {
  using render::MeshBuilder;
  // Filled anew on each call and returned by value, so a caller should keep the result instead of
  // asking again inside a loop.
  std::vector<Figure> out;
  if (which == "nature") {
    // Four seeds for each kind let the box be tried against several random shapes. The lambda
    // captures by value because kind and seed are gone by the time build runs; a reference would
    // dangle.
    for (int kind = 0; kind < core::kNatureKindCount; ++kind)
      for (uint32_t seed : {1u, 2u, 77u, 4242u})
        out.push_back({"nature " + std::to_string(kind) + ":" + std::to_string(seed),
                       [=](MeshBuilder& b) { render::buildNature(b, static_cast<core::NatureKind>(kind), seed); },
                       {-0.35f, -0.2f, -0.35f}, {1.35f, 1.75f, 1.35f}});  // rocks sink 0.45 of their height
    out.push_back({"logs", [](MeshBuilder& b) { render::buildLogs(b, 0x9C6B3F); }, {-0.3f, 0, -0.12f}, {0.3f, 0.2f, 0.12f}});
    out.push_back({"rubble", [](MeshBuilder& b) { render::buildRubble(b, 0xA9A59C); }, {-0.21f, -0.01f, -0.18f},
                   {0.21f, 0.09f, 0.18f}});
  } else if (which == "villagers") {
    for (int job = 0; job < core::kJobCount; ++job)
      for (uint32_t look : {0x1234567u, 0x40000000u | 991u, 0x2A5u})
        out.push_back({"villager " + std::to_string(job) + ":" + std::to_string(look),
                       [=](MeshBuilder& b) { render::buildVillager(b, static_cast<core::Job>(job), look, -1); },
                       {-0.14f, -0.002f, -0.135f}, {0.14f, 0.6f, 0.135f}});
    // The look has its top bit set, which none of the three looks in the loop above has, so this
    // figure covers a case they miss.
    out.push_back({"site worker", [](MeshBuilder& b) { render::buildVillager(b, core::Job::none, 0x80000005u, -1); },
                   {-0.14f, -0.002f, -0.135f}, {0.14f, 0.6f, 0.135f}});
    for (core::Tool tool : {core::Tool::axe, core::Tool::pick, core::Tool::basket})
      out.push_back({"tool " + std::to_string(static_cast<int>(tool)), [=](MeshBuilder& b) { render::buildTool(b, tool); },
                     {-0.07f, -0.03f, -0.07f}, {0.07f, 0.34f, 0.2f}});
    // This builder and the three below need no arguments beyond the MeshBuilder, so the functions
    // go in without a lambda.
    out.push_back({"hammer", render::buildHammer, {-0.02f, 0, -0.05f}, {0.02f, 0.21f, 0.06f}});
    out.push_back({"carryplank", render::buildCarryPlank, {-0.03f, 0, -0.17f}, {0.03f, 0.03f, 0.17f}});
    out.push_back({"hardhat", render::buildHardHat, {-0.1f, -0.06f, -0.09f}, {0.1f, 0.06f, 0.11f}});
    out.push_back({"bow", render::buildBow, {-0.02f, -0.22f, 0}, {0.02f, 0.22f, 0.1f}});
  } else if (which == "crops") {
    // Twelve crops at stages 0 to 2 make 36 figures. Stage 3 would grow nothing and only add empty
    // meshes. The box is the 2 by 2 plot, so no leaf may lean over its edge.
    for (core::Item crop : fieldCrops())
      for (int stage = 0; stage < 3; ++stage)
        out.push_back({"crop " + std::to_string(static_cast<int>(crop)) + ":" + std::to_string(stage),
                       [=](MeshBuilder& b) { render::buildCrop(b, crop, stage); }, {0, 0, 0}, {2, 0.7f, 2}});
  } else if (which == "orchard") {
    // Ten fruits at stages 0 to 3 make 40 figures; stage 3 is the one with fruit. Higher stages
    // are clamped to it and would only repeat the same trees.
    for (core::Item fruit : orchardFruits())
      for (int stage = 0; stage < 4; ++stage)
        out.push_back({"orch " + std::to_string(static_cast<int>(fruit)) + ":" + std::to_string(stage),
                       [=](MeshBuilder& b) { render::buildOrchardTree(b, fruit, stage); }, {0, 0, 0}, {2, 1.3f, 2}});
  } else if (which == "animals") {
    for (int animal = 0; animal < 4; ++animal)
      out.push_back({"animal " + std::to_string(animal),
                     [=](MeshBuilder& b) { render::buildAnimal(b, static_cast<render::Animal>(animal), -1); },
                     {-0.2f, -0.05f, -0.3f}, {0.2f, 0.45f, 0.4f}});
    // Wild animals keep body and legs apart, so each figure here is put together by hand, unlike
    // the farm animals above, whose part -1 is already whole.
    for (int kind = 0; kind < 4; ++kind)
      out.push_back({"wild " + std::to_string(kind),
                     [=](MeshBuilder& b) {
                       // Assembled as the renderer's line-up hangs the legs.
                       auto k = static_cast<core::WildKind>(kind);
                       render::WildRig rig = render::wildRig(k);
                       render::buildWild(b, k, 0);
                       // Each row is one leg: the side in x, as a factor of legSpread, and the
                       // place along the body in z, as a share of its length. The first two rows
                       // are the front pair. The order matters, because the rabbit's parts 3 and 4
                       // are hind legs of another shape.
                       const float at[4][2] = {{-1, 0.3f}, {1, 0.3f}, {-1, -0.3f}, {1, -0.3f}};
                       for (int leg = 0; leg < 4; ++leg) {
                         // The leg hangs from its origin down to -legLength, so lifting it by
                         // legLength puts the foot at y 0, just inside the box's floor of -0.01.
                         b.push(render::translate(at[leg][0] * rig.legSpread, rig.legLength, at[leg][1] * rig.length));
                         // Part 0 is the body, so legs 0 to 3 of the table become parts 1 to 4.
                         render::buildWild(b, k, leg + 1);
                         // Undoes this leg's offset before the next one is pushed, so that each
                         // leg is placed from the body's origin.
                         b.pop();
                       }
                     },
                     {-0.2f, -0.01f, -0.36f}, {0.2f, 0.75f, 0.4f}});
  } else if (which == "boats") {
    // Stops at type 4, the passenger ship; any higher type would build that same ship again.
    for (int type = 0; type < 5; ++type)
      out.push_back({"vessel " + std::to_string(type), [=](MeshBuilder& b) { render::buildVessel(b, type); },
                     {-1.2f, -0.1f, -0.55f}, {1.4f, 1.7f, 0.55f}});  // the rowboat's oars reach out
    out.push_back({"ship", render::buildShip, {-1.5f, -0.03f, -0.6f}, {2.1f, 2.3f, 0.6f}});
    out.push_back({"marker 2x3", [](MeshBuilder& b) { render::buildMarker(b, 2, 3, 0x55CC55); }, {0, 0.02f, 0},
                   {2, 0.05f, 3}});
  } else if (which == "sites") {
    // Nine footprints with three figures each. Sizes start at 1 because a side of zero builds
    // nothing.
    for (int w = 1; w <= 3; ++w)
      for (int h = 1; h <= 3; ++h) {
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // The box grows with the footprint: for 2x3 it ends at x 2 and z 3.1, while the middle
        // heap is centred near z 2.94.
        out.push_back({"pit " + size, [=](MeshBuilder& b) { render::buildPit(b, w, h); }, {0, -0.08f, 0},
                       {fw, 0.33f, fh + 0.1f}});  // the middle heap reaches past the back edge
        out.push_back({"found " + size, [=](MeshBuilder& b) { render::buildFoundation(b, w, h); }, {0, 0, 0},
                       {fw, 0.14f, fh}});
        // The ceiling fits sides up to 3. Poles stand 0.8 high for a smaller side of 1 and 1.05
        // for 2; at 4 they reach 1.55 and would break through 1.4, so larger footprints need a
        // higher box.
        out.push_back({"scaf " + size, [=](MeshBuilder& b) { render::buildScaffold(b, w, h); }, {0, 0, 0},
                       {fw, 1.4f, fh + 0.24f}});  // the hoist's bucket hangs past it
      }
  } else if (which == "items") {
    // One box serves every item, so it is as wide as the largest needs and says little about a
    // small one.
    for (int item = 0; item < core::kItemCount; ++item)
      out.push_back({"item " + std::to_string(item),
                     [=](MeshBuilder& b) { render::buildItem(b, static_cast<core::Item>(item)); },
                     {-0.62f, -0.5f, -0.5f}, {0.62f, 0.62f, 0.5f}});
    for (core::Item log : {core::Item::oaklog, core::Item::birchlog, core::Item::palmlog})
      out.push_back({"plank " + std::to_string(static_cast<int>(log)),
                     [=](MeshBuilder& b) { render::buildPlankOf(b, log); }, {-0.45f, -0.35f, -0.2f},
                     {0.45f, 0.13f, 0.28f}});
  } else if (which == "gear") {
    // Each of the seven kinds comes twice, without and with mask; the "m" at the end keeps the two
    // names different.
    for (int kind = 0; kind < 7; ++kind)
      for (bool mask : {false, true})
        out.push_back({"gear " + std::to_string(kind) + (mask ? "m" : ""),
                       [=](MeshBuilder& b) { render::buildGearIcon(b, kind, mask); }, {-0.6f, -0.5f, -0.52f},
                       {0.6f, 0.5f, 0.5f}});  // the shirt's sleeves reach out
  }
  // A name that matches no branch ends up here with an empty list and no error, so a loop over a
  // misspelt family would check nothing.
  return out;
}

// These names must match the branches of family() letter for letter. A new family needs both: a
// branch without a name here is missed by anyone walking this list.
inline const std::vector<std::string>& families() {
  static const std::vector<std::string> names = {"nature", "villagers", "crops", "orchard", "animals",
                                                 "boats",  "sites",     "items", "gear"};
  return names;
}

}  // namespace testmodels
