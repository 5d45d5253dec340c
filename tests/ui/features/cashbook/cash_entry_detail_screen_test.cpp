// The cash entry detail page on "/cash-entry-detail": the entry exactly in the business's
// currency, the route's map forms, the share text, an edit handed to the entry form, one delete
// through the cash store into the recycle bin, a refused delete that stays with its reason; the
// cash book report's direct print; and the page's pictures.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/ledger/party_link_helper.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "features/cashbook/screens/cash_entry_detail_pages.h"
#include "features/cashbook/screens/cash_entry_detail_screen.h"
#include "features/cashbook/screens/cash_entry_detail_texts.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/entry_form/screens/add_transaction_screen.h"
#include "features/entry_form/screens/entry_form_pages.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/fake_plugins.h"
#include "support/test_paths.h"
#include "ui/features/ledger/entry_detail_fixture.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

// Each case seeds an entry with storedCash(), opens the page over the dashboard with open() or
// push(), and reads it back by object name through text(), shown() and find(). The router and the
// stores are reached through global providers, so the page, the test and the entry form work on
// the same entry. When the page is popped, its value lands in `result` and `popped` turns true.
class CashEntryDetailScreenTest : public test::EntryDetailTest {
protected:
    // The detail page is registered before a case pushes its route, so the router can build it.
    // The window is made active because the form case types through the keyboard, which needs a
    // focused field in an active window.
    void SetUp() override
    {
        EntryDetailTest::SetUp();
        registerCashEntryDetailPages();
        view = std::make_unique<RouterView>(routerProvider());
        view->resize(400, 800);
        view->show();
        QApplication::setActiveWindow(view.get());
    }
    // The view goes first, so no page is left to redraw while currency and language go back to PKR
    // and English. Both live in global providers, so a case that chose AED or Urdu would otherwise
    // change the texts the next one expects. The base class is torn down last, after these resets
    // have settled.
    void TearDown() override
    {
        view.reset();
        test::run(currencyProvider().setCurrency(CurrencyInfo::pkr()));
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        test::settle();
        EntryDetailTest::TearDown();
    }
    // Rs 1,234.50 paid in on 3 March 2025 (the cash row keeps the day), "two bags" in the note.
    // With a customer the entry also stands in the customer's ledger under the same id.
    // A newer copy of the entry in the file, told to the store as a save tells it.
    static void storeNewer(const CashEntryModel& newer)
    {
        // File and store are both changed, so a later read from either gives the same entry. The
        // statement writes the amount, direction and attachment only: another field changed in
        // `newer` would reach the store but not the file. The direction is taken from toRow() to
        // get the form a row holds, and a missing attachment is bound as null, which clears the
        // column.
        OfflineDatabase::instance().connection().run("UPDATE cash_entries SET amount = ?, direction = ?, attachment_url = ? WHERE id = ?",
                                                     {newer.amount.toDouble(), newer.toRow().value("direction"),
                                                      newer.attachmentUrl ? QVariant(*newer.attachmentUrl) : QVariant(), newer.id});
        cashEntryProvider().putEntry(newer);
    }
    // Saves through the store as the app does, then hands back the copy the store lists, not the
    // input, so cases compare with what was really kept. If the save or the listing fails, the
    // expectations report it and a default entry is returned.
    static CashEntryModel storedCash(const QString& id, std::optional<QString> customerId = std::nullopt,
                                     std::optional<QDateTime> when = QDateTime(QDate(2025, 3, 3), QTime(15, 7)))
    {
        // Party id and party type are set together or both left out: a customer id brings
        // kCustomer with it. The amount is read from text, so 1234.50 never passes through a
        // double on its way in.
        CashEntryNotifier::NewCashEntry e{.category = QStringLiteral("Sales"),
                                          .description = QStringLiteral("two bags"),
                                          .direction = CashDirection::cashIn,
                                          .entryDate = when,
                                          .partyId = customerId,
                                          .amount = *Money::fromText(u"1234.50"),
                                          .partyType = customerId ? std::optional<QString>(CashEntryModel::kCustomer) : std::nullopt,
                                          .id = id};
        EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry(e))) << cashEntryProvider().errorMessage().value_or("").toStdString();
        CashEntryModel stored;
        // The listing is polled because it may follow the save a little later. The copy is taken
        // inside the condition, at the moment the entry is first found.
        EXPECT_TRUE(test::waitUntil([&] {
            const auto listed = cashEntryProvider().entry(id);
            if (listed)
                stored = *listed;
            return listed.has_value();
        }));
        return stored;
    }
    // The page pushed over the dashboard, as the cash book opens it; its result lands in `result`.
    void push(const QVariant& extra)
    {
        // The page before is closed first, so its result cannot land here.
        routerProvider().go("/dashboard");
        test::settle();
        // Reset only after the settle above: the coroutine of an earlier push writes these same
        // two members when its page closes, and would otherwise mark the new page as popped.
        popped = false;
        result = {};
        // The push ends only when the page is popped, so waiting for it here would block the test.
        // `t` and `extra` are parameters, not captures, because a coroutine keeps its parameters
        // in its own frame, while the captures of this temporary lambda are gone after the
        // statement.
        startDetached([](CashEntryDetailScreenTest* t, QVariant extra) -> QCoro::Task<> {
            t->result = co_await routerProvider().push("/cash-entry-detail", extra);
            t->popped = true;
        }(this, extra));
        test::settle();
    }
    // Gives null when the router shows some other page, hence the ASSERT around most calls.
    CashEntryDetailScreen* open(const CashEntryModel& entry, QVariantMap more = {})
    {
        QVariantMap extra{{"entry", QVariant::fromValue(entry)}, {"partyName", "Ali"}};
        // insert() replaces a key that is already there, so `more` can override "entry" or
        // "partyName" as well as add "linkedParty".
        for (auto it = more.begin(); it != more.end(); ++it)
            extra.insert(it.key(), it.value());
        push(extra);
        return page();
    }
    // Null for any page of another type, which is how a case tells that the router went elsewhere.
    CashEntryDetailScreen* page() const { return qobject_cast<CashEntryDetailScreen*>(view->currentPage()); }
    // Looked up in the page shown: a page left a moment ago may not be gone yet.
    QString text(const char* name) const
    {
        QWidget* shownPage = view->currentPage();
        auto* label = shownPage ? shownPage->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Missing and hidden widgets both count as not shown. Visibility is asked relative to the
    // view, so the answer depends on the page's own hiding and not on whether the window is on the
    // screen.
    bool shown(const char* name) const
    {
        QWidget* shownPage = view->currentPage();
        auto* w = shownPage ? shownPage->findChild<QWidget*>(QLatin1String(name)) : nullptr;
        return w && w->isVisibleTo(view.get());
    }
    // Null both when no page is shown and when the page has no such child of type T. Calls that
    // use the result directly rely on the widget being there.
    template <typename T>
    T* find(const char* name) const
    {
        QWidget* shownPage = view->currentPage();
        return shownPage ? shownPage->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Counts the row only while it is not marked for deletion, since a deleted row can stay in the
    // table as 'pending_delete'. The coalesce matters: a null status compared with <> gives null
    // in SQL, and the row would drop out of the count. A table name cannot be bound as a
    // parameter, so it is put in by arg().
    static int liveRows(const char* table, const QString& id)
    {
        return OfflineDatabase::instance()
            .connection()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'")
                        .arg(QLatin1String(table))
                        .toUtf8(),
                    {id})
            .toInt();
    }
    // Counts the whole bin whatever the entry, so a case compares with the count it took
    // beforehand.
    static int binItems()
    {
        return OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM recycle_bin_items").toInt();
    }

    // Owns the window all the pages are shown in; the lookups above go through its current page.
    std::unique_ptr<RouterView> view;
    QVariant result;
    // Needed beside `result`, because a page still open and a page closed without a value both
    // leave `result` invalid.
    bool popped = false;
};

