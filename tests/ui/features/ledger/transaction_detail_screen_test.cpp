// The entry detail page on "/transaction-detail": it reports what the stores answered (a refused
// removal or delete says why and stays, "Image has been removed" only after a removal, "Entry is
// backed up" only for a synced entry), offers only what the device may do, hides the ledger's own
// party, shares by link, and is driven by the keyboard; and its pictures.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/router_view.h"
#include "entry_detail_fixture.h"
#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
#include "l10n/locale_notifier.h"
#include "features/ledger/screens/transaction_detail_pages.h"
#include "features/ledger/screens/transaction_detail_screen.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace tv {
namespace {

// Runs the detail page inside a RouterView, so that opening, closing and results pass through the
// router. open() goes to the dashboard, pushes the page and awaits it in a detached coroutine that
// fills `result` and then raises `popped`; together they tell whether the page closed and with
// what. What the page did is read from its labels, the snack bar, the launcher fake, the router's
// stack and the stores. The permission level set before open() decides what is offered, and one
// set after it what the stores refuse.
class TransactionDetailScreenTest : public test::EntryDetailTest {
protected:
    void SetUp() override
    {
        EntryDetailTest::SetUp();
        registerTransactionDetailPages();
        view = std::make_unique<RouterView>(routerProvider());
        view->resize(400, 800);
        view->show();
        QApplication::setActiveWindow(view.get());
    }
    // The view is destroyed first, and settling lets deleted widgets and pending work finish
    // before the base class takes down what they may still use.
    void TearDown() override
    {
        view.reset();
        test::settle();
        EntryDetailTest::TearDown();
    }
    // The page pushed over the dashboard, as a ledger opens it; its result lands in `result`.
    TransactionDetailScreen* open(const TransactionModel& entry, QVariantMap more = {})
    {
        routerProvider().go("/dashboard");
        QVariantMap extra{{"transaction", QVariant::fromValue(entry)}, {"partyName", "Ali"}, {"runningBalance", -1500.0}};
        // Values in `more` replace the defaults of the same key, because QVariantMap::insert
        // overwrites.
        for (auto it = more.begin(); it != more.end(); ++it)
            extra.insert(it.key(), it.value());
        popped = false;
        result = {};
        // The fixture and the values are passed as parameters, which the coroutine keeps in its
        // own frame; the lambda itself is gone after this statement. `result` is written before
        // `popped`, so a test that sees the flag can read the result.
        startDetached([](TransactionDetailScreenTest* t, QVariantMap extra) -> QCoro::Task<> {
            t->result = co_await routerProvider().push("/transaction-detail", extra);
            t->popped = true;
        }(this, extra));
        test::settle();
        // Null when the page on top is of another type, so callers assert the pointer before they
        // use it.
        return qobject_cast<TransactionDetailScreen*>(view->currentPage());
    }
    QString text(const char* name) const
    {
        auto* label = view->findChild<QLabel*>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Hidden and missing count the same here. isVisibleTo asks whether the part would be seen if
    // the view were shown, so the answer does not depend on the state of the window.
    bool shown(const char* name) const
    {
        auto* w = view->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(view.get());
    }
    // Asks the database rather than the provider, so a removal that changed only the list in
    // memory would be noticed. A NULL address is turned into an empty string by coalesce.
    QString storedAttachment(const QString& id) const
    {
        return OfflineDatabase::instance()
            .connection()
            .scalar(QStringLiteral("SELECT coalesce(attachment_url, '') FROM transactions WHERE id = '%1'").arg(id).toUtf8())
            .toString();
    }

    std::unique_ptr<RouterView> view;
    // An invalid QVariant means the page closed without a result; `popped` is needed beside it
    // because a page that is still open leaves the same value.
    QVariant result;
    bool popped = false;
};

TEST_F(TransactionDetailScreenTest, ReportsWhatTheStoresAnswered)
{
    struct Row {
        const char* what;
        bool deleteIt;
        int levelAfterOpening; // a remote change of the device's rights while the page is shown
        const char* message;
        bool closesWithTrue;
    };
    // A removal counts as an edit, which level 3 still allows, so it is level 2 that refuses it
    // here; a delete is already refused at 3.
    const Row rows[] = {
        {"removal accepted", false, 4, "Image has been removed", true},
        {"removal refused", false, 2, "Permission denied: This device does not have Edit permission.", false},
        {"delete accepted", true, 4, "", true},
        {"delete refused", true, 3, "Permission denied: This device does not have Delete permission.", false},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        setLevel(4);
        SnackBar::clearLast();
        const QString id = QStringLiteral("d%1").arg(++n);
        TransactionDetailScreen* screen = open(storedEntry(id));
        ASSERT_TRUE(screen);
        setLevel(r.levelAfterOpening);
        if (r.deleteIt)
            view->findChild<QPushButton*>("detailDeleteEntry")->click();
        else
            view->findChild<DesktopAttachmentPreview*>()->removeLink()->click();
        ASSERT_TRUE(answerQuestion(*view, true));
        // An accepted delete closes without a message and a refusal gives a message without
        // closing, so either one ends the wait. The settle after it lets a close that follows its
        // message arrive too.
        ASSERT_TRUE(test::waitUntil([&] { return popped || !SnackBar::lastText().isEmpty(); }));
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(r.message));
        EXPECT_EQ(popped, r.closesWithTrue) << "a refused change leaves the page open";
        if (r.closesWithTrue) {
            EXPECT_EQ(result, QVariant(true));
        }
        const bool listed = transactionsProvider().entry(id).has_value();
        // False only for the accepted delete, where deleteIt and closesWithTrue are both true. An
        // accepted removal also closes with true but has deleteIt false, so its entry must still
        // be listed.
        EXPECT_EQ(listed, !(r.deleteIt && r.closesWithTrue));
        if (!r.deleteIt) {
            EXPECT_EQ(storedAttachment(id).isEmpty(), r.closesWithTrue);
        }
        // A refused row leaves its page open; going to the dashboard ends it before the next row.
        if (!popped)
            routerProvider().go("/dashboard");
        test::settle();
    }
}

// The page names the entry's parties and banks from their stores: opening it never makes the
// banks' balances, which read the cash book. A renamed bank still shows at once.
TEST_F(TransactionDetailScreenTest, ReadsNoWholeBookAndFollowsTheBanks)
{
    ProviderScope& scope = AppContext::current().scope();
    TransactionModel entry = storedEntry("w1");
    // Only this copy names the bank in its notes, and the bank b-w is added later, with the page
    // already open.
    entry.notes = PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("Rice bags"), {LinkedPartyInfo::kBank, "b-w", "Meezan"});
    TransactionDetailScreen* screen = open(entry);
    ASSERT_TRUE(screen);
    // Checked right after opening and before the test touches the bank store itself, so a provider
    // found here would be the page's doing.
    EXPECT_FALSE(scope.contains<BankPartiesNotifier>());
    ASSERT_TRUE(test::run(bankAccountsProvider(scope).addBank({.accountNumber = "0012", .accountTitle = "Shop", .bankName = "Meezan", .id = "b-w"})));
    // The page is not opened again: the party has to appear because the page takes up the bank
    // store's change.
    ASSERT_TRUE(test::waitUntil([&] { return screen->shownLinkedParty().has_value(); }));
    EXPECT_EQ(screen->shownLinkedParty()->name, "Meezan");
}

