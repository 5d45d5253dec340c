// The voucher register: its list states, the cards of approved, draft and cancelled vouchers,
// the filters (type chips, date range, status, a search whose "%" and "_" match themselves),
// reading a long book a page at a time, the ways in and out, and its pictures on a phone and a
// shop PC, in Urdu.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/router_view.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/shell/models/sidebar_entries.h"
#include "features/vouchers/screens/voucher_list_screen.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/widgets/voucher_card.h"
#include "features/vouchers/widgets/voucher_card_list.h"
#include "features/vouchers/widgets/voucher_type_chip_row.h"
#include "l10n/translate.h"
#include "support/held_worker.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <functional>

namespace tv {
namespace voucher_register_screen_test {

using namespace test;

const QVariantMap kOwnerSession{{"role", "owner"}, {"permission_level", 4}, {"is_active", true}};

struct Voucher {
    const char* number;
    const char* type;
    const char* status = "approved";
    const char* party = nullptr;
    const char* account = nullptr;
    const char* narration = nullptr;
    const char* reference = nullptr;
    const char* method = "cash";
    double total = 100;
};

class VoucherRegisterTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DeviceSessionService::instance().setSession(kOwnerSession);
        business = run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
        ProviderScope& scope = context().scope();
        voucherFilterTypeProvider(scope).setState(std::nullopt);
        voucherFilterStatusProvider(scope).setState(std::nullopt);
        voucherFilterDateRangeProvider(scope).setState(std::nullopt);
        voucherSearchQueryProvider(scope).setState(QString());
    }
    void TearDown() override
    {
        screen.reset();
        settle();
        chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // Listed newest first: each later voucher is a day older.
    void seed(std::initializer_list<Voucher> vouchers)
    {
        int n = 0;
        for (const Voucher& v : vouchers) {
            const QDateTime at = QDateTime(QDate(2025, 3, 5), QTime(10, 0)).addDays(-n++);
            auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
            db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, party_name, account_name,"
                     " narration, reference_no, payment_method, total_amount, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {QStringLiteral("id-") + QLatin1String(v.number), business, QLatin1String(v.number), QLatin1String(v.type),
                      at.toString(Qt::ISODateWithMs), QLatin1String(v.status), text(v.party), text(v.account), text(v.narration),
                      text(v.reference), QLatin1String(v.method), v.total, at.toString(Qt::ISODateWithMs)});
        }
    }
    void seedMany(int count)
    {
        SqliteTransaction tx(db());
        for (int i = 0; i < count; ++i) {
            const QString at = QDateTime(QDate(2025, 1, 1), QTime(9, 0)).addSecs(-60 * i).toString(Qt::ISODateWithMs);
            db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, party_name, payment_method,"
                     " total_amount, created_at) VALUES (?, ?, ?, 'receipt', ?, 'approved', 'Khalid', 'cash', 10, ?)",
                     {QStringLiteral("many-%1").arg(i), business, QStringLiteral("RV-%1").arg(i + 1, 4, 10, QLatin1Char('0')), at, at});
        }
        tx.commit();
    }
    VouchersListNotifier& list() { return vouchersListProvider(context().scope()); }

    VoucherListScreen* open(int width = 1366, int height = 768)
    {
        list().invalidate();
        screen = std::make_unique<VoucherListScreen>();
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return list().state().loaded() || list().state().status == ListState<VoucherModel>::Status::error; }));
        settle();
        return screen.get();
    }
    int shownPage() const { return namedChild<QStackedWidget>(screen.get(), "voucherListPages")->currentIndex(); }
    QWidget* page() const { return namedChild<QStackedWidget>(screen.get(), "voucherListPages")->currentWidget(); }
    QStringList numbersShown() const
    {
        QStringList numbers;
        for (const VoucherModel& v : screen->shownVouchers())
            numbers << v.voucherNumber;
        return numbers;
    }
    bool settledOn(const QStringList& numbers)
    {
        return waitUntil([&] { return list().state().loaded() && numbersShown() == numbers; });
    }
    VoucherCard* card(const char* number) { return screen->cardList()->cardFor(QStringLiteral("id-") + QLatin1String(number)); }

    QString business;
    std::unique_ptr<VoucherListScreen> screen;
};

