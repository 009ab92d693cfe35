// Gathering sites being worked and the job stations of workplaces.
#include "render/scene/scene.h"

namespace render {

void Scene::drawGatherSites(const Pass&) {}
void Scene::drawWorkplaces(const Pass&) {}

}  // namespace render
