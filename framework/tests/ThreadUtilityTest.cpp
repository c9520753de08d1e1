/*
 * Tests how callbacks are handed to the main thread: calls from a worker wait in a queue, while
 * calls made on the main thread run immediately.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameworkFixture.h"
#include "UtilityFixture.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ExtensionMethods.h"
#include "framework/utility/Json.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/SmartProperty.h"
#include "framework/utility/ThreadUtility.h"

using namespace Velloran;
namespace ext = Velloran::ExtensionMethods;
namespace utilitytests {

TEST_F(UtilityTest, CallbacksFromOtherThreadsRunOnTheMainThreadInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) ThreadUtility::ExecuteOnMainThread([&order, i] { order.push_back(i); });
    });
    // Joining first ensures that all three callbacks are queued, so the empty list proves that
    // none ran on the worker.
    worker.join();
    EXPECT_TRUE(order.empty());
    ThreadUtility::ExecuteOnMainThread([&] { order.push_back(99); });  // main thread: at once
    ThreadUtility::InvokeAwaitingCallbacks();
    // 99 overtakes the queued 0, 1 and 2, which keep their own order.
    EXPECT_EQ(order, (std::vector<int>{99, 0, 1, 2}));
    EXPECT_TRUE(ThreadUtility::IsMainThread());
}

}  // namespace utilitytests