TEST_F(TransactionDetailScreenTest, BackedUpOnlyWhenSynced)
{
    struct Row {
        const char* what;
        bool synced;
        const char* text;
    };
    for (const Row r : {Row{"waiting to be sent", false, "Entry is not backed up yet"}, Row{"on the backend", true, "Entry is backed up"}}) {
        SCOPED_TRACE(r.what);
        const QString id = r.synced ? QStringLiteral("s1") : QStringLiteral("p1");
        const TransactionModel entry = storedEntry(id);
        // The device is offline in these tests, so the synced state is written into the row by
        // hand. `entry` was copied before that, so the page cannot learn it from the model it is
        // given.
        if (r.synced)
            OfflineDatabase::instance().connection().run("UPDATE transactions SET _sync_status = 'synced' WHERE id = ?", {id});
        ASSERT_TRUE(open(entry));
        ASSERT_TRUE(test::waitUntil([&] { return text("detailBackup") == QString::fromUtf8(r.text); })) << text("detailBackup").toStdString();
    }
    // This entry is given no id and is never stored, so there is no row whose sync state could be
    // shown.
    TransactionModel opening;
    opening.customerId = QStringLiteral("c-ali");
    opening.amount = Money::fromRupees(100);
    ASSERT_TRUE(open(opening));
    EXPECT_FALSE(shown("detailBackupBox")) << "an opening balance worked out here is no stored row";
}