TEST_F(VoucherRegisterTest, ItShowsLoadingErrorEmptyAndTheSamplesRowForAShortList)
{
    // Loading: the worker held, the read waits and a progress circle shows.
    {
        HeldWorker held(context().service<OfflineDatabase>());
        screen = std::make_unique<VoucherListScreen>();
        list().invalidate();
        screen->resize(900, 700);
        screen->show();
        settle();
        EXPECT_EQ(page()->objectName(), "voucherListLoading");
    }
    ASSERT_TRUE(waitUntil([&] { return list().state().loaded(); }));
    settle();
    EXPECT_EQ(page()->objectName(), "voucherListEmpty");
    EXPECT_EQ(labelText(page(), "voucherListEmptyTitle"), "No vouchers found.");
    EXPECT_TRUE(namedChild<QPushButton>(page(), "voucherListEmptyDemo")->isVisible());
    EXPECT_EQ(namedChild<QPushButton>(page(), "voucherListEmptyDemo")->text(), "Load All 16 Voucher Types Demo");
    screen.reset();

    struct Case {
        const char* name;
        int vouchers;
        bool samplesRow;
    };
    for (const Case& c : {Case{"one voucher", 1, true}, Case{"four vouchers", 4, true}, Case{"five vouchers", 5, false}}) {
        SCOPED_TRACE(c.name);
        db().run("DELETE FROM vouchers");
        for (int i = 0; i < c.vouchers; ++i)
            seed({{i == 0 ? "JV-1" : i == 1 ? "JV-2" : i == 2 ? "JV-3" : i == 3 ? "JV-4" : "JV-5", "journal"}});
        open(900, 700);
        EXPECT_EQ(page()->objectName(), "voucherListBox");
        EXPECT_EQ(int(screen->shownVouchers().size()), c.vouchers);
        QWidget* samples = namedChild<QWidget>(screen.get(), "voucherListSamples");
        EXPECT_EQ(samples->isVisible(), c.samplesRow);
        if (c.samplesRow) {
            EXPECT_EQ(namedChild<QPushButton>(samples, "voucherListSamplesDemo")->text(), "Load 16 Samples");
            // Right under the last card, not at the foot of the window.
            EXPECT_LE(samples->mapTo(screen.get(), QPoint()).y(),
                      screen->cardList()->mapTo(screen.get(), QPoint()).y() + screen->cardList()->contentHeight() + 12);
        }
        screen.reset();
    }

    // A failed read says so after "Error: " and keeps the filters usable; a change reads again.
    db().run("ALTER TABLE vouchers RENAME TO vouchers_away");
    open(900, 700);
    EXPECT_EQ(page()->objectName(), "voucherListError");
    EXPECT_TRUE(labelText(screen.get(), "voucherListError").startsWith("Error: ")) << labelText(screen.get(), "voucherListError").toStdString();
    db().run("ALTER TABLE vouchers_away RENAME TO vouchers");
    screen->chipRow()->chip(VoucherType::journal)->click();
    ASSERT_TRUE(waitUntil([&] { return list().state().loaded(); }));
    settle();
    EXPECT_EQ(page()->objectName(), "voucherListBox");
    EXPECT_EQ(screen->shownVouchers().size(), 5);
}

