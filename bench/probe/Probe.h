#pragma once

#include "base/Delegate.h"
#include "base/Markers.h"
#include "base/Object.h"

namespace Quorvalin::Bench {

/// What the benchmarks call through the generated bindings.
class Probe : public Engine::Object {
public:
    static double Add(double a, double b) { return a + b; }
    QV_PROPERTY double Value() const { return mValue; }
    QV_PROPERTY void Value(double aValue) { mValue = aValue; }

    Engine::Delegate<void(int)> callback;

private:
    double mValue = 1.5;
};

}  // namespace Quorvalin::Bench
