// Interface icon models, collectibles and the level chest of the named mesh library.
#include "render/scene/props.h"

namespace render {

void buildIconModel(MeshBuilder& b, const std::string& key) {
  (void)b;
  (void)key;
}

}  // namespace render