TEST_F(VoucherRegisterTest, CardsShowTypeNumberSubjectDateAmountAndStatus)
{
    seed({{"RV-1", "receipt", "approved", "Khalid Traders", "Cash in Hand", "paid in full", nullptr, "bank", 1250.5},
          {"JV-1", "journal", "draft", nullptr, nullptr, "Rent for March", nullptr, "cash", 100},
          {"PV-1", "payment", "cancelled", nullptr, "Meezan Bank", nullptr, nullptr, "cash", 75},
          {"OB-1", "openingBalance", "approved", nullptr, nullptr, nullptr}});
    open();
    struct Row {
        const char* number;
        const char* badge;
        const char* subject;
        const char* date;
        const char* amount;
        bool struck;
        const char* status;
        QColor statusColour;
    };
    const Row rows[] = {
        {"RV-1", "Receipt", "Khalid Traders", "5/3/2025 \u2022 BANK", "PKR 1250.50", false, "APPROVED", QColor(0x4C, 0xAF, 0x50)},
        {"JV-1", "Journal", "Rent for March", "4/3/2025 \u2022 CASH", "PKR 100.00", false, "DRAFT", QColor(0x9E, 0x9E, 0x9E)},
        {"PV-1", "Payment", "Meezan Bank", "3/3/2025 \u2022 CASH", "PKR 75.00", true, "CANCELLED", QColor(0xF4, 0x43, 0x36)},
        {"OB-1", "Opening Bal", "General Ledger", "2/3/2025 \u2022 CASH", "PKR 100.00", false, "APPROVED", QColor(0x4C, 0xAF, 0x50)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        VoucherCard* c = card(r.number);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->numberText(), QLatin1String(r.number));
        EXPECT_EQ(c->typeBadgeText(), QLatin1String(r.badge));
        EXPECT_EQ(c->subjectText(), QLatin1String(r.subject));
        EXPECT_EQ(c->dateText(), QString::fromUtf8(r.date));
        EXPECT_EQ(c->amountText(), QLatin1String(r.amount));
        EXPECT_EQ(c->amountStruckThrough(), r.struck);
        EXPECT_EQ(c->statusText(), QLatin1String(r.status));
        EXPECT_EQ(c->statusColour(), r.statusColour);
    }
    EXPECT_EQ(card("PV-1")->amountColour(), QColor(0x9E, 0x9E, 0x9E)) << "a cancelled amount is grey";
    EXPECT_EQ(card("RV-1")->amountColour(), QColor(0x10, 0xB9, 0x81)) << "else the type colour";
}