TEST_F(CashEntryDetailScreenTest, ShowsTheEntryExactlyInTheBusinessesCurrency)
{
    const CashEntryModel entry = storedCash("x1");
    ASSERT_TRUE(open(entry));
    const QString rupees = CurrencyInfo::pkr().symbol();
    EXPECT_EQ(text("cashDetailAmount"), rupees + QStringLiteral(" 1,234.50")) << "never rounded to 1235";
    EXPECT_EQ(text("cashDetailDirection"), "Cash In");
    EXPECT_EQ(text("cashDetailAvatar"), "A");
    EXPECT_EQ(text("cashDetailNotes"), "two bags");
    EXPECT_EQ(text("cashDetailNoteLine"), "two bags");

    // The currency changes while the page is open and nothing is reopened, so the page itself must
    // follow the provider. The share text is checked too, as it is built from the same symbol.
    test::run(currencyProvider().setCurrency(CurrencyInfo::fromCode("AED")));
    test::settle();
    const QString aed = CurrencyInfo::fromCode("AED").symbol();
    EXPECT_EQ(text("cashDetailAmount"), aed + QStringLiteral(" 1,234.50")) << "the chosen currency, no fixed Rs";
    EXPECT_TRUE(page()->shareText().contains(aed + QStringLiteral(" 1,234.50"))) << page()->shareText().toStdString();

    // A newer copy in the store (same id) is what the page shows.
    CashEntryModel newer = entry;
    // `newer` is a copy; `entry` keeps its 1,234.50 and Cash In for the share texts at the end of
    // the case.
    newer.amount = *Money::fromText(u"99.05");
    newer.direction = CashDirection::cashOut;
    storeNewer(newer);
    test::settle();
    EXPECT_EQ(text("cashDetailAmount"), aed + QStringLiteral(" 99.05"));
    EXPECT_EQ(text("cashDetailDirection"), "Cash Out");
    // The entry has no attachment yet, so the preview must stay out of sight until one is stored.
    EXPECT_FALSE(shown("cashDetailAttachment"));

    // A picture kept on this PC (not yet uploaded) shows; a PDF by its name in any letter case.
    newer.attachmentUrl = pictureUri();
    storeNewer(newer);
    test::settle();
    auto* preview = find<DesktopAttachmentPreview>("cashDetailAttachment");
    ASSERT_TRUE(preview);
    // The picture loads in the background; showsPicture() read before that would say nothing about
    // the file.
    ASSERT_TRUE(test::waitUntil([&] { return !preview->isLoading(); }));
    EXPECT_TRUE(preview->showsPicture());
    newer.attachmentUrl = QStringLiteral("https://files.example/bills/March.PDF");
    storeNewer(newer);
    test::settle();
    // Looked up again and not reused, since a page that rebuilds its preview for the new file
    // would leave the old pointer dangling.
    preview = find<DesktopAttachmentPreview>("cashDetailAttachment");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->isPdf());

    struct Row {
        const char* what;
        QDateTime when;
        const char* shown;
        const char* shared;
    };
    // A time of exactly 0:00 counts as no time of day, because a row that keeps only its day reads
    // back as midnight. So 5 Feb 2024 15:07 gives "Mon, 5 Feb 24" with "3:07 PM", and the same day
    // at 0:00 gives the day alone.
    const Row dates[] = {
        {"a time of day", QDateTime(QDate(2024, 2, 5), QTime(15, 7)), "Mon, 5 Feb 24 \u2022 3:07 PM", "Mon, 5 Feb 24 3:07 PM"},
        {"a row that keeps only its day", QDateTime(QDate(2024, 2, 5), QTime(0, 0)), "Mon, 5 Feb 24", "Mon, 5 Feb 24"},
    };
    for (const Row& r : dates) {
        // The default form puts a bullet between day and time for the page; with false there is
        // just a space, as the share text uses it.
        EXPECT_EQ(cash_entry_detail::dateText(r.when), QString::fromUtf8(r.shown)) << r.what;
        EXPECT_EQ(cash_entry_detail::dateText(r.when, false), QString::fromUtf8(r.shared)) << r.what;
    }
    // Built from the untouched `entry`, so it starts as Cash In. The 500 shows that a whole amount
    // is written without decimals, while 1,234.50 keeps both digits.
    CashEntryModel five = entry;
    five.amount = Money::fromRupees(500);
    five.entryDate = dates[0].when;
    EXPECT_EQ(cash_entry_detail::shareText(five, "Rs"), "Entry Details: Cash In Rs 500 on Mon, 5 Feb 24 3:07 PM.");
    five.direction = CashDirection::cashOut;
    EXPECT_EQ(cash_entry_detail::shareText(five, "Rs"), "Entry Details: Cash Out Rs 500 on Mon, 5 Feb 24 3:07 PM.");
}

