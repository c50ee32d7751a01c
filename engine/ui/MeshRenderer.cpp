/*
 * Tests only the object's position, not the mesh's extent, and stops at the first enabled camera
 * that sees it.
 */
#include "engine/ui/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/ui/Camera.h"

namespace engine {

bool MeshRenderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  const glm::vec3 position = transform().position();
  for (const Camera* camera : Camera::enabledCameras())
    if (camera->Sees(position)) return true;
  return false;
}

}  // namespace engine