TEST_F(VoucherRegisterTest, ChipsStatusDatesAndSearchNarrowTheList)
{
    seed({{"RV-1", "receipt", "approved", "Ali_Khan", nullptr, nullptr, "INV-1001"},
          {"JV-1", "journal", "draft", nullptr, nullptr, "Discount 10% off"},
          {"JV-2", "journal", "approved", nullptr, nullptr, "Discount 100 off"},
          {"PV-1", "payment", "cancelled", "AliXKhan"}});
    const QStringList all{"RV-1", "JV-1", "JV-2", "PV-1"};
    open();
    ASSERT_EQ(numbersShown(), all);
    ProviderScope& scope = context().scope();

    // The selected chip tapped again clears the filter; "All Vouchers" is chosen again.
    screen->chipRow()->chip(VoucherType::journal)->click();
    ASSERT_TRUE(settledOn({"JV-1", "JV-2"}));
    screen->chipRow()->chip(VoucherType::journal)->click();
    ASSERT_TRUE(settledOn(all));
    EXPECT_TRUE(screen->chipRow()->chip(std::nullopt)->isChecked());

    auto* status = namedChild<QComboBox>(screen.get(), "voucherListStatus");
    // No status chosen shows the menu's hint.
    auto menuText = [status] { return status->currentIndex() < 0 ? status->placeholderText() : status->currentText(); };
    EXPECT_EQ(menuText(), "Status: All");
    struct StatusCase {
        int entry;
        QStringList shown;
        const char* menu;
    };
    for (const StatusCase& c : {StatusCase{2, {"JV-1"}, "Draft"}, StatusCase{3, {"PV-1"}, "Cancelled"},
                                StatusCase{1, {"RV-1", "JV-2"}, "Approved / Posted"}, StatusCase{0, all, "Status: All"}}) {
        SCOPED_TRACE(c.menu);
        screen->chooseStatus(c.entry);
        ASSERT_TRUE(settledOn(c.shown));
        EXPECT_EQ(menuText(), QLatin1String(c.menu));
    }

    // Dates: the chip names the days without the year; the cross clears them and goes.
    auto* dates = namedChild<QPushButton>(screen.get(), "voucherListDates");
    auto* clear = namedChild<QToolButton>(screen.get(), "voucherListClearDates");
    EXPECT_EQ(dates->text(), "All Dates");
    EXPECT_FALSE(clear->isVisible());
    voucherFilterDateRangeProvider(scope).setState(VoucherDateRange{QDateTime(QDate(2025, 3, 3), QTime(0, 0)), QDateTime(QDate(2025, 3, 4), QTime(0, 0))});
    ASSERT_TRUE(settledOn({"JV-1", "JV-2"})) << "the last day counts whole";
    EXPECT_EQ(dates->text(), "3/3 - 4/3");
    EXPECT_TRUE(clear->isVisible());
    clear->click();
    ASSERT_TRUE(settledOn(all));
    EXPECT_EQ(dates->text(), "All Dates");
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(voucherRangeLabel(VoucherDateRange{QDateTime(QDate(2024, 5, 3), QTime(0, 0)), QDateTime(QDate(2024, 5, 9), QTime(0, 0))}), "3/5 - 9/5");

    // The picker closed without a choice clears a range that was set.
    voucherFilterDateRangeProvider(scope).setState(VoucherDateRange{QDateTime(QDate(2025, 3, 3), QTime(0, 0)), QDateTime(QDate(2025, 3, 4), QTime(0, 0))});
    ASSERT_TRUE(settledOn({"JV-1", "JV-2"}));
    startDetached(screen->pickDateRange());
    ASSERT_TRUE(waitUntil([&] { return screen->window()->findChild<DateRangePickerDialog*>() != nullptr; }));
    screen->window()->findChild<DateRangePickerDialog*>()->reject();
    ASSERT_TRUE(settledOn(all));
    EXPECT_EQ(voucherFilterDateRangeProvider(scope).state(), std::nullopt);

    // Search: the hint names what is searched; "%" and "_" typed match only themselves.
    auto* search = namedChild<QLineEdit>(screen.get(), "voucherListSearch");
    EXPECT_FALSE(search->isVisible());
    screen->toggleSearch();
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->placeholderText(), "Search by number, party, narration, reference...");
    struct SearchCase {
        const char* typed;
        QStringList shown;
    };
    for (const SearchCase& c : {SearchCase{"10%", {"JV-1"}}, SearchCase{"%", {"JV-1"}}, SearchCase{"i_K", {"RV-1"}},
                                SearchCase{"_", {"RV-1"}}, SearchCase{"inv-1001", {"RV-1"}}, SearchCase{"100", {"RV-1", "JV-2"}},
                                SearchCase{"75", {}}, SearchCase{"  rv-1 ", {"RV-1"}}}) {
        SCOPED_TRACE(c.typed);
        search->clear();
        QTest::keyClicks(search, QString::fromUtf8(c.typed));
        ASSERT_TRUE(settledOn(c.shown)) << numbersShown().join(',').toStdString();
        EXPECT_EQ(page()->objectName(), c.shown.isEmpty() ? "voucherListEmpty" : "voucherListBox");
    }
    // Closing the search clears it.
    screen->toggleSearch();
    EXPECT_EQ(voucherSearchQueryProvider(scope).state(), "");
    ASSERT_TRUE(settledOn(all));
}

