// The desktop launcher of every module: its twenty-two tiles in order, where each leads once the
// dialog has gone, the marks of modules that come later, its size and scrolling, English texts
// in Urdu, its own dark and light looks, and its pictures.
#include "core/utils/async.h"
#include "desktop_dashboard_fixture.h"
#include "features/dashboard/widgets/desktop_all_modules_dialog.h"
#include "features/dashboard/widgets/desktop_module_tile.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Opens the launcher over a plain home widget and checks what it lists, where its tiles lead, its
// limits of size, its language and its look. open() starts the dialog's coroutine detached,
// settles and finds the shown dialog among the application's widgets; the coroutine sets closed
// once the dialog has been answered. The tests then read the outcome from the router's stack or
// from the overlays on screen. SetUp puts the router at the dashboard, so a stack of one means the
// home alone. The home and closed must outlive the coroutine, which holds pointers to both.
class DesktopAllModulesDialogTest : public test::DesktopDashboardTest {
protected:
    void SetUp() override
    {
        DesktopDashboardTest::SetUp();
        routerProvider().go(QStringLiteral("/dashboard"));
        test::settle();
        home = std::make_unique<QWidget>();
        home->resize(1366, 768);
        home->show();
        test::settle();
    }
    void TearDown() override
    {
        // The home goes before the base fixture is taken down, with a settle between, so what its
        // end sets off still runs while the router and stores are up.
        home.reset();
        test::settle();
        DesktopDashboardTest::TearDown();
    }
    // Opens the dialog as the home's "View All" does, and answers it once it is shown.
    DesktopAllModulesDialog* open()
    {
        closed = false;
        // The flag and the host go in as parameters, not captures: a coroutine copies its
        // parameters into its frame, while captures would stay in the lambda object, which is gone
        // once this statement ends.
        startDetached([](bool* done, QWidget* host) -> QCoro::Task<> {
            co_await DesktopAllModulesDialog::show(host);
            *done = true;
        }(&closed, home.get()));
        test::settle();
        return shownDialog();
    }
    static DesktopAllModulesDialog* shownDialog()
    {
        // Visibility counts as well as type, because a dialog that was closed but not yet deleted
        // is still in this list.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<DesktopAllModulesDialog*>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
    // A sheet or dialog other than the launcher, shown over the home.
    static bool otherOverlayShown()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->isVisible() && !qobject_cast<DesktopAllModulesDialog*>(o))
                return true;
        return false;
    }
    static void closeOverlays()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w); o && o->isVisible())
                o->reject();
        // A message a tool left behind goes too, so the next row starts with a bare home.
        SnackBar::dismiss();
        test::settle();
    }

    std::unique_ptr<QWidget> home;
    bool closed = false;
};

