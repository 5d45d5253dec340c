// The console's merchants: the search by name in any case or by phone as typed, rows built only
// in sight over ten thousand merchants, a block that waits for the backend's answer, and add and
// delete that say only what happened to the console's list.
#include "console_test_fixture.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/pooled_card_list.h"
#include "features/admin/screens/merchants_view.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace tv {
namespace {

using namespace test;

// Drives the merchants view inside a whole console, with the merchant list held in the provider's
// state. The view tests fill that list with showMerchants(), open the view with openMerchants(),
// then type and click through named widgets and compare the tiles, the state and the last snack.
// view() and tileOf() need the console to be open first. Where the outcome of an add or delete is
// up to the store, the test reads the state and expects the message to agree with it.
class ConsoleMerchantsTest : public ConsoleTest {
protected:
    AdminDashboardScreen& openMerchants()
    {
        AdminDashboardScreen& console = openConsole();
        console.selectView(admin::ConsoleViewIndex::merchants);
        settle();
        return console;
    }
    QWidget* view() const { return m_console->shownView(); }
    // Looks at visible tiles only and gives null for a merchant that is filtered out or out of
    // sight. Look the tile up again after the list has changed instead of keeping the pointer.
    QWidget* tileOf(const QString& name) const
    {
        for (auto* tile : view()->findChildren<QWidget*>("merchantTile"))
            if (tile->isVisible() && labelText(tile, "merchantName") == name)
                return tile;
        return nullptr;
    }
    // Asks the provider's state and not the view, so a merchant hidden by the search still counts
    // as listed.
    static bool listed(const QString& id)
    {
        const auto& ms = adminProvider().state().merchants;
        return std::any_of(ms.begin(), ms.end(), [&](const AdminMerchant& m) { return m.id == id; });
    }
};

TEST_F(ConsoleMerchantsTest, TheFilterFindsNamesInAnyCaseAndPhonesAsTyped)
{
    QList<AdminMerchant> merchants = fiveMerchants();
    merchants << merchant("m6", "", "0300 ABC");
    struct Row {
        const char* query;
        QList<int> rows;
    };
    // The numbers are positions in the unfiltered list. 0300 finds the first phone and the sixth,
    // 1234567 is in the first five, and ABC matches the sixth by phone alone, since its name is
    // empty.
    const Row rows[] = {
        {"", {0, 1, 2, 3, 4, 5}},
        {"CHAI", {2}},
        {"store", {1}},
        {"0300", {0, 5}},
        {"1234567", {0, 1, 2, 3, 4}},
        {"abc", {}}, // the phone is not folded
        {"ABC", {5}},
        {"Zubair", {}},
    };
    QStringList lower;
    // One folded name per merchant, in the same order as the merchants. With or without this list
    // the filter has to give the same rows.
    for (const AdminMerchant& m : merchants)
        lower << m.name.toLower();
    for (const Row& r : rows) {
        EXPECT_EQ(admin::filterMerchants(merchants, QString::fromUtf8(r.query)), r.rows) << r.query;
        EXPECT_EQ(admin::filterMerchants(merchants, QString::fromUtf8(r.query), &lower), r.rows) << r.query << " with folded names";
    }
}

TEST_F(ConsoleMerchantsTest, TheListShowsWhatPassesOrSaysNoneDoes)
{
    showMerchants(fiveMerchants());
    openMerchants();
    auto* search = view()->findChild<QLineEdit*>("merchantSearch");
    auto* none = view()->findChild<QLabel*>("noMerchantsText");
    ASSERT_TRUE(search && none);
    EXPECT_FALSE(none->isVisible());
    QWidget* bilal = tileOf("Bilal Store");
    ASSERT_TRUE(bilal);
    EXPECT_EQ(labelText(bilal, "merchantStatus"), "Blocked");
    EXPECT_EQ(labelText(bilal, "merchantDetail"), "General • 03111234567");
    EXPECT_EQ(labelText(bilal, "merchantAvatar"), "B");
    EXPECT_EQ(bilal->findChild<QPushButton*>("merchantBlockButton")->text(), "Unblock");
    QTest::keyClicks(search, "zubair");
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->text(), "No merchants found");
    search->clear();
    // The search is already cleared, so now the text can only come from the empty list.
    showMerchants({});
    EXPECT_TRUE(none->isVisible());
}

TEST_F(ConsoleMerchantsTest, TenThousandMerchantsCostAScreenfulOfRows)
{
    QList<AdminMerchant> many;
    // The number is padded to seven digits, so merchant 42 has the phone 03000000042 and the
    // phones are equally long.
    for (int i = 0; i < 10000; ++i)
        many << merchant(QStringLiteral("m%1").arg(i), QStringLiteral("Shop %1").arg(i), QStringLiteral("0300%1").arg(i, 7, 10, QLatin1Char('0')));
    showMerchants(many);
    openMerchants();
    auto* list = view()->findChild<PooledCardList*>("merchantsList");
    ASSERT_TRUE(list);
    EXPECT_LT(list->cardCount(), 40) << "rows exist only for what is in sight";
    // The merchant sits at the far end of the list and is typed in lower case, so its tile appears
    // only if the filter ran and brought it into sight.
    QTest::keyClicks(view()->findChild<QLineEdit*>("merchantSearch"), "shop 9999");
    EXPECT_TRUE(tileOf("Shop 9999"));
    EXPECT_LT(list->cardCount(), 40);
}

