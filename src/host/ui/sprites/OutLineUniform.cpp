/*
 * Resolves four shader property names to ids once, during static initialisation, so a static
 * initialiser in another source file may still read them as 0.
 */
#include "host/ui/sprites/OutLineUniform.h"

#include "platform/engine/render/Shader.h"

namespace Quorvalin::Framework::SpriteAsset {

const int OutLineUniform::_Outline = Engine::Shader::PropertyToID("_Outline");
const int OutLineUniform::_OutlineColor = Engine::Shader::PropertyToID("_OutlineColor");
const int OutLineUniform::_OutlineWidth = Engine::Shader::PropertyToID("_OutlineWidth");
const int OutLineUniform::_Threshold = Engine::Shader::PropertyToID("_Threshold");

}  // namespace Quorvalin::Framework::SpriteAsset
