// Burning buildings and the fire brigade.
#include "render/scene/scene.h"

namespace render {

void Scene::drawFires(const Pass&) {}

}  // namespace render