TEST_F(DesktopAllModulesDialogTest, EachTileClosesTheDialogThenOpensItsModule)
{
    // Each row sets exactly one of route and sheet; the loop reads the sheet without a check when
    // route is null, so a row with neither would be undefined.
    struct Row {
        const char* title;
        const char* sub;
        const char* route;            // pushed on top of the home, or
        std::optional<HomeSheet> sheet; // opened over it
    };
    // The order is part of the test: row i is compared with tile i.
    const Row rows[] = {
        {"Calculator", "Smart Calculations", nullptr, HomeSheet::calculator},
        {"Business Card", "Digital Share Card", nullptr, HomeSheet::businessCard},
        {"Installments", "EMI & Monthly Plans", "/installments", {}},
        {"Vouchers", "Journal & Debit/Credit", "/vouchers", {}},
        {"Partnership", "Partners & Capital", "/partnership", {}},
        {"FBR Invoicing", "Digital Tax Invoices", "/fbr-settings", {}},
        {"Cash Counter", "Currency Note Counter", nullptr, HomeSheet::cashCounter},
        {"Parties", "Customers & Ledgers", "/customers", {}},
        {"Suppliers", "Vendor & Purchases", "/suppliers", {}},
        {"Cash Book", "In, Out & Wallet", "/cash_book", {}},
        {"Bank Accounts", "Banks & Wallets", "/party?tab=banks", {}},
        {"Expenses", "Daily Expense Book", "/expense_book", {}},
        {"Staff & Payroll", "Attendance & Salary", "/staff_book", {}},
        {"Multi-Device Sync", "POS Pairing & PINs", nullptr, HomeSheet::multiDevice},
        {"Stock Book", "Inventory & Alerts", "/inventory", {}},
        {"POS Billing", "Quick Checkout", "/pos", {}},
        {"Reports", "Ledgers & Statement", "/reports", {}},
        {"Transactions", "All Entries History", "/all-transactions", {}},
        {"Recycle Bin", "Restore Entries", nullptr, HomeSheet::recycleBin},
        {"Cloud Backup", "Google Drive & Local", "/backup", {}},
        {"Settings", "Business Profile", "/settings", {}},
        {"Help & Support", "Tutorials & Contact", "/help-support", {}},
    };
    DesktopAllModulesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // This stops the test on a wrong count, as the loop below indexes the tiles by row. The dialog
    // opened for it is closed again before the loop opens its own.
    ASSERT_EQ(dialog->tiles().size(), int(std::size(rows)));
    dialog->reject();
    test::settle();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.title);
        // The last row may have left a page on top of the home. Going to the dashboard brings the
        // stack back to one, so that a pushed page makes it two.
        routerProvider().go(QStringLiteral("/dashboard"));
        test::settle();
        dialog = open();
        ASSERT_NE(dialog, nullptr);
        DesktopModuleTile* tile = dialog->tiles()[i];
        // The tile goes with the dialog.
        const DesktopModule module = tile->module();
        EXPECT_EQ(module.title, r.title);
        EXPECT_EQ(module.sub, r.sub);
        tile->click();
        test::settle();
        EXPECT_EQ(shownDialog(), nullptr) << "the dialog has gone";
        EXPECT_TRUE(closed);
        if (r.route) {
            ASSERT_EQ(routerProvider().stack().size(), 2);
            // The whole location is compared with its query, as in "/party?tab=banks".
            EXPECT_EQ(routerProvider().location(), r.route);
            EXPECT_EQ(routerProvider().stack().first().location, "/dashboard");
        } else {
            EXPECT_EQ(module.sheet, r.sheet);
            EXPECT_EQ(routerProvider().stack().size(), 1) << "a tool opens over the home";
            // The business card is held to its sheet value and the unchanged stack only; the other
            // tools must also show an overlay.
            if (*r.sheet != HomeSheet::businessCard) {
                EXPECT_TRUE(otherOverlayShown());
            }
        }
        // An overlay left open would satisfy otherOverlayShown() for the next tool even if that
        // one never opened.
        closeOverlays();
    }
}

