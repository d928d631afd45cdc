#pragma once

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"
#include "base/ScriptBuffer.h"

namespace Quorvalin::Bench {

/// What the benchmarks call through the generated bindings.
class Probe : public Engine::Object {
public:
    static double Add(double a, double b) { return a + b; }
    QV_PROPERTY double Value() const { return mValue; }
    QV_PROPERTY void Value(double aValue) { mValue = aValue; }

    Engine::Delegate<void(int)> callback;
    /// A script's payload handler, set by a script for the receive benchmarks.
    static inline Engine::Delegate<int(Engine::ScriptBuffer)> receiver;

private:
    double mValue = 1.5;
};

}  // namespace Quorvalin::Bench
