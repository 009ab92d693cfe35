// The farm animals of the animal houses (chicken, cow, sheep, bee) and their
// rigs: where the legs, head and ears are hinged and how far legs swing. All
// face +z, stand on y = 0 and are centred on x = 0; parts are built where
// they belong, so a part drawn with the identity sits on the body.
#pragma once

#include <cstdint>

#include "render/scene/mesh.h"
#include "render/scene/vecmath.h"

namespace render {

// ---- Types ----

enum class Animal : uint8_t { chicken, cow, sheep, bee };

// Parts of buildAnimal: −1 whole (0 to 8), 0 body, 1 and 2 hind legs (left,
// right), 3 and 4 front legs, 5 head, 6 and 7 ears, 8 pupils, 9 eyelids.
struct AnimalRig {
  int legs = 0;
  V3 hip[4];       // hinges of legs 1 to 4; beyond the leg count zero
  V3 head;         // pivot of part 5
  V3 earL, earR;   // pivots of parts 6 and 7
  float swing = 0; // leg swing amplitude in radians while walking
};

// ---- Queries ----

// The animal's constant rig: chicken, cow, and the sheep's for any other value (the bee's too).
const AnimalRig& animalRig(Animal animal);

// ---- Builders ----

// Sets smooth normals and detail 1 and appends the part; a part the animal
// lacks, and any animal above 3, appends nothing.
void buildAnimal(MeshBuilder& builder, Animal animal, int part);

}  // namespace render