TEST_F(TransactionDetailScreenTest, OffersOnlyWhatTheDeviceMayDo)
{
    struct Row {
        int level;
        bool edit;
        bool remove;
        bool del;
    };
    const TransactionModel entry = storedEntry("g1");
    for (const Row r : {Row{2, false, false, false}, Row{3, true, true, false}, Row{4, true, true, true}}) {
        SCOPED_TRACE(r.level);
        // The level is set before the page opens, so this tests what is offered and not what a
        // store refuses.
        setLevel(r.level);
        ASSERT_TRUE(open(entry));
        EXPECT_EQ(shown("detailEditEntry"), r.edit);
        EXPECT_EQ(shown("attachmentRemove"), r.remove);
        EXPECT_EQ(shown("detailDeleteEntry"), r.del);
        EXPECT_TRUE(shown("detailWhatsApp") && shown("detailSms"));
    }
}

TEST_F(TransactionDetailScreenTest, ShowsTheEntryAndHidesTheLedgersOwnParty)
{
    const TransactionModel entry = storedEntry("v1");
    ASSERT_TRUE(open(entry));
    EXPECT_EQ(text("detailAmount"), "Rs 2500");
    EXPECT_EQ(text("detailDirection"), "You Gave");
    EXPECT_EQ(text("detailAvatar"), "A");
    EXPECT_EQ(text("detailDate"), "Wed, 16 Dec 26 · 1:05 PM");
    EXPECT_EQ(text("detailNotes"), "Rice bags");
    EXPECT_EQ(text("detailCategory"), "Sales");
    // open() hands over -1500.0, so the sign is dropped for display and was not absent from the
    // start.
    EXPECT_EQ(text("detailRunningBalance"), "Rs 1500") << "no sign";
    struct Row {
        const char* what;
        QVariantMap linked;
        bool shown;
    };
    // The first row is hidden by its id c-ali although the name differs. The second is hidden by
    // its name: "  ali ", trimmed and without regard to case, is the page's Ali, though type and
    // id differ. The third has a foreign name but no id and is hidden too. Only the fourth has
    // both an id and a name that are not the ledger's own.
    const Row rows[] = {
        {"the ledger's own customer by id", {{"type", "customer"}, {"id", "c-ali"}, {"name", "Someone"}}, false},
        {"the ledger's own party by name", {{"type", "supplier"}, {"id", "s9"}, {"name", "  ali "}}, false},
        {"no id, the entry has no supplier", {{"type", "bank"}, {"name", "HBL"}}, false},
        {"another party", {{"type", "bank"}, {"id", "b1"}, {"name", "HBL"}}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TransactionDetailScreen* screen = open(entry, {{"linkedParty", r.linked}});
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->shownLinkedParty().has_value(), r.shown);
        EXPECT_EQ(shown("detailLinkedLedger"), r.shown);
    }
}

TEST_F(TransactionDetailScreenTest, SharesByLinkAndSaysWhenItCannot)
{
    const TransactionModel entry = storedEntry("w1");
    ASSERT_TRUE(open(entry));
    struct Row {
        const char* button;
        bool refuse;
        const char* message;
        const char* link;
    };
    // The links are compared in encoded form, where %20 is a space and %3A a colon, and only by
    // their beginning, so the date that follows does not have to be spelled out.
    for (const Row r : {Row{"detailWhatsApp", false, "", "whatsapp://send?text=Transaction%20Details%3A%20You%20Gave%20Rs%202500%20on"},
                        Row{"detailSms", false, "", "sms:?body=Transaction%20Details%3A%20You%20Gave"},
                        Row{"detailWhatsApp", true, "Could not launch WhatsApp", ""}, Row{"detailSms", true, "Could not launch SMS", ""}}) {
        SCOPED_TRACE(r.button);
        SnackBar::clearLast();
        test::fakeUrlLauncher().launched.clear();
        test::fakeUrlLauncher().refuse = r.refuse;
        view->findChild<QPushButton*>(QLatin1String(r.button))->click();
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(r.message));
        // The fake lists a refused launch too, so one entry is expected in each row: the page
        // tries once and then reports.
        ASSERT_EQ(test::fakeUrlLauncher().launched.size(), 1);
        if (*r.link) {
            EXPECT_TRUE(test::fakeUrlLauncher().launched[0].toString(QUrl::FullyEncoded).startsWith(QString::fromUtf8(r.link)))
                << test::fakeUrlLauncher().launched[0].toString(QUrl::FullyEncoded).toStdString();
        }
    }
    EXPECT_FALSE(routerProvider().location() != "/transaction-detail") << "sharing leaves the page open";
}