TEST_F(CashEntryDetailScreenTest, TakesEveryFormOfTheRoutesMap)
{
    const CashEntryModel entry = storedCash("r1");
    struct Row {
        const char* what;
        QVariant extra;
        bool detail;
        // An empty name and a missing one differ: "" stays empty and gets "?" as its avatar, while
        // a map without the key shows "Unknown" with "U".
        const char* party;
        const char* avatar;
        const char* linkedType; // empty: no linked party
    };
    const LinkedPartyInfo bank{LinkedPartyInfo::kBank, QStringLiteral("b1"), QStringLiteral("HBL")};
    // The order of the rows matters. The first needs that no map has been pushed yet, and "the
    // last map again" repeats the row just before it, hence Unknown and not Ali. Put a row between
    // those two and its expected texts change.
    const Row rows[] = {
        {"no map before any", QVariant(), false, "", "", ""},
        {"the record", QVariantMap{{"entry", QVariant::fromValue(entry)}, {"partyName", "Ali"}}, true, "Ali", "A", ""},
        {"its JSON map and a linked party map", QVariantMap{{"entry", entry.toRow()}, {"partyName", "Bilal"},
                                                             {"linkedParty", QVariantMap{{"type", "supplier"}, {"id", "s1"}, {"name", "Shop Two"}}}},
         true, "Bilal", "B", "Supplier"},
        {"a linked party record", QVariantMap{{"entry", QVariant::fromValue(entry)}, {"partyName", ""}, {"linkedParty", QVariant::fromValue(bank)}},
         true, "", "?", "Bank"},
        {"no party name", QVariantMap{{"entry", QVariant::fromValue(entry)}}, true, "Unknown", "U", ""},
        {"no map: the last map again", QVariant(), true, "Unknown", "U", ""},
        {"a map without an entry", QVariantMap{{"partyName", "Ali"}}, false, "", "", ""},
        {"an entry that is no cash entry", QVariantMap{{"entry", QVariantMap{{"id", "r1"}}}}, false, "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        push(r.extra);
        EXPECT_EQ(page() != nullptr, r.detail);
        // An invalid QVariant turns into an empty map here, so the row without any map is checked
        // for the home page too. For the unreadable entry it is only checked that the detail page
        // is not shown.
        if (!r.detail) {
            // An unreadable entry is the router's error page; no entry at all, the home.
            if (!r.extra.toMap().contains("entry"))
                EXPECT_EQ(routerProvider().stack().last().resolution.page.page, "DashboardScreen");
            continue;
        }
        EXPECT_EQ(text("cashDetailParty"), QString::fromUtf8(r.party));
        EXPECT_EQ(text("cashDetailAvatar"), QString::fromUtf8(r.avatar));
        EXPECT_EQ(page()->shownEntry().id, "r1");
        // The entry given as a row map must read back to the same Money as the one given as a
        // record.
        EXPECT_EQ(page()->shownEntry().amount, entry.amount);
        // The first character decides: an empty string starts with the terminating zero, so the
        // label is expected hidden.
        EXPECT_EQ(shown("cashDetailLinkedType"), *r.linkedType != 0);
        if (*r.linkedType)
            EXPECT_EQ(text("cashDetailLinkedType"), QString::fromUtf8(r.linkedType));
    }
}

TEST_F(CashEntryDetailScreenTest, SharesByLinkAndSaysWhenItCannot)
{
    ASSERT_TRUE(open(storedCash("w1")));
    struct Row {
        const char* button;
        bool refuse;
        const char* message;
        const char* link;
    };
    // The links carry the share text percent-encoded: %3A is the colon, %2C the comma in 1,234.50.
    // The entry was made at 15:07, yet the text ends with the day, because the stored cash row has
    // no time. The SMS row gives only the beginning of its link, which is enough for the prefix
    // check below.
    for (const Row r : {Row{"cashDetailWhatsApp", false, "", "whatsapp://send?text=Entry%20Details%3A%20Cash%20In%20Rs.%201%2C234.50%20on%20Mon%2C%203%20Mar%2025."},
                        Row{"cashDetailSms", false, "", "sms:?body=Entry%20Details%3A%20Cash%20In%20Rs.%201%2C234.50"},
                        Row{"cashDetailWhatsApp", true, "Could not launch WhatsApp", ""}, Row{"cashDetailSms", true, "Could not launch SMS", ""}}) {
        SCOPED_TRACE(r.button);
        SnackBar::clearLast();
        // Emptied for each row, so launched[0] is the link of this press. The fake also records a
        // launch it refuses, which is why one link is expected in all four rows.
        test::fakeUrlLauncher().launched.clear();
        test::fakeUrlLauncher().refuse = r.refuse;
        find<QPushButton>(r.button)->click();
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(r.message));
        ASSERT_EQ(test::fakeUrlLauncher().launched.size(), 1);
        if (*r.link) {
            // FullyEncoded keeps the escapes as sent; the default form of toString() would decode
            // some of them, and the comparison would fail.
            EXPECT_TRUE(test::fakeUrlLauncher().launched[0].toString(QUrl::FullyEncoded).startsWith(QString::fromUtf8(r.link)))
                << test::fakeUrlLauncher().launched[0].toString(QUrl::FullyEncoded).toStdString();
        }
    }
    EXPECT_EQ(routerProvider().location(), "/cash-entry-detail") << "sharing leaves the page open";
}

