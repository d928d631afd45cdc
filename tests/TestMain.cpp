/*
 * Runs either a requested child entry or the test suite, and shuts the shared thread pool down on
 * both paths.
 */
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "base/Dispatch.h"

int main(int argc, char** argv) {
    Engine::MainThread::Adopt();
    // Comes before the test framework is set up, so a child process runs its entry alone.
    if (int code = 0; Engine::Testing::RunChildIfAsked(argc, argv, code)) {
        Engine::ThreadPool::Shared().Shutdown();
        return code;
    }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    Engine::ThreadPool::Shared().Shutdown();
    return result;
}
