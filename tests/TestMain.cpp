#include <gtest/gtest.h>

#include "base/Dispatch.h"

int main(int argc, char** argv) {
    Engine::MainThread::Adopt();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    Engine::ThreadPool::Shared().Shutdown();
    return result;
}