TEST_F(CashEntryDetailScreenTest, DeletesOnceIntoTheBinAndARefusalStaysWithItsReason)
{
    struct Row {
        const char* what;
        int levelAfterOpening; // a remote change of the device's rights while the page is shown
        bool answer;
        const char* message;
        bool closes;
    };
    // The accepted delete stands last because it removes d1; the two rows before it need the entry
    // still there. Of the two levels used, 4 may delete and 3 may not.
    const Row rows[] = {
        {"the question answered no", 4, false, "", false},
        {"delete refused", 3, true, "Permission denied: Delete not allowed.", false},
        {"delete accepted", 4, true, "", true},
    };
    const CashEntryModel entry = storedCash("d1", QStringLiteral("c-ali"));
    ASSERT_EQ(liveRows("transactions", "d1"), 1) << "the customer's ledger holds the entry too";
    const int binBefore = binItems();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The page is opened at level 4, where it offers Delete, and the level drops only
        // afterwards. So the refusal has to come from the delete itself and not from a button that
        // was never offered.
        setLevel(4);
        SnackBar::clearLast();
        ASSERT_TRUE(open(entry));
        setLevel(r.levelAfterOpening);
        find<QPushButton>("cashDetailDelete")->click();
        ASSERT_TRUE(answerQuestion(*view, r.answer));
        // After a yes, either the page closes or a message appears, and whichever comes first ends
        // the wait. After a no, neither is expected, so there is nothing to wait for but the
        // settle.
        if (r.answer)
            ASSERT_TRUE(test::waitUntil([&] { return popped || !SnackBar::lastText().isEmpty(); }));
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(r.message));
        EXPECT_EQ(popped, r.closes) << "a refused delete leaves the page open";
        EXPECT_EQ(cashEntryProvider().contains("d1"), !r.closes);
        // The value true tells the opener that the entry changed; the dashboard stands in its
        // place here, with push() receiving the value.
        if (r.closes) {
            EXPECT_EQ(result, QVariant(true));
        } else {
            EXPECT_EQ(routerProvider().location(), "/cash-entry-detail");
        }
    }
    // One copy in the recycle bin, not a second one for the ledger entry of the same id, which
    // went with the cash entry.
    ASSERT_TRUE(test::waitUntil([&] { return binItems() > binBefore; }));
    // The wait above ends at the first new item. Settling gives a second copy the time to appear
    // before the exact count is checked.
    test::settle();
    EXPECT_EQ(binItems(), binBefore + 1);
    EXPECT_EQ(liveRows("cash_entries", "d1"), 0);
    EXPECT_EQ(liveRows("transactions", "d1"), 0);
}