TEST_F(ConsoleMerchantsTest, ARefusedBlockLeavesTheStatusAndSaysWhy)
{
    showMerchants(fiveMerchants());
    openMerchants();
    // Bilal Store starts out blocked, so its pass covers a refused unblock.
    for (const char* name : {"Ali Traders", "Bilal Store"}) {
        SCOPED_TRACE(name);
        // Otherwise the wait below could end on the snack of the pass before.
        SnackBar::clearLast();
        QWidget* tile = tileOf(QString::fromUtf8(name));
        ASSERT_TRUE(tile);
        const QString status = labelText(tile, "merchantStatus");
        auto* block = tile->findChild<QPushButton*>("merchantBlockButton");
        const QString label = block->text();
        block->click();
        // The store in this test has no backend to write to: it refuses.
        ASSERT_TRUE(waitUntil([&] { return !SnackBar::lastText().isEmpty() && tileOf(QString::fromUtf8(name)) &&
                                           tileOf(QString::fromUtf8(name))->findChild<QPushButton*>("merchantBlockButton")->isEnabled(); },
                              std::chrono::seconds(20)));
        // Looked up again, because the list may have rebuilt or reassigned its tiles while the
        // answer was awaited.
        tile = tileOf(QString::fromUtf8(name));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(SnackBar::lastText().startsWith(QString::fromUtf8(name))) << SnackBar::lastText().toStdString();
        EXPECT_EQ(labelText(tile, "merchantStatus"), status);
        EXPECT_EQ(tile->findChild<QPushButton*>("merchantBlockButton")->text(), label);
        EXPECT_TRUE(m_console->fields().merchantStatusSaving.isEmpty());
    }
}

TEST_F(ConsoleMerchantsTest, AddingAsksForBothFieldsAndClaimsOnlyWhatTheListShows)
{
    showMerchants(fiveMerchants());
    openMerchants();
    button("merchantsAddButton")->click();
    settle();
    auto* dialog = shownDialog("addMerchantDialog");
    ASSERT_TRUE(dialog);
    struct Row {
        const char* name;
        const char* phone;
    };
    // Both empty, phone empty, name empty: one empty field is enough to refuse, and the same
    // dialog stays in use through the three attempts.
    for (const Row& r : {Row{"", ""}, Row{"Faisal Mart", ""}, Row{"", "03001112223"}}) {
        SnackBar::clearLast();
        dialog->findChild<QLineEdit*>("addMerchantName")->setText(QString::fromUtf8(r.name));
        dialog->findChild<QLineEdit*>("addMerchantPhone")->setText(QString::fromUtf8(r.phone));
        buttonIn(dialog, "addMerchantConfirm")->click();
        settle();
        EXPECT_TRUE(dialog->isVisible()) << "an empty field keeps the dialog open";
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::refused);
        EXPECT_EQ(adminProvider().state().merchants.size(), 5);
    }
    SnackBar::clearLast();
    dialog->findChild<QLineEdit*>("addMerchantName")->setText(QStringLiteral(" Faisal Mart "));
    dialog->findChild<QLineEdit*>("addMerchantPhone")->setText(QStringLiteral("03001112223"));
    buttonIn(dialog, "addMerchantConfirm")->click();
    settle();
    const auto& after = adminProvider().state().merchants;
    // The size is tested first, so first() is not reached on an empty list. A new merchant is
    // expected at the front with its blanks kept; shown then decides which message is right.
    const bool shown = after.size() == 6 && after.first().name == QLatin1String(" Faisal Mart ");
    // Whatever the store did, the message says exactly that, and never that an account exists.
    EXPECT_EQ(SnackBar::lastKind() == SnackKind::success, shown) << SnackBar::lastText().toStdString();
    if (shown)
        EXPECT_TRUE(SnackBar::lastText().contains("Shown in this list until the next refresh")) << SnackBar::lastText().toStdString();
    EXPECT_FALSE(SnackBar::lastText().contains("successfully"));
}

TEST_F(ConsoleMerchantsTest, DeleteAsksAndSaysTheAccountStays)
{
    showMerchants(fiveMerchants());
    openMerchants();
    auto clickDelete = [&] {
        // click is invoked by name, so the button's class does not matter as long as it has such a
        // slot.
        QMetaObject::invokeMethod(tileOf("Chai Corner")->findChild<QObject*>("merchantDeleteButton"), "click");
        settle();
        return shownDialog("deleteMerchantDialog");
    };
    QDialog* dialog = clickDelete();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(static_cast<AppDialog*>(dialog)->titleLabel()->text(), "Delete Chai Corner?");
    EXPECT_TRUE(labelText(dialog, "deleteMerchantText").contains("not deleted"));
    buttonIn(dialog, "deleteMerchantCancel")->click();
    settle();
    EXPECT_TRUE(listed("m3"));
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    dialog = clickDelete();
    ASSERT_TRUE(dialog);
    buttonIn(dialog, "deleteMerchantConfirm")->click();
    settle();
    // The store may keep the merchant, so the test accepts either outcome and requires a success
    // message exactly when m3 has left the list.
    const bool gone = !listed("m3");
    EXPECT_EQ(SnackBar::lastKind() == SnackKind::success, gone) << SnackBar::lastText().toStdString();
    if (gone)
        EXPECT_TRUE(SnackBar::lastText().contains("No account was deleted")) << SnackBar::lastText().toStdString();
}

} // namespace
} // namespace tv
