#pragma once

#include <string>
#include <variant>

namespace engine {

class GameObject;

// Finds an object by a slash-separated path from a root of the loaded scenes, or by a bare
// name: the only active object of that name, else the only object of that name at all.
// Returns the reason as text when there is none or more than one.
std::variant<GameObject*, std::string> ResolveObjectPath(const std::string& path);

// The object ResolveObjectPath finds, or null; and whether it is found and active.
GameObject* FindObject(const std::string& path);
bool IsShown(const std::string& path);

// The path that ResolveObjectPath takes back to this object.
std::string PathOf(const GameObject& object);

}  // namespace engine
