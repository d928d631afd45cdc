/*
 * Looks up three loaded modules by name once and serves every later request from that result. The
 * accessors all go through Modules, so whichever is called first runs the search for all three.
 */
#include "host/app/EnvAssembly.h"

#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Framework {
namespace {

struct Found {
    std::shared_ptr<Engine::Assembly> scripts;
    std::shared_ptr<Engine::Assembly> editor;
    std::shared_ptr<Engine::Assembly> exported;
};

const Found& Modules() {
    static const Found found = [] {
        Found modules;
        const std::string game = Engine::Assembly::GameAssemblyName();
        for (const auto& module : Engine::Assembly::GetLoaded()) {
            // The null test makes the first match win when two loaded modules share a name. The
            // result is kept for the life of the process, so a module loaded after the first call
            // stays null here.
            if (!modules.scripts && module->Name() == game) modules.scripts = module;
            if (!modules.editor && module->Name() == Engine::Assembly::EditorAssemblyName) modules.editor = module;
            if (!modules.exported && module->Name() == "_Export_Game.Runtime") modules.exported = module;
        }
        if (!modules.scripts) Engine::EngineLog::Error("Engine scripts assembly not found!");
        return modules;
    }();
    return found;
}

}  // namespace

std::shared_ptr<Engine::Assembly> EnvAssembly::Scripts() { return Modules().scripts; }
std::shared_ptr<Engine::Assembly> EnvAssembly::Editor() { return Modules().editor; }
std::shared_ptr<Engine::Assembly> EnvAssembly::Export() { return Modules().exported; }

}  // namespace Quorvalin::Framework
