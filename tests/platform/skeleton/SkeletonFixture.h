#pragma once

#include <map>
#include <memory>
#include <string>

#include "base/Color.h"

namespace Engine {
class Texture2D;
}

namespace Skeleton {

class SkeletonData;

/// A 4x4 texture named "atlas": its left half red, its right half green.
std::map<std::string, std::shared_ptr<Engine::Texture2D>> TestTextures();

/// A small skeleton: bone "root" with slot "body" (a red unit square), bone "arm" under it at
/// (1, 0) with slot "hand" (a green unit square). Animations: "swing" moves the arm from x 0 to 2
/// over 1 s with an event "step" at 0.5 s; "lift" moves it up to y 2 over 1 s; "hide" empties the
/// hand at 0.5 s. Skin "default" and skin "alt", whose "hand" is red.
std::string TestSkeletonJson();
std::shared_ptr<SkeletonData> TestSkeleton();

}  // namespace Skeleton