TEST_F(VoucherRegisterTest, ALongBookIsReadAPageAtATimeAsTheUserScrolls)
{
    seedMany(2 * VouchersListNotifier::kPage + 20);
    open(900, 700);
    EXPECT_EQ(screen->shownVouchers().size(), VouchersListNotifier::kPage) << "the first page only";
    EXPECT_LT(screen->cardList()->cardCount(), 20) << "cards for the rows in sight, not one per voucher";
    QScrollBar* bar = screen->cardList()->verticalScrollBar();
    for (int pages = 2; pages <= 3; ++pages) {
        bar->setValue(bar->maximum());
        const qsizetype expected = std::min<qsizetype>(pages * VouchersListNotifier::kPage, 2 * VouchersListNotifier::kPage + 20);
        ASSERT_TRUE(waitUntil([&] { return list().state().loaded() && screen->shownVouchers().size() == expected; }))
            << screen->shownVouchers().size();
    }
    settle();
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(voucherRegisterPageProvider(context().scope()).state(), 2) << "no read past the last page";
    EXPECT_EQ(screen->shownVouchers().first().voucherNumber, "RV-0001");
    EXPECT_EQ(screen->shownVouchers().last().voucherNumber, "RV-0120");
    QSet<QString> ids;
    for (const VoucherModel& v : screen->shownVouchers())
        ids.insert(v.id);
    EXPECT_EQ(ids.size(), 120) << "each voucher once";

    // Another filter starts again at the first page.
    screen->chipRow()->chip(VoucherType::receipt)->click();
    ASSERT_TRUE(waitUntil([&] { return list().state().loaded() && screen->shownVouchers().size() == VouchersListNotifier::kPage; }));
    EXPECT_EQ(voucherRegisterPageProvider(context().scope()).state(), 0);
}

// A change after the user scrolled to the third page reads the register again from the top:
// every row shown is the book's now, not the first pages as they were before the change.
TEST_F(VoucherRegisterTest, AChangeAfterScrollingReadsTheRegisterAgainFromTheTop)
{
    struct Case {
        const char* name;
        std::function<void()> announce;
    };
    const Case cases[] = {
        // As the entry form and the cancel do after the repository answered.
        {"a save", [this] {
             voucherRegisterChanged(context().scope());
             list().invalidate();
         }},
        // Rows of the voucher tables pulled from the backend.
        {"a sync", [this] { context().service<AppResetService>().reloadShowing({QStringLiteral("vouchers")}); }},
    };
    seedMany(2 * VouchersListNotifier::kPage + 20);
    int added = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(900, 700);
        QScrollBar* bar = screen->cardList()->verticalScrollBar();
        const qsizetype whole = 2 * VouchersListNotifier::kPage + 20 + added;
        while (voucherRegisterPageProvider(context().scope()).state() < 2) {
            const int before = voucherRegisterPageProvider(context().scope()).state();
            bar->setValue(bar->maximum());
            ASSERT_TRUE(waitUntil([&] { return list().state().loaded() && voucherRegisterPageProvider(context().scope()).state() > before; }));
        }
        ASSERT_TRUE(waitUntil([&] { return list().state().loaded() && screen->shownVouchers().size() == whole; }));
        settle();
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();

        // A new voucher at the top, one on the first page renamed, one on the second cancelled.
        ++added;
        const QString newest = QStringLiteral("RV-NEW-%1").arg(added);
        const QString at = QDateTime(QDate(2025, 1, 2), QTime(9, 0)).addSecs(added).toString(Qt::ISODateWithMs);
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, party_name, payment_method,"
                 " total_amount, created_at) VALUES (?, ?, ?, 'receipt', ?, 'approved', 'Sara', 'cash', 10, ?)",
                 {QStringLiteral("new-%1").arg(added), business, newest, at, at});
        db().run("UPDATE vouchers SET party_name = ? WHERE id = 'many-2'", {QStringLiteral("Renamed %1").arg(added)});
        db().run("UPDATE vouchers SET status = 'cancelled' WHERE id = 'many-60'");
        c.announce();
        ASSERT_TRUE(waitUntil([&] { return list().state().loaded() && !screen->shownVouchers().isEmpty() && screen->shownVouchers().first().voucherNumber == newest; }))
            << "the new voucher is missing from the top";
        const QList<VoucherModel>& shown = screen->shownVouchers();
        EXPECT_EQ(shown.size(), whole + 1);
        QSet<QString> ids;
        for (const VoucherModel& v : shown) {
            ids.insert(v.id);
            if (v.id == QLatin1String("many-2")) {
                EXPECT_EQ(v.partyName, QStringLiteral("Renamed %1").arg(added));
            }
            if (v.id == QLatin1String("many-60")) {
                EXPECT_EQ(v.status, VoucherModel::kCancelled);
            }
        }
        EXPECT_EQ(ids.size(), shown.size()) << "each voucher once";
        EXPECT_EQ(voucherRegisterPageProvider(context().scope()).state(), 2) << "the pages reached stay reached";
        EXPECT_GT(bar->value(), 0) << "the list stays near where the user was, " << scrolled;
    }
}

