// Farm and wild animals: whole and part meshes, the rigs, legs at their hips.
#include "render/models/animals.h"

#include <gtest/gtest.h>

#include <cstring>

#include "render/models/wild.h"
#include "tests/render/models/model_helpers.h"

namespace {

using render::Animal;
using render::MeshBuilder;

// Builds into a fresh builder, so a part's vertices start at index 0 with no transform left over
// from an earlier build. Part -1 asks for the whole animal.
MeshBuilder animal(Animal a, int part) {
  MeshBuilder builder;
  render::buildAnimal(builder, a, part);
  return builder;
}

MeshBuilder wild(core::WildKind kind, int part) {
  MeshBuilder builder;
  render::buildWild(builder, kind, part);
  return builder;
}

// The sizes are compared first, so memcmp never reads past the shorter mesh. The byte comparison
// allows no tolerance: position, colour and the order of the vertices must all agree.
bool same(const MeshBuilder& a, const MeshBuilder& b) {
  return a.verts.size() == b.verts.size() &&
         std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(render::Vertex)) == 0;
}

TEST(Animals, WholeIsPartsZeroToEightNeverTheEyelids) {
  for (Animal a : {Animal::chicken, Animal::cow, Animal::sheep, Animal::bee}) {
    MeshBuilder whole = animal(a, -1), joined;
    // Appends the parts to one builder in rising order. As same() is sensitive to order, the whole
    // mesh has to emit its parts in this order too. Part 9 is left out on purpose: the chicken has
    // one, so a whole mesh that included it would be longer than the joined one.
    for (int part = 0; part <= 8; ++part) render::buildAnimal(joined, a, part);
    EXPECT_TRUE(same(whole, joined)) << static_cast<int>(a);
    EXPECT_TRUE(whole.smooth);
    EXPECT_EQ(whole.detail, 1);
  }
  // The cow's 33 primitives: with detail 1 its three balls of subdivision 2 come out at 960
  // vertices, its nine others at 240, and its 21 boxes at 30.
  EXPECT_EQ(animal(Animal::cow, -1).verts.size(), 3u * 960 + 9u * 240 + 21u * 30);
}

TEST(Animals, MissingPartsAreEmpty) {
  // A chicken has two legs, so leg parts 3 and 4 must come out empty instead of repeating a leg.
  for (int part : {3, 4, 6, 7}) EXPECT_TRUE(animal(Animal::chicken, part).verts.empty()) << part;
  // With parts 1 to 9 empty, the whole bee lies in part 0.
  for (int part = 1; part <= 9; ++part) EXPECT_TRUE(animal(Animal::bee, part).verts.empty()) << part;
  EXPECT_FALSE(animal(Animal::chicken, 9).verts.empty());
  // Values 0 to 3 are the four animals, so 4 is the first one outside the enum and must build
  // nothing, even when the whole is asked for.
  EXPECT_TRUE(animal(static_cast<Animal>(4), -1).verts.empty());
  EXPECT_TRUE(animal(Animal::cow, 10).verts.empty());
}

TEST(Animals, RigsHoldTheTable) {
  const render::AnimalRig& chicken = render::animalRig(Animal::chicken);
  EXPECT_EQ(chicken.legs, 2);
  // Hips are indexed from 0 but leg parts from 1, so hip[1] belongs to part 2. The chicken's
  // hip[2] lies beyond its two legs and must read as zero.
  EXPECT_FLOAT_EQ(chicken.hip[1].x, 0.025f);
  EXPECT_FLOAT_EQ(chicken.hip[2].y, 0.0f);
  EXPECT_FLOAT_EQ(chicken.head.z, 0.05f);
  EXPECT_FLOAT_EQ(chicken.swing, 0.5f);
  const render::AnimalRig& cow = render::animalRig(Animal::cow);
  EXPECT_EQ(cow.legs, 4);
  EXPECT_FLOAT_EQ(cow.hip[2].z, 0.12f);
  EXPECT_FLOAT_EQ(cow.earR.x, 0.09f);
  EXPECT_FLOAT_EQ(cow.swing, 0.45f);
  const render::AnimalRig& sheep = render::animalRig(Animal::sheep);
  EXPECT_FLOAT_EQ(sheep.hip[0].y, 0.15f);
  EXPECT_FLOAT_EQ(sheep.earL.z, 0.195f);
  // Comparing addresses proves that the bee and an unknown animal share the sheep's own rig, not a
  // copy with equal values.
  EXPECT_EQ(&render::animalRig(Animal::bee), &sheep);
  EXPECT_EQ(&render::animalRig(static_cast<Animal>(200)), &sheep);
}

