/*
 * Builds materials from shader names and destroys engine objects according to their runtime type.
 */
#include "host/map/terrain/Util.h"

#include "host/map/terrain/Log.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::SlgTerrain {

std::shared_ptr<Engine::Material> Util::CreateMaterial(const std::string& shaderName) {
    auto shader = Engine::Shader::Find(shaderName);
    if (!shader) {
        // The missing shader is logged and the caller gets null, so the result needs a check
        // before use.
        Log::Fatal("not found shader: " + shaderName);
        return nullptr;
    }
    auto material = std::make_shared<Engine::Material>(shader);
    material->Name(shaderName);
    return material;
}

// Tries the types in turn and calls Destroy on the first that matches; each return ends the chain,
// so one object is destroyed through one type. Null, or an object of none of these types, is left
// as it is.
void Util::DestroyObject(const std::shared_ptr<Engine::Object>& obj) {
    if (!obj) return;
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture>(obj)) return texture->Destroy();
    if (auto material = std::dynamic_pointer_cast<Engine::Material>(obj)) return material->Destroy();
    if (auto object = std::dynamic_pointer_cast<Engine::SceneObject>(obj)) return object->Destroy();
    if (auto mesh = std::dynamic_pointer_cast<Engine::Mesh>(obj)) return mesh->Destroy();
}

}  // namespace Quorvalin::SlgTerrain
