#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/Material.h"

namespace Quorvalin::Framework::SceneEx {

/// A predefined material set of a character model: one material per MaterialInfo record, in order.
struct MaterialDefine {
    std::string name;
    std::vector<std::shared_ptr<Engine::Material>> materialArr;
};

}  // namespace Quorvalin::Framework::SceneEx
