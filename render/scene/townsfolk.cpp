// The villagers of the island, walking, working and marked.
#include "render/scene/scene.h"

namespace render {

void Scene::drawVillagers(const Pass&, const Ghost&) {}

}  // namespace render
