#include "core/widgets/snack_bar.h"
#include "kit_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QPushButton>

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

// The bar never costs the user a click or a keystroke: it sits clear of the page's controls where
// there is room, clicks pass through a bar without an action, and the field typed in keeps the
// keyboard whatever the bar shows.
TEST_F(SnackBarTest, TheBarNeverCoversOrSwallowsAClick)
{
    struct Case {
        const char* what;
        int rows; // rows of buttons filling the window from its foot
        bool withAction;
        bool clear; // a place clear of every control exists
    };
    const Case cases[] = {
        {"an add button at the foot", 1, false, true},
        {"two rows of entry buttons", 2, false, true},
        {"a window full of buttons", 10, false, false},
        {"a bar with an action", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget page;
        page.resize(800, 600);
        auto* name = new QLineEdit(&page);
        name->setGeometry(20, 20, 300, 32);
        QList<QPushButton*> buttons;
        int clicks = 0;
        for (int row = 0; row < c.rows; ++row) {
            auto* button = new QPushButton(QStringLiteral("+ ADD CUSTOMER"), &page);
            button->setGeometry(250, 600 - 16 - 48 - row * 56, 300, 48);
            QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
            buttons << button;
        }
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        name->setFocus();
        if (c.withAction)
            SnackBar::showWithAction(&page, "Customer added successfully!", SnackKind::success, "UNDO", [] {});
        else
            SnackBar::show(&page, "Customer added successfully!", SnackKind::success);
        QWidget* bar = SnackBar::current();
        ASSERT_TRUE(bar);
        bool covers = false;
        for (QPushButton* b : buttons)
            covers = covers || bar->geometry().intersects(b->geometry());
        EXPECT_EQ(covers, !c.clear) << "bar at " << bar->geometry().y();
        EXPECT_GE(bar->geometry().top(), 0);
        for (QPushButton* b : buttons)
            QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, b->geometry().center());
        EXPECT_EQ(clicks, c.rows) << "every button took its click with the bar showing";
        name->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bilal"));
        EXPECT_EQ(name->text(), "Bilal") << "the keyboard stays with the field";
        SnackBar::dismiss();
    }
}

// A list whose rows carry their own actions (ADD TO CART painted on every card) leaves no clear
// place in the page's lower half: the bar goes to the top of the page, over its title, rather
// than over the rows and the add button at the foot.
TEST_F(SnackBarTest, WhereAListOfActionsFillsThePageTheBarGoesToTheTop)
{
    QWidget page;
    page.resize(400, 768);
    auto* bar = new QWidget(&page);
    bar->setGeometry(0, 0, 400, 56);
    (new QToolButton(bar))->setGeometry(8, 8, 40, 40);
    auto* list = new QListWidget(&page);
    list->setGeometry(0, 56, 400, 640);
    for (int i = 0; i < 30; ++i)
        list->addItem(QStringLiteral("Chai %1   ADD TO CART").arg(i));
    auto* add = new QPushButton(QStringLiteral("+ ADD ITEM"), &page);
    add->setGeometry(16, 768 - 16 - 48, 368, 48);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    SnackBar::show(&page, "Item saved!", SnackKind::success);
    QWidget* shown = SnackBar::current();
    ASSERT_TRUE(shown);
    const QRect at = shown->geometry();
    EXPECT_FALSE(at.intersects(add->geometry())) << "the add button stays in sight; bar at " << at.y();
    EXPECT_LT(at.bottom(), list->geometry().top() + at.height()) << "over the title, not down the list";
    EXPECT_GE(at.top(), 0);
}

} // namespace
} // namespace tv
