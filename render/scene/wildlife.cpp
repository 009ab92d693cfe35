// Wild animals roaming the island and the gull over the shore.
#include "render/scene/scene.h"

namespace render {

void Scene::drawWildAnimals(const Pass&) {}
void Scene::drawGull(const Pass&) {}

}  // namespace render