TEST_F(TransactionDetailScreenTest, KeyboardPaths)
{
    const TransactionModel entry = storedEntry("k1");
    ASSERT_TRUE(open(entry));
    const QStringList wanted{"attachmentRemove", "attachmentThumbnail", "detailEditEntry", "detailDeleteEntry", "detailWhatsApp", "detailSms"};
    // The picture's row comes when its file is read: on a busy machine after the first settle.
    ASSERT_TRUE(test::waitUntil([&] {
        return std::all_of(wanted.begin(), wanted.end(), [&](const QString& name) {
            auto* w = view->findChild<QWidget*>(name);
            return w && w->isVisibleTo(view.get());
        });
    }));
    view->currentPage()->setFocus();
    QStringList stops;
    // Twelve presses for six expected stops leave room for others on the way; the order is not
    // checked.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    for (const QString& stop : wanted)
        EXPECT_TRUE(stops.contains(stop)) << stop.toStdString() << " is reached by Tab: " << stops.join(',').toStdString();
    // Enter on DELETE ENTRY asks; Escape is no; the entry stays.
    view->findChild<QPushButton*>("detailDeleteEntry")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Escape goes to the question once it holds the focus.
    ASSERT_TRUE(test::waitUntil([this] {
        auto* no = view->findChild<QPushButton*>("confirmCancel");
        return no && QApplication::focusWidget() && no->window()->isAncestorOf(QApplication::focusWidget());
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    test::settle();
    EXPECT_TRUE(transactionsProvider().entry("k1").has_value());
    // The first Escape must close the question alone; had it closed the page as well, `popped`
    // would be set.
    EXPECT_FALSE(popped);
    // Escape on the page leaves it without a result.
    view->currentPage()->setFocus();
    QTest::keyClick(view->currentPage(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([this] { return popped; }));
    // No result tells the caller that nothing changed, unlike the true given after a delete, a
    // removal or a saved edit.
    EXPECT_FALSE(result.isValid());
}

// The form gets the entry's cash-book copy as the file holds it, though the cash store's list
// does not hold it.
TEST_F(TransactionDetailScreenTest, EditOpensTheFormAndASavedEditClosesWithTrue)
{
    const TransactionModel entry = storedEntry("e1");
    // The cash-book copy may appear some time after the entry is stored, so dropping it without
    // this wait could come too early and leave it in the list.
    ASSERT_TRUE(test::waitUntil([] { return cashEntryProvider().contains("e1"); }));
    cashEntryProvider().dropEntry("e1");
    struct Row {
        const char* what;
        QVariant formResult;
        bool closes;
    };
    for (const Row& r : {Row{"the form saved", QVariant(true), true}, Row{"the form left without a save", QVariant(), false}}) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(open(entry, {{"linkedParty", QVariantMap{{"type", "bank"}, {"id", "b1"}, {"name", "HBL"}}}}));
        view->findChild<QPushButton*>("detailEditEntry")->click();
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/add-transaction"; }));
        // The form's arguments are read from the top of the router's stack. The customer comes
        // from the entry, the bank's id and type from the linked party given to open().
        const QVariantMap extra = routerProvider().stack().last().extra.toMap();
        EXPECT_EQ(extra.value("editTransaction").value<TransactionModel>().id, "e1");
        EXPECT_EQ(extra.value("editCashEntry").value<CashEntryModel>().id, "e1") << "the cash-book copy is handed on";
        EXPECT_EQ(extra.value("editCashEntry").value<CashEntryModel>().amount, Money::fromRupees(2500));
        EXPECT_EQ(extra.value("customerId").toString(), "c-ali");
        EXPECT_EQ(extra.value("bankId").toString(), "b1");
        EXPECT_EQ(extra.value("linkedPartyType").toString(), "bank");
        // Leaves the form with the row's result. True makes the detail page close with true as
        // well, while an invalid value leaves it on top.
        routerProvider().pop(r.formResult);
        test::settle();
        EXPECT_EQ(popped, r.closes);
        if (r.closes)
            EXPECT_EQ(result, QVariant(true));
        else
            EXPECT_EQ(routerProvider().location(), "/transaction-detail");
    }
}

TEST_F(TransactionDetailScreenTest, TheLinkedLedgerOpensByItsType)
{
    const TransactionModel entry = storedEntry("l1");
    struct Row {
        const char* type;
        const char* id;
        const char* route; // empty: nothing opens
    };
    // A partner has an id but no ledger page to open, so the location must stay where it was.
    for (const Row r : {Row{"supplier", "s1", "/supplier-detail"}, Row{"bank", "b1", "/bank-detail"}, Row{"partner", "p1", ""}}) {
        SCOPED_TRACE(r.type);
        TransactionDetailScreen* screen = open(entry, {{"linkedParty", QVariantMap{{"type", r.type}, {"id", r.id}, {"name", "Other"}}}});
        ASSERT_TRUE(screen);
        screen->openLinkedLedger();
        test::settle();
        if (*r.route) {
            EXPECT_EQ(routerProvider().location(), QString::fromUtf8(r.route));
            // The ledger page receives the bare id as its extra, not a map.
            EXPECT_EQ(routerProvider().stack().last().extra, QVariant(QString::fromUtf8(r.id)));
        } else {
            EXPECT_EQ(routerProvider().location(), "/transaction-detail");
        }
    }
}

TEST_F(TransactionDetailScreenTest, Pictures)
{
    const TransactionModel entry = storedEntry("pic1");
    // Marked as synced before the page is built, so that the pictures show the backed-up state.
    OfflineDatabase::instance().connection().run("UPDATE transactions SET _sync_status = 'synced' WHERE id = 'pic1'", {});
    const QVariantMap linked{{"type", "bank"}, {"id", "b1"}, {"name", "HBL Main Branch"}};
    renderLooks(
        "transaction_detail",
        [&]() -> QWidget* {
            auto* screen = new TransactionDetailScreen({.entry = entry, .partyName = "Ali Raza", .runningBalance = Money::fromRupees(-1500),
                                                        .linkedParty = LinkedPartyInfo::fromMap(linked)});
            return screen;
        },
        [](QWidget& screen) -> QWidget* {
            // The card may still be loading its picture when the page has been built, so each look
            // waits for it.
            test::waitUntil([&] { return !screen.findChild<DesktopAttachmentPreview*>()->isLoading(); });
            return nullptr;
        },
        kDetailLooks);
}

// In Urdu the page's own words read Urdu; the party's name, the notes and the amounts stay as
// they are written.
TEST_F(TransactionDetailScreenTest, SpeaksUrdu)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    TransactionDetailScreen* page = open(storedEntry(QStringLiteral("t-urdu")));
    ASSERT_TRUE(page);
    struct Row {
        const char* part;
        QString shown;
    };
    // The backup line says that the entry is not backed up yet, because it was stored offline and
    // nothing here marks it as synced.
    const Row rows[] = {
        {"detailDirection", QStringLiteral("آپ نے دیے")},
        {"detailCategory", QStringLiteral("فروخت")},
        {"detailBackup", QStringLiteral("اندراج کا ابھی بیک اپ نہیں ہوا")},
        {"detailPartyName", QStringLiteral("Ali")},
        {"detailAmount", QStringLiteral("Rs 2500")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(text(row.part), row.shown) << row.part;
    const Row buttons[] = {
        {"detailDeleteEntry", QStringLiteral("اندراج حذف کریں")},
        {"detailWhatsApp", QStringLiteral("واٹس ایپ")},
        {"detailEditEntry", QStringLiteral("اندراج میں ترمیم")},
    };
    for (const Row& row : buttons) {
        auto* button = view->findChild<QAbstractButton*>(QLatin1String(row.part));
        ASSERT_TRUE(button) << row.part;
        EXPECT_EQ(button->text(), row.shown) << row.part;
    }
    // These captions are looked for by their words and not by an object name: the labels' texts
    // are gathered, and each wanted one must equal a whole text.
    QStringList shownTexts;
    for (const QLabel* l : page->findChildren<QLabel*>())
        shownTexts << l->text();
    for (const QString& want : {QStringLiteral("اندراج کی تفصیل"), QStringLiteral("زمرہ"), QStringLiteral("جاری بیلنس")})
        EXPECT_TRUE(shownTexts.contains(want)) << want.toStdString() << " in " << shownTexts.join(u'|').toStdString();
    // Back to English, which the other tests compare against.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
