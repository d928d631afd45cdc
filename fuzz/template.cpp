// Object templates (".template"): the JSON of an object tree, instantiated into the scene with its
// components filled through the type registry, then destroyed.

#include "FuzzSupport.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/template/ObjectTemplate.h"
#include "platform/engine/time/FrameLoop.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::EngineLog::ConsoleOutput(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    auto parsed = Engine::ObjectTemplate::Parse(Quorvalin::Fuzz::Text(aData, aSize));
    if (!parsed) return 0;
    if (auto instance = parsed->Instantiate()) instance->DestroyImmediate();
    Engine::FrameLoop::RunFrame(0.02);
    return 0;
}
