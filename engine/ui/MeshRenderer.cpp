#include "engine/ui/MeshRenderer.h"

#include "engine/Engine.h"
#include "engine/ui/Camera.h"

namespace engine {

bool MeshRenderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  const glm::vec3 position = transform().position();
  for (const Camera* camera : FindObjectsOfType<Camera>())
    if (camera->isActiveAndEnabled() && camera->Sees(position)) return true;
  return false;
}

}  // namespace engine