TEST_F(CashEntryDetailScreenTest, EditHandsTheEntryToTheFormAndASavedEditCloses)
{
    const CashEntryModel entry = storedCash("e1");
    struct Row {
        const char* what;
        QVariant linked;
        QVariant formResult;
        bool closes;
        const char* partyType;
        const char* bankId;
    };
    // The bank row expects the linked party to be split into "partyType" and "bankId" for the
    // form. Without a party both read as "", which holds for an absent key as well as for an empty
    // one.
    const Row rows[] = {
        {"a bank's entry, saved", QVariantMap{{"type", "bank"}, {"id", "b1"}, {"name", "HBL"}}, QVariant(true), true, "bank", "b1"},
        {"no party, left without a save", QVariant(), QVariant(), false, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(open(entry, {{"linkedParty", r.linked}}));
        find<QPushButton>("cashDetailEdit")->click();
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/add-transaction"; }));
        // The top of the stack keeps what the route was pushed with, so this is exactly what the
        // form is handed. The entry is compared as a whole, not just by id.
        const QVariantMap extra = routerProvider().stack().last().extra.toMap();
        EXPECT_EQ(extra.value("editCashEntry").value<CashEntryModel>(), entry);
        EXPECT_EQ(extra.value("partyType").toString(), QString::fromUtf8(r.partyType));
        EXPECT_EQ(extra.value("bankId").toString(), QString::fromUtf8(r.bankId));
        // The test plays the form here and pops the route itself: true stands for a save, an
        // invalid value for leaving without one. Only true may close the detail page below.
        routerProvider().pop(r.formResult);
        test::settle();
        EXPECT_EQ(popped, r.closes);
        if (r.closes)
            EXPECT_EQ(result, QVariant(true));
        else
            EXPECT_EQ(routerProvider().location(), "/cash-entry-detail");
    }
}

// Through the real form: the edit is stored by the cash store under the same id, once, and the
// page closes with true.
TEST_F(CashEntryDetailScreenTest, AnEditSavedInTheFormIsStoredAndClosesThePage)
{
    // Only this case registers the form's pages, because it needs the real screen behind
    // "/add-transaction".
    registerEntryFormPages();
    const CashEntryModel entry = storedCash("f1");
    ASSERT_TRUE(open(entry));
    find<QPushButton>("cashDetailEdit")->click();
    AddTransactionScreen* form = nullptr;
    // The condition assigns as it polls, so `form` is set as soon as the current page is the form.
    ASSERT_TRUE(test::waitUntil([&] { return (form = qobject_cast<AddTransactionScreen*>(view->currentPage())) != nullptr; }));
    form->activateWindow();
    auto* amount = form->findChild<QLineEdit*>("amountField");
    ASSERT_TRUE(amount);
    // Focus first, then select: the typed digits replace the 1234.50 already in the field. Without
    // the selection they would be added to it.
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("1500.25"));
    test::settle();
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    // `popped` belongs to the detail page, not to the form. It turns true only after the form has
    // closed with its saved result and the detail page has closed in answer to it.
    ASSERT_TRUE(test::waitUntil([this] { return popped; })) << SnackBar::lastText().toStdString();
    EXPECT_EQ(result, QVariant(true));
    // A missing entry falls back to a default one, so the comparison fails cleanly where reading
    // an empty optional would be undefined. The store is checked here and the file below, as the
    // edit must reach both.
    EXPECT_EQ(cashEntryProvider().entry("f1").value_or(CashEntryModel{}).amount, *Money::fromText(u"1500.25"));
    auto& db = OfflineDatabase::instance().connection();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cash_entries").toInt(), 1) << "the entry changed, no second one";
    EXPECT_DOUBLE_EQ(db.scalar("SELECT amount FROM cash_entries WHERE id = 'f1'").toDouble(), 1500.25);
}

