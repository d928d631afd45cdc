#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"

namespace Engine {

class SceneObject;

/// A loaded scene: the root objects that it holds. Made by SceneManager. Main thread only.
class Scene : public Object {
public:
    QV_NO_SCRIPT explicit Scene(std::string aName);
    ~Scene() override;

    QV_PROPERTY std::string Name() const { return mName; }
    /// False once another scene replaced it.
    QV_PROPERTY bool IsLoaded() const { return !IsDestroyed(); }
    QV_PROPERTY int RootCount() const { return static_cast<int>(mRoots.size()); }
    std::vector<std::shared_ptr<SceneObject>> GetRootObjects() const { return mRoots; }

    std::string ToString() const override;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Transform;

    void Unload();

    std::string mName;
    std::vector<std::shared_ptr<SceneObject>> mRoots;
};

}  // namespace Engine
