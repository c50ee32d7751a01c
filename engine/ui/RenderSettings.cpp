/*
 * Current hands out a mutable reference from one file-local Static holder.
 */
#include "engine/ui/RenderSettings.h"

#include "engine/Static.h"

namespace engine {
namespace {

Static<RenderSettings> current;

}  // namespace

RenderSettings& RenderSettings::Current() { return current.get(); }

}  // namespace engine
