#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "base/Vector2.h"

namespace Toolkit {

class GObject;

/// What a listener of a toolkit event receives: who sent it, its type and, for touches, where.
class EventContext : public Engine::Object {
public:
    /// The object that raised the event; null once it is disposed.
    QV_PROPERTY std::shared_ptr<GObject> Sender() const { return mSender.lock(); }
    QV_NO_SCRIPT void Sender(const std::shared_ptr<GObject>& aSender) { mSender = aSender; }

    std::string type;
    /// Screen position of the touch in stage coordinates (pixels, y down from the top), if any.
    Engine::Vector2 inputPosition{0, 0};
    /// The pointer button: 0 primary, 1 secondary, 2 middle.
    int button = 0;

private:
    std::weak_ptr<GObject> mSender;
};

}  // namespace Toolkit