TEST_F(DesktopAllModulesDialogTest, ModulesOfALaterVersionAreMarkedAndTheCloseButtonCloses)
{
    DesktopAllModulesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    QStringList soon;
    for (DesktopModuleTile* t : dialog->tiles()) {
        if (t->marksSoon())
            soon << t->module().title;
        EXPECT_EQ(t->marksSoon(), !t->module().ready()) << t->module().title.toStdString();
    }
    // The comparison in the loop would also hold if every module were unready, so these four are
    // pinned by name.
    EXPECT_FALSE(soon.contains("Calculator"));
    EXPECT_FALSE(soon.contains("Cash Counter"));
    EXPECT_FALSE(soon.contains("Parties"));
    EXPECT_FALSE(soon.contains("Recycle Bin"));

    auto* close = test::namedChild<QToolButton>(dialog, "allModulesClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), "Close");
    close->click();
    test::settle();
    EXPECT_EQ(shownDialog(), nullptr);
    // The close button must also finish the awaited show(), and without going anywhere.
    EXPECT_TRUE(closed);
    EXPECT_EQ(routerProvider().stack().size(), 1);
}

TEST_F(DesktopAllModulesDialogTest, ItIs820WideAtMost700HighAndTheGridScrollsInALowWindow)
{
    DesktopAllModulesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    test::settleLayout();
    EXPECT_EQ(dialog->panel()->width(), 820);
    EXPECT_LE(dialog->panel()->height(), 700);
    // Four a row.
    const QList<DesktopModuleTile*> tiles = dialog->tiles();
    // The first and fourth tiles share a top and the fifth lies lower, so a row holds four;
    // twenty-two tiles make five full rows and one of two.
    EXPECT_EQ(tiles[0]->y(), tiles[3]->y());
    EXPECT_GT(tiles[4]->y(), tiles[0]->y());
    dialog->reject();
    test::settle();

    // A window of 420 is lower than the 700 the panel may take, so here the window sets the limit
    // and the rows have to scroll.
    home->resize(1000, 420);
    test::settle();
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    test::settleLayout();
    EXPECT_LE(dialog->panel()->height(), 420);
    EXPECT_GT(dialog->grid()->verticalScrollBar()->maximum(), 0) << "the rows scroll under the header";
    // The title's place is taken in the dialog's coordinates before the scroll, to be compared
    // with the one after it.
    const QPoint header = test::namedChild(dialog, "allModulesTitle")->mapTo(dialog, QPoint());
    dialog->grid()->verticalScrollBar()->setValue(dialog->grid()->verticalScrollBar()->maximum());
    test::settle();
    EXPECT_EQ(test::namedChild(dialog, "allModulesTitle")->mapTo(dialog, QPoint()), header) << "the header stays";
}

TEST_F(DesktopAllModulesDialogTest, ItReadsInUrduAndFollowsTheTheme)
{
    test::chooseLanguage(QStringLiteral("ur"));
    DesktopAllModulesDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const QStringList texts = test::textsShown(dialog);
    // The first check is needed for the second to mean something: a text without a translation
    // that came back in English would be found among the shown texts anyway.
    const auto expectUrdu = [&texts](const QString& english) {
        const QString urdu = translate(english);
        EXPECT_NE(urdu, english) << "no Urdu for " << english.toStdString();
        EXPECT_TRUE(texts.contains(urdu)) << english.toStdString();
    };
    expectUrdu(QStringLiteral("All Business Modules & Tools"));
    expectUrdu(QStringLiteral("Select any business tool to access its dedicated desktop workspace"));
    for (const DesktopModule& m : desktopAllModules()) {
        expectUrdu(m.title);
        expectUrdu(m.sub);
    }
    const QImage light = dialog->grab().toImage();
    useTheme(true);
    test::settle();
    // The same dialog must live through the switch; the lines below go on using its pointer.
    EXPECT_EQ(shownDialog(), dialog);
    const QImage dark = dialog->grab().toImage();
    // One point, 40 right of the panel's corner and 120 below it, is read in both pictures.
    // Comparing grey levels leaves the exact colours free to change.
    const QPoint inside = dialog->panel()->geometry().topLeft() + QPoint(40, 120);
    EXPECT_LT(qGray(dark.pixel(inside)), qGray(light.pixel(inside))) << "the dark set paints the dialog dark at once";
    EXPECT_EQ(dialog->tiles().size(), 22);
    dialog->reject();
    test::chooseLanguage(QStringLiteral("en"));
}

TEST_F(DesktopAllModulesDialogTest, Pictures)
{
    static constexpr Look looks[] = {
        {"light_desktop", false, false, 1366, 768},
        {"dark_desktop", true, false, 1366, 768},
        {"rtl_desktop", false, true, 1366, 768},
    };
    renderLooks(
        QStringLiteral("desktop_all_modules"), [] { return new QWidget; },
        [](QWidget& screen) -> QWidget* {
            // Built directly instead of through show(), as the renderer needs the dialog itself to
            // be returned; the screen is its parent and deletes it.
            auto* dialog = new DesktopAllModulesDialog(&screen);
            dialog->open();
            test::settle();
            return dialog;
        },
        looks);
}

} // namespace
} // namespace tv
