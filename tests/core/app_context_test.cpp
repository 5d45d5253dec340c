// The context's single services: who builds them with which context, and the order they go in.
#include "core/app_context.h"
#include "support/test_app.h"

#include <QtCore/QStringList>

#include <functional>

namespace tv {
namespace {

// What the probe services below write when they are destroyed.
QStringList& destroyedProbes()
{
    static QStringList names;
    return names;
}

// Built with the context, and keeps it.
struct ContextProbeTill {
    explicit ContextProbeTill(AppContext& c) : context(&c) {}
    ~ContextProbeTill() { destroyedProbes().append(QStringLiteral("till")); }
    AppContext* context;
};

// Built without one.
struct ContextProbeDrawer {
    ~ContextProbeDrawer() { destroyedProbes().append(QStringLiteral("drawer")); }
};

// Asks for a sibling while it is being built, so the sibling is created first.
struct ContextProbeReceipt {
    explicit ContextProbeReceipt(AppContext& c) : till(c.service<ContextProbeTill>()) {}
    ~ContextProbeReceipt() { destroyedProbes().append(QStringLiteral("receipt")); }
    ContextProbeTill& till;
};

using AppContextTest = test::AppTest;

TEST_F(AppContextTest, ServicesGoInReverseOrderOfCreation)
{
    struct Case {
        const char* name;
        std::function<void(AppContext&)> use;
        QStringList destroyed;
    };
    const QList<Case> cases{
        {"till then drawer",
         [](AppContext& c) {
             c.service<ContextProbeTill>();
             c.service<ContextProbeDrawer>();
         },
         {"drawer", "till"}},
        {"drawer then till, asked twice",
         [](AppContext& c) {
             c.service<ContextProbeDrawer>();
             c.service<ContextProbeTill>();
             c.service<ContextProbeDrawer>();
         },
         {"till", "drawer"}},
        {"a receipt builds its till first and goes before it",
         [](AppContext& c) {
             c.service<ContextProbeDrawer>();
             c.service<ContextProbeReceipt>();
         },
         {"receipt", "till", "drawer"}},
    };
    for (const Case& row : cases) {
        destroyedProbes().clear();
        auto device = std::make_unique<AppContext>(home() + "/order");
        row.use(*device);
        EXPECT_TRUE(destroyedProbes().isEmpty()) << row.name;
        device.reset();
        EXPECT_EQ(destroyedProbes(), row.destroyed) << row.name;
    }
}

TEST_F(AppContextTest, AServiceBuiltWithTheContextKeepsThatContext)
{
    AppContext& a = context();
    auto b = std::make_unique<AppContext>(home() + "/counter-b");
    ASSERT_EQ(&AppContext::current(), b.get());

    // Asked for while b is current, a's service still belongs to a.
    ContextProbeTill& tillOfA = a.service<ContextProbeTill>();
    EXPECT_EQ(tillOfA.context, &a);
    EXPECT_EQ(b->service<ContextProbeTill>().context, b.get());
    EXPECT_NE(&tillOfA, &b->service<ContextProbeTill>()) << "one till per context";
    EXPECT_EQ(&a.service<ContextProbeReceipt>().till, &tillOfA) << "a sibling comes from the same context";
    EXPECT_EQ(&a.service<ContextProbeTill>(), &tillOfA) << "single per context";
    b.reset();
    destroyedProbes().clear();
}

} // namespace
} // namespace tv
