#include "core/widgets/snack_bar.h"
#include "kit_test.h"

#include <QtWidgets/QLabel>

namespace tv {
namespace {

class SnackBarTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        SnackBar::clearLast();
        window.resize(800, 600);
        window.show();
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        KitTest::TearDown();
    }
    QList<QWidget*> visibleBars() const
    {
        QList<QWidget*> bars;
        for (QWidget* w : window.findChildren<QWidget*>("snackBar"))
            if (w->isVisible())
                bars << w;
        return bars;
    }
    QWidget window;
};

TEST_F(SnackBarTest, ANewBarReplacesTheOldAndIsRecorded)
{
    auto* child = new QLabel("content", &window);
    SnackBar::show(child, "Customer saved", SnackKind::success);
    EXPECT_EQ(SnackBar::lastText(), "Customer saved");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);

    SnackBar::show(child, "Could not reach the server", SnackKind::error, std::chrono::seconds(4), IconKind::warning);
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Could not reach the server");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    const auto bars = visibleBars();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars.first()->findChild<QLabel*>("snackBarText")->text(), "Could not reach the server");
    // On the context's window, above its content, along the bottom edge.
    EXPECT_EQ(bars.first()->parentWidget(), &window);
    EXPECT_GT(bars.first()->geometry().top(), window.height() / 2);
    EXPECT_LE(bars.first()->geometry().bottom(), window.height());

    SnackBar::clearLast();
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(SnackBarTest, GoesAwayAfterItsDuration)
{
    SnackBar::show(&window, "Synced", SnackKind::info, std::chrono::milliseconds(1));
    ASSERT_NE(SnackBar::current(), nullptr);
    EXPECT_TRUE(test::waitUntil([] { return SnackBar::current() == nullptr; }));
    EXPECT_TRUE(visibleBars().isEmpty());
    EXPECT_EQ(SnackBar::lastText(), "Synced") << "the record outlives the bar";
}

TEST_F(SnackBarTest, TheBarSitsAboveAPagesBarOfMainButtons)
{
    auto* buttons = new QWidget(&window);
    buttons->setProperty("tvBottomBar", true);
    buttons->setGeometry(0, 520, 800, 80);
    buttons->show();
    SnackBar::show(&window, "Please enter your business name", SnackKind::error);
    ASSERT_EQ(visibleBars().size(), 1);
    const QRect bar = visibleBars().first()->geometry();
    EXPECT_LE(bar.bottom(), 520) << "the buttons stay free";
    buttons->hide();
    SnackBar::show(&window, "Saved", SnackKind::success);
    EXPECT_GT(visibleBars().first()->geometry().bottom(), 520) << "without such a bar it sits at the bottom";
}

} // namespace
} // namespace tv