TEST(Animals, LegsStandAtTheirHipsWithTheIdentity) {
  for (Animal a : {Animal::cow, Animal::sheep}) {
    const render::AnimalRig& rig = render::animalRig(a);
    for (int leg = 1; leg <= 4; ++leg) {
      // The legs are built without any transform here, so they must already stand in the animal's
      // own space: centred on the hip in x, with the feet at y 0. Wild legs differ, as they hang
      // from the origin.
      testmodels::Bounds b = testmodels::boundsOf(animal(a, leg).verts);
      EXPECT_NEAR((b.min.x + b.max.x) / 2, rig.hip[leg - 1].x, 0.01f);
      EXPECT_NEAR(b.min.y, 0.0f, 1e-6f);
    }
  }
}

TEST(WildAnimals, LegsOfDeerBoarAndWolfAreOneShapeTheRabbitHasHindLegs) {
  for (core::WildKind kind : {core::WildKind::Deer, core::WildKind::Boar, core::WildKind::Wolf}) {
    MeshBuilder first = wild(kind, 1);
    // Goes past the four legs to 6: for these three kinds the higher part numbers must also give
    // the one leg shape.
    for (int part = 2; part <= 6; ++part) EXPECT_TRUE(same(first, wild(kind, part))) << part;
  }
  EXPECT_TRUE(same(wild(core::WildKind::Rabbit, 1), wild(core::WildKind::Rabbit, 2)));
  EXPECT_FALSE(same(wild(core::WildKind::Rabbit, 1), wild(core::WildKind::Rabbit, 3)));
  // For the rabbit, part 9 still gives the hind leg of part 4.
  EXPECT_TRUE(same(wild(core::WildKind::Rabbit, 4), wild(core::WildKind::Rabbit, 9)));
}

TEST(WildAnimals, RigsAndTheRabbitFallback) {
  const struct {
    core::WildKind kind;
    render::WildRig rig;
  } rows[] = {{core::WildKind::Deer, {0.5f, 0.2f, 0.28f, 0.07f, 0.6f, 0.025f}},
              {core::WildKind::Boar, {0.46f, 0.17f, 0.17f, 0.06f, 0.7f, 0.02f}},
              {core::WildKind::Rabbit, {0.2f, 0.09f, 0.045f, 0.032f, 0.55f, 0.011f}},
              {core::WildKind::Wolf, {0.44f, 0.16f, 0.2f, 0.06f, 0.75f, 0.025f}}};
  for (const auto& row : rows) {
    render::WildRig r = render::wildRig(row.kind);
    // Compares the raw bytes of the rig, so each value must be exactly the float written in the
    // row, and the rows depend on the order of WildRig's fields.
    EXPECT_EQ(std::memcmp(&r, &row.rig, sizeof r), 0) << static_cast<int>(row.kind);
  }
  for (int kind : {4, 255}) {
    render::WildRig r = render::wildRig(static_cast<core::WildKind>(kind)), rabbit = render::wildRig(core::WildKind::Rabbit);
    EXPECT_EQ(std::memcmp(&r, &rabbit, sizeof r), 0);
    EXPECT_TRUE(same(wild(static_cast<core::WildKind>(kind), 0), wild(core::WildKind::Rabbit, 0)));
  }
}

TEST(WildAnimals, ALegHangsFromTheOriginDownToItsLength) {
  for (int kind = 0; kind < 4; ++kind) {
    render::WildRig rig = render::wildRig(static_cast<core::WildKind>(kind));
    for (int part : {1, 3}) {
      if (kind == 2 && part == 3) continue;  // the rabbit's haunch rises above the hip
      testmodels::Bounds b = testmodels::boundsOf(wild(static_cast<core::WildKind>(kind), part).verts);
      EXPECT_LE(b.max.y, 1e-6f);
      // The foot must reach exactly legLength below the hip: whoever assembles the animal lifts
      // the leg by that amount to set it on the ground.
      EXPECT_NEAR(b.min.y, -rig.legLength, 1e-6f);
    }
  }
  // Bodies take no seed: two builds are the same animal.
  EXPECT_TRUE(same(wild(core::WildKind::Deer, 0), wild(core::WildKind::Deer, -3)));
}

}  // namespace
