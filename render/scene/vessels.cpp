// Flotsam, the export ship, the island's boats and the trader's ship.
#include "render/scene/scene.h"

namespace render {

void Scene::drawVessels(const Pass&) {}

}  // namespace render
