/*
 * Creates widgets by kind name, taking loaders and graphs from the host's creators where these are
 * set.
 */
#include "platform/toolkit/package/UIObjectFactory.h"

#include "platform/toolkit/widget/GButton.h"
#include "platform/toolkit/widget/GGraph.h"
#include "platform/toolkit/widget/GLoader.h"
#include "platform/toolkit/widget/GMovieClip.h"
#include "platform/toolkit/widget/GTextInput.h"

namespace Toolkit {
namespace {

// Shared by the whole program; an empty function means the toolkit's own kind, so setting an empty
// creator undoes an extension.
std::function<std::shared_ptr<GLoader>()> gLoader;
std::function<std::shared_ptr<GGraph>()> gGraph;

}  // namespace

void UIObjectFactory::SetLoaderExtension(std::function<std::shared_ptr<GLoader>()> aCreator) {
    gLoader = std::move(aCreator);
}

void UIObjectFactory::SetGraphExtension(std::function<std::shared_ptr<GGraph>()> aCreator) {
    gGraph = std::move(aCreator);
}

// Kind names are matched exactly, case included. A host creator's result is passed on as it is, so
// a creator that returns null makes this return null for a known kind too.
std::shared_ptr<GObject> UIObjectFactory::NewObject(const std::string& aKind) {
    if (aKind == "image") return std::make_shared<GImage>();
    if (aKind == "movieclip") return std::make_shared<GMovieClip>();
    if (aKind == "text") return std::make_shared<GTextField>();
    if (aKind == "input") return std::make_shared<GTextInput>();
    if (aKind == "loader") return gLoader ? gLoader() : std::make_shared<GLoader>();
    if (aKind == "graph") return gGraph ? gGraph() : std::make_shared<GGraph>();
    if (aKind == "component") return std::make_shared<GComponent>();
    if (aKind == "button") return std::make_shared<GButton>();
    return nullptr;
}

void UIObjectFactory::Clear() {
    gLoader = nullptr;
    gGraph = nullptr;
}

}  // namespace Toolkit