TEST_F(CashEntryDetailScreenTest, OffersOnlyWhatTheDeviceMayDoAndOpensTheLinkedLedger)
{
    const CashEntryModel entry = storedCash("g1");
    struct Level {
        int level;
        bool edit;
        bool del;
    };
    // Level 2 may change nothing, 3 may edit, 4 may also delete; sharing is offered at all three.
    // The page is opened anew after each change, so this checks what it offers when built.
    for (const Level r : {Level{2, false, false}, Level{3, true, false}, Level{4, true, true}}) {
        SCOPED_TRACE(r.level);
        setLevel(r.level);
        ASSERT_TRUE(open(entry));
        EXPECT_EQ(shown("cashDetailEdit"), r.edit);
        EXPECT_EQ(shown("cashDetailDelete"), r.del);
        EXPECT_TRUE(shown("cashDetailWhatsApp") && shown("cashDetailSms"));
    }
    setLevel(4);
    struct Link {
        const char* type;
        const char* id;
        const char* route; // empty: nothing opens
    };
    for (const Link r : {Link{"customer", "c1", "/customer-detail"}, Link{"supplier", "s1", "/supplier-detail"},
                         Link{"bank", "b1", "/bank-detail"}, Link{"cashbook", "", ""}}) {
        SCOPED_TRACE(r.type);
        QVariantMap linked{{"type", r.type}, {"name", "Other"}};
        // The "cashbook" link has no id, and the key is then left out altogether, not set to an
        // empty text.
        if (*r.id)
            linked.insert("id", r.id);
        CashEntryDetailScreen* screen = open(entry, {{"linkedParty", linked}});
        ASSERT_TRUE(screen);
        screen->openLinkedLedger();
        test::settle();
        if (*r.route) {
            EXPECT_EQ(routerProvider().location(), QString::fromUtf8(r.route));
            // The ledger pages receive the bare id as their extra, not a map as this page does.
            EXPECT_EQ(routerProvider().stack().last().extra, QVariant(QString::fromUtf8(r.id)));
        } else {
            EXPECT_EQ(routerProvider().location(), "/cash-entry-detail");
        }
    }
}

