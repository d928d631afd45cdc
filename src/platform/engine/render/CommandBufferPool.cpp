/*
 * Keeps every buffer it made in `all` for good and lists the idle ones in `free`, so Get and
 * Release move just a raw pointer.
 */
#include "platform/engine/render/CommandBufferPool.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

struct Pool {
    std::vector<std::shared_ptr<CommandBuffer>> all;
    std::vector<CommandBuffer*> free;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

std::shared_ptr<CommandBuffer> CommandBufferPool::Get(const std::string& aName) {
    auto& pool = ThePool();
    if (pool.free.empty()) {
        pool.all.push_back(std::make_shared<CommandBuffer>(aName));
        // Room for all buffers at once, so Release does not allocate.
        pool.free.reserve(pool.all.size());
        return pool.all.back();
    }
    CommandBuffer* buffer = pool.free.back();
    pool.free.pop_back();
    buffer->Name(aName);
    // The free list holds raw pointers; the shared owner to hand out is found in `all`.
    for (const auto& held : pool.all)
        if (held.get() == buffer) return held;
    return nullptr;
}

void CommandBufferPool::Release(const std::shared_ptr<CommandBuffer>& aBuffer) {
    auto& pool = ThePool();
    if (!aBuffer) return;
    const bool ours = std::any_of(pool.all.begin(), pool.all.end(), [&](const auto& b) { return b == aBuffer; });
    // A second entry for one buffer would hand it to two users.
    if (!ours || std::find(pool.free.begin(), pool.free.end(), aBuffer.get()) != pool.free.end()) return;
    aBuffer->Clear();
    pool.free.push_back(aBuffer.get());
}

int CommandBufferPool::Count() { return static_cast<int>(ThePool().all.size()); }

}  // namespace Engine
