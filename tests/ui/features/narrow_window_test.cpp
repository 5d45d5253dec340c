// Every page the route table reaches works in a window from phone width to full screen: the
// window can be made that narrow, nothing scrolls sideways, and the page is laid out soundly on
// both sides of the desktop frame's breakpoint.
#include "app_main.h"
#include "core/routing/route_table.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "support/test_app.h"
#include "ui/features/layout_faults.h"
#include "ui/features/routed_pages.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace tv {
namespace {

constexpr int kPhoneWidth = 400;

// The horizontal scroll bars a user would see on the window.
QStringList sidewaysScrollBars(QWidget& window)
{
    QStringList shown;
    for (QScrollBar* bar : window.findChildren<QScrollBar*>()) {
        if (bar->orientation() != Qt::Horizontal || !bar->isVisibleTo(&window))
            continue;
        const QWidget* owner = bar->parentWidget() ? bar->parentWidget()->parentWidget() : nullptr;
        // A carousel (a row of chips a page slides through) scrolls sideways by design.
        if (owner && owner->property("tvCarousel").toBool())
            continue;
        shown << QStringLiteral("%1 '%2'").arg(owner ? QString::fromLatin1(owner->metaObject()->className()) : QStringLiteral("?"),
                                               owner ? owner->objectName() : QString());
    }
    return shown;
}

class NarrowWindowTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerPages();
        KitTheme::apply(isDarkProvider());
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        qApp->setStyleSheet(QString());
        AppTest::TearDown();
    }
};

TEST_F(NarrowWindowTest, EveryPageWorksFromPhoneWidthToFullScreen)
{
    // As the program builds it: a plain window whose layout holds the router's view.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RouterView(routerProvider(), &window));
    window.resize(1366, 768);
    window.show();
    int pages = 0;
    for (const QString& path : test::routedPaths()) {
        routerProvider().go(path);
        test::settle();
        ++pages;
        for (const int width : {kPhoneWidth, 849, 850, 1366}) {
            const QString shown = QStringLiteral("%1 at %2 px").arg(path).arg(width);
            SCOPED_TRACE(shown.toStdString());
            window.resize(width, 768);
            test::settleLayout();
            EXPECT_LE(window.minimumSizeHint().width(), kPhoneWidth) << "the window can be made phone-narrow";
            EXPECT_EQ(window.width(), width) << "the window takes the width it is given";
            const QStringList bars = sidewaysScrollBars(window);
            EXPECT_TRUE(bars.isEmpty()) << "scrolls sideways in " << bars.join(QStringLiteral(", ")).toStdString();
            test::expectSoundLayout(QStringLiteral("narrow %1").arg(shown), window);
        }
    }
    EXPECT_GT(pages, 20) << "the walk reached the pages";
}

} // namespace
} // namespace tv
