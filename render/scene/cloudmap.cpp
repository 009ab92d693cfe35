// The cloud map: its place over the view, its target and its pass.
#include "render/scene/cloudmap.h"

#include <algorithm>
#include <cmath>

#include "render/scene/gl.h"
#include "render/scene/scene.h"

namespace render {

bool cloudBoxOf(const Camera& camera, float lowest, float box[4]) {
  if (camera.fp) return false;
  const V3 f = camera.forward();
  if (f.y > -0.01f) return false;
  const V3 eye = camera.mapEye();
  float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
  auto take = [&](V3 p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
  };
  // The view is the prism of parallel rays through the screen's rectangle:
  // every point of it between the near plane and `lowest` lies within the
  // hull of its four edge rays' ends.
  for (float px : {0.0f, static_cast<float>(camera.w)})
    for (float py : {0.0f, static_cast<float>(camera.h)}) {
      float gx = 0, gz = 0;
      if (!camera.screenToGround(px, py, &gx, &gz)) return false;
      const V3 ground{gx, 0, gz};
      const float along = dot(ground - eye, f);  // the ground point's depth from the eye
      take(ground + f * (1 - along));             // on the near plane, 1 from the eye
      take(ground + f * (lowest / f.y));
    }
  box[0] = x0, box[1] = z0, box[2] = x1 - x0, box[3] = z1 - z0;
  return true;
}

bool Scene::drawCloudMap(const Camera& camera, float anim) {
  if (!cloudOk || !cloudsByMap || plainShading) return false;
  if (!cloudBoxOf(camera, drawGate().floorY, cloudBox)) return false;
  const unsigned bound = bindTarget(cloudFbo, kCloudMapSize, kCloudMapSize);
  ztogl::glDisable(GL_DEPTH_TEST);
  ztogl::glDisable(GL_BLEND);
  ztogl::glUseProgram(cloudProg);
  ztogl::glUniform4f(cloudSlots[0], cloudBox[0], cloudBox[1], cloudBox[2], cloudBox[3]);
  ztogl::glUniform1f(cloudSlots[1], anim);
  ztogl::glUniform1f(cloudSlots[2], env.wind);
  ztogl::glUniform1f(cloudSlots[3], static_cast<float>(kCloudMapSize));
  ztogl::glBindVertexArray(skyVao);
  ztogl::glDrawArrays(GL_TRIANGLES, 0, 3);
  ztogl::glBindVertexArray(0);
  ztogl::glBindFramebuffer(GL_FRAMEBUFFER, bound);
  return true;
}

}  // namespace render
