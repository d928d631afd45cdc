#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"

namespace Quorvalin::Bench {

/// One link of the chain that the heap dump benchmark walks.
class HeapLink : public Engine::Object {
public:
    std::shared_ptr<HeapLink> next;
    int32_t value = 0;
};

/// The static the chain hangs from.
class HeapChain {
public:
    static std::shared_ptr<HeapLink> sHead;
};

}  // namespace Quorvalin::Bench