// The direct print sends the report to the system's print dialog under its file name; a print
// that cannot happen says why instead of passing silently.
TEST_F(CashEntryDetailScreenTest, DirectPrintOfTheCashBookSaysWhyItFailed)
{
    // The report needs its font files, which the tests keep beside their binaries.
    setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    const CashEntryModel entry = storedCash("p1");
    // The range runs to the last second of 31 March. Its two days make the file name: 01_Mar_2025
    // and 31_Mar_2025.
    const ReportDateRange march{QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59))};
    routerProvider().go("/dashboard");
    test::settle();
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    printing.jobs.clear();
    SnackBar::clearLast();
    test::run(generateCashBookPdf(view.get(), "Ali Traders", march, {entry}, "Rs"));
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_EQ(printing.jobs[0].jobName, "CashBook_01_Mar_2025_31_Mar_2025.pdf");
    EXPECT_TRUE(SnackBar::lastText().isEmpty());

    // No print service on this device.
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject);
    // The plain QObject now registered under the printing name offers no print service. `printing`
    // is not used from here on, since the plugin it refers to has been replaced.
    test::run(generateCashBookPdf(view.get(), "Ali Traders", march, {entry}, "Rs"));
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Failed to generate report: Printing is not available on this device");
    // The progress dialog must be gone after a failure too, or it would stay over the page. It is
    // searched from the window down through all levels.
    EXPECT_EQ(view->window()->findChild<QWidget*>("reportProgressDialog", Qt::FindChildrenRecursively), nullptr);
}

