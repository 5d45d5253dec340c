// The strip over every page while the counter cannot reach the shop's server: it says the work
// is kept on this PC and how much has not reached the other counters, and goes once it is back.
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "features/shell/widgets/offline_bar.h"
#include "support/fake_plugins.h"
#include "support/render_png.h"
#include "support/test_app.h"
#include "ui/features/layout_faults.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

class OfflineBarTest : public test::AppTest {};

TEST_F(OfflineBarTest, AnOfflineCounterSaysSoAndCountsWhatWaits)
{
    QWidget window;
    window.resize(1366, 768);
    auto* column = new QVBoxLayout(&window);
    auto* bar = new OfflineBar(&window);
    column->addWidget(bar);
    column->addStretch(1);
    window.show();
    EXPECT_FALSE(bar->isVisible()) << "nothing to say while the server answers";

    test::fakeConnectivity().online = false;
    test::run(ConnectivityService::instance().initialize());
    ASSERT_TRUE(test::waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->textLabel()->text(), "Offline: the shop server cannot be reached. Work is kept on this PC.");

    // A write made offline: the strip counts it at its next look.
    SyncQueue::instance().enqueue(SyncOperation::insert, "c1", "customers", QVariantMap{{"id", "c1"}, {"name", "Ali"}});
    ASSERT_TRUE(test::waitUntil([&] { return bar->textLabel()->text().contains("1 change"); })) << bar->textLabel()->text().toStdString();
    EXPECT_EQ(bar->textLabel()->text(), "Offline: 1 change kept on this PC, not yet on the other counters.");
    test::expectSoundLayout("offline_bar", window);
    test::renderPng(window, "offline_bar", 1366, 768);
    window.resize(400, 700);
    test::expectSoundLayout("offline_bar_narrow", window);
    test::renderPng(window, "offline_bar_narrow", 400, 700);

    test::fakeConnectivity().set(true);
    EXPECT_TRUE(test::waitUntil([&] { return !bar->isVisible(); }));
}

} // namespace
} // namespace tv