TEST_F(VoucherRegisterTest, ADemoLoadRunsOnceWithItsButtonsDisabledUntilItEnds)
{
    seed({{"RV-1", "receipt"}});
    open(900, 700);
    auto* demo = namedChild<QToolButton>(screen.get(), "voucherListDemo");
    auto* samples = namedChild<QPushButton>(screen.get(), "voucherListSamplesDemo");
    auto* empty = namedChild<QPushButton>(screen.get(), "voucherListEmptyDemo");
    auto dialogs = [&] {
        int shown = 0;
        for (QWidget* d : screen->window()->findChildren<QWidget*>("demoVouchersDialog"))
            shown += d->isVisible() ? 1 : 0;
        return shown;
    };
    demo->click();
    ASSERT_TRUE(waitUntil([&] { return dialogs() == 1; }));
    EXPECT_TRUE(screen->isSeeding());
    for (QWidget* button : {static_cast<QWidget*>(demo), static_cast<QWidget*>(samples), static_cast<QWidget*>(empty)})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(namedChild<QWidget>(demo, "voucherListDemoBusy")->isVisible());
    // A second press while it runs starts nothing.
    startDetached(screen->seedDemoVouchers());
    settle();
    EXPECT_EQ(dialogs(), 1);
    namedChild<QPushButton>(screen->window(), "demoVouchersCancel")->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isSeeding(); }));
    EXPECT_TRUE(demo->isEnabled());
    EXPECT_TRUE(samples->isEnabled());
    EXPECT_FALSE(namedChild<QWidget>(demo, "voucherListDemoBusy")->isVisible());

    // A counter without the add right is told so, and nothing is stored.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    samples->click();
    ASSERT_TRUE(waitUntil([&] { return !screen->isSeeding(); }));
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: This device does not have Add permission.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM vouchers").toLongLong(), 1);
    DeviceSessionService::instance().setSession(kOwnerSession);
}

