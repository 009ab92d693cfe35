// Fire, service and outdoor props of the named mesh library.
#include "render/scene/props.h"

namespace render {

void buildFireProp(MeshBuilder& b, const std::string& key) {
  (void)b;
  (void)key;
}

}  // namespace render
