// Sections of the world pass whose contents are drawn by other parts of the
// renderer as they arrive; each is called in its place by drawWorld.
#include "render/scene/scene.h"

namespace render {

void Scene::drawCrops(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawPenAnimals(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawBees(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawFountainWater(const Pass&, const core::Building&, const core::KindDef&, const M4&) {}
void Scene::drawChimneySmoke(const Pass&, const core::Building&, const core::KindDef&, const M4&, int) {}
void Scene::drawGatherSites(const Pass&) {}
void Scene::drawWorkplaces(const Pass&) {}
void Scene::drawVillagers(const Pass&, const Ghost&) {}
void Scene::drawWildAnimals(const Pass&) {}
void Scene::drawFires(const Pass&) {}
void Scene::drawGull(const Pass&) {}
void Scene::drawVessels(const Pass&) {}

}  // namespace render