TEST_F(VoucherRegisterTest, ItIsReachedFromTheSidebarAndOpensTheEntryDetailAndReports)
{
    EXPECT_TRUE(std::any_of(sidebarEntries().cbegin(), sidebarEntries().cend(),
                            [](const SidebarEntry& e) { return e.route == QLatin1String("/vouchers"); }));
    seed({{"RV-1", "receipt"}});
    registerVoucherListPage();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/vouchers"));
    settle();
    auto* shown = view.currentPage()->findChild<VoucherListScreen*>();
    if (!shown)
        shown = qobject_cast<VoucherListScreen*>(view.currentPage());
    ASSERT_TRUE(shown) << "the register itself, not the page of a later version";
    ASSERT_TRUE(waitUntil([&] { return shown->shownVouchers().size() == 1; }));
    settle();

    struct Way {
        const char* name;
        std::function<void()> press;
        const char* location;
    };
    const Way ways[] = {
        {"New Voucher", [&] { namedChild<QPushButton>(shown, "voucherListNew")->click(); }, "/vouchers/entry"},
        {"a card", [&] { shown->cardList()->cardFor("id-RV-1")->setFocus(); QTest::keyClick(shown->cardList()->cardFor("id-RV-1"), Qt::Key_Return); },
         "/vouchers/detail/id-RV-1"},
        {"Financial Reports", [&] { namedChild<QToolButton>(shown, "voucherListReports")->click(); }, "/vouchers/reports"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        w.press();
        ASSERT_TRUE(waitUntil([&] { return routerProvider().location() == QLatin1String(w.location); })) << routerProvider().location().toStdString();
        routerProvider().pop();
        settle();
        EXPECT_EQ(routerProvider().location(), "/vouchers");
    }
}

TEST_F(VoucherRegisterTest, PicturesOnAPhoneAndAShopPcInEnglishAndUrdu)
{
    seed({{"RV-0001", "receipt", "approved", "Khalid Traders", nullptr, nullptr, nullptr, "bank", 1250.5},
          {"JV-0001", "journal", "draft", nullptr, nullptr, "Rent for March"},
          {"PV-0001", "payment", "cancelled", nullptr, "Meezan Bank", nullptr, nullptr, "cash", 75},
          {"SAV-0001", "stockAdjustment", "approved"}});
    renderLooks(
        QStringLiteral("voucher_register"),
        [this] {
            list().invalidate();
            return new VoucherListScreen;
        },
        [this](QWidget& w) -> QWidget* {
            waitUntil([&] { return list().state().loaded() && static_cast<VoucherListScreen&>(w).shownVouchers().size() == 4; });
            return nullptr;
        },
        kWindowLooks);
    db().run("DELETE FROM vouchers");
    renderLooks(
        QStringLiteral("voucher_register_empty"),
        [this] {
            list().invalidate();
            return new VoucherListScreen;
        },
        [this](QWidget&) -> QWidget* {
            waitUntil([&] { return list().state().loaded(); });
            return nullptr;
        },
        kWindowLooks);

    // In Urdu every text is Urdu but the shop's own names and numbers and the types' codes.
    seed({{"RV-0001", "receipt", "approved", "Khalid Traders", nullptr, nullptr, nullptr, "bank", 1250.5},
          {"JV-0001", "journal", "draft", nullptr, nullptr, nullptr},
          {"PV-0001", "payment", "cancelled"}});
    chooseLanguage(QStringLiteral("ur"));
    for (const QSize size : {QSize(1366, 768), QSize(400, 800)}) {
        SCOPED_TRACE(size.width());
        open(size.width(), size.height());
        const QString name = QStringLiteral("voucher_register_urdu_%1").arg(size.width());
        expectSoundLayout(name, *screen);
        renderPng(*screen, name, size.width(), size.height());
        QStringList english;
        static const QRegularExpression codes(QStringLiteral("\\((RV|PV|JV|CV|SV|PurchV|SRV|PRV|EV|IV|ADV|OBV|SAV|DN|CN|PAYV)\\)|[A-Z]+V?-\\d+|Khalid Traders"));
        for (QString text : englishTextsShown(screen.get()))
            if (stillEnglish(text.remove(codes)))
                english << text;
        EXPECT_EQ(english.join(u'|').toStdString(), "");
        EXPECT_EQ(card("JV-0001")->subjectText(), translate(QStringLiteral("General Ledger")));
        for (VoucherType type : voucher_type::all()) {
            const QString label = screen->chipRow()->chip(type)->text();
            EXPECT_EQ(label, translate(voucher_type::shortLabel(type)) + " (" + voucher_type::code(type) + ")");
            EXPECT_TRUE(label.startsWith(translate(voucher_type::shortLabel(type))));
            EXPECT_FALSE(stillEnglish(label.section(" (", 0, 0))) << label.toStdString() << ": the type's label is Urdu";
        }
        EXPECT_NE(card("JV-0001")->subjectText(), "General Ledger");
        screen.reset();
        settle();
    }
}

} // namespace voucher_register_screen_test
} // namespace tv