TEST_F(CashEntryDetailScreenTest, Pictures)
{
    CashEntryModel entry = storedCash("pic1");
    entry.attachmentUrl = pictureUri();
    // The customer is written into the note as a tag, as linked entries carry it; the picture then
    // shows how the page presents such a note.
    entry.description = PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("two bags of rice for the shop"),
                                                                {LinkedPartyInfo::kCustomer, QStringLiteral("c-ali"), QStringLiteral("Ali Raza")});
    // The screen shows the entry as the file holds it.
    OfflineDatabase::instance().connection().run("UPDATE cash_entries SET attachment_url = ?, description = ? WHERE id = ?",
                                                 {*entry.attachmentUrl, *entry.description, entry.id});
    renderLooks(
        "cash_entry_detail",
        [&]() -> QWidget* {
            return new CashEntryDetailScreen({.entry = entry, .partyName = "Ali Raza",
                                              .linkedParty = LinkedPartyInfo{LinkedPartyInfo::kCustomer, QStringLiteral("c-ali"), QStringLiteral("Ali Raza")}});
        },
        [](QWidget& screen) -> QWidget* {
            // Waits for the bill's picture, so that the screen is not captured while it is still
            // loading.
            EXPECT_TRUE(test::waitUntil([&] {
                const auto* preview = screen.findChild<DesktopAttachmentPreview*>();
                return preview && !preview->isLoading();
            }));
            return nullptr;
        },
        kDetailLooks);
}

// In Urdu the page's own words read Urdu; the party's name, the note and the amount stay as written.
TEST_F(CashEntryDetailScreenTest, SpeaksUrdu)
{
    // Chosen before the page opens, so the page is built in Urdu from the start.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    ASSERT_TRUE(open(storedCash("u1")));
    EXPECT_EQ(text("cashDetailParty"), "Ali");
    EXPECT_EQ(text("cashDetailAmount"), CurrencyInfo::pkr().symbol() + QStringLiteral(" 1,234.50"));
    EXPECT_EQ(text("cashDetailNotes"), "two bags");
    EXPECT_NE(text("cashDetailDirection"), "Cash In");
    for (const char* name : {"cashDetailDelete", "cashDetailWhatsApp", "cashDetailEdit"}) {
        auto* button = find<QAbstractButton>(name);
        ASSERT_TRUE(button) << name;
        // Three Latin capitals in a row are taken as an English label left untranslated.
        EXPECT_FALSE(button->text().contains(QRegularExpression("[A-Z]{3}"))) << name << " " << button->text().toStdString();
    }
    EXPECT_TRUE(page()->shareText().startsWith(QStringLiteral("اندراج کی تفصیل"))) << page()->shareText().toStdString();
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    // A copy, because the pictures are made from new screens that do not depend on the open page.
    const CashEntryModel entry = page()->shownEntry();
    renderLooks(
        "cash_entry_detail",
        [&]() -> QWidget* {
            return new CashEntryDetailScreen({.entry = entry, .partyName = "علی رضا",
                                              .linkedParty = LinkedPartyInfo{LinkedPartyInfo::kSupplier, QStringLiteral("s-1"), QStringLiteral("علی رضا")}});
        },
        {}, kUrduLooks);
}

} // namespace
} // namespace tv
