#pragma once

namespace engine {
class GameObject;
}

namespace weapons {

// The vehicle a weapon sits on: the outermost object above it (itself included) that has a
// Rigidbody, else its root. A spawn group may parent enemy cars under itself, so the root
// alone would make every car of a group one shooter.
engine::GameObject& FindOwnerVehicle(engine::GameObject& object);
// True when `object` is `vehicle` or below it; never for a null vehicle.
bool BelongsTo(const engine::GameObject& object, const engine::GameObject* vehicle);

}  // namespace weapons
