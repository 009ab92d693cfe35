// What grows and lives on a building's plot: crops, orchard trees, pen
// animals and bees, and the building effects (fountain water, chimney smoke).
#include "render/scene/scene.h"

namespace render {

void Scene::drawCrops(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawPenAnimals(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawBees(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawFountainWater(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawChimneySmoke(const Pass&, const core::Building&, const core::KindDef&, const M4&, int) {}

}  // namespace render
