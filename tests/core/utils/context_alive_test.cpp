/*
 * Checks that a ContextAlive taken under a second AppContext reports gone and throws once that
 * context is destroyed, while one taken afterwards belongs to the fixture's context, which still
 * lives.
 */
#include "core/app_context.h"
#include "core/utils/context_alive.h"
#include "support/test_app.h"

#include <stdexcept>

namespace tv {
namespace {

using ContextAliveTest = test::AppTest;

TEST_F(ContextAliveTest, WorkTakenInAClosedContextStopsThere)
{
    auto other = std::make_unique<AppContext>(home() + "/counter-2");
    const ContextAlive alive = ContextAlive::take();
    EXPECT_NO_THROW(alive.check());
    other.reset();
    EXPECT_TRUE(alive.gone());
    EXPECT_THROW(alive.check(), std::runtime_error);
    EXPECT_FALSE(ContextAlive::take().gone()) << "the test's own context lives on";
}

} // namespace
} // namespace tv
