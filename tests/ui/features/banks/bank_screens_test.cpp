// The bank screens as a user drives them: adding an account from the list (the search, the
// custom bank, the button held off while the save runs), an account's statement (search, the
// filter sheet, sorts, the balance), its edit and delete waiting for the store and saying why
// when refused, a refused entry delete, the printed statement, and their pictures.
#include "core/documents/report_painter.h"
#include "core/offline/offline_database.h"
#include "core/routing/router_provider.h"
#include "core/widgets/router_view.h"
#include "features/parties/screens/party_pages.h"
#include "features/parties/screens/party_screen.h"
#include "features/parties/widgets/party_hub_tab_page.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/screens/add_bank_screen.h"
#include "features/banks/screens/bank_detail_screen.h"
#include "features/banks/state/bank_notifier.h"
#include "features/banks/state/bank_statement_notifier.h"
#include "features/banks/widgets/bank_account_sheet.h"
#include "features/banks/widgets/bank_edit_sheet.h"
#include "features/banks/widgets/bank_filter_sheet.h"
#include "features/banks/widgets/bank_statement_report.h"
#include "features/banks/widgets/bank_statement_row.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "l10n/translate.h"
#include "support/pdf_tools.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

using test::chooseLanguage;
using test::labelText;

// Opens the bank screens and sheets over the app's own providers and SQLite store, with
// connectivity switched off, and reads the results from the widgets as well as from the tables.
// The session decides what the store allows: tests work as this owner and change to a viewer to
// bring about a refusal. seedMeezan() supplies one account with five entries whose sums the
// statement, filter and print tests rely on. Loads and saves are asynchronous, so a step that
// changes something is followed by a wait before its result is read.
const QVariantMap kOwner{{"role", "owner"}, {"permission_level", 4}, {"is_active", true}};

// Holds what the bank tests share: the session and connectivity they start from, the seeded
// account, and the helpers that wait for a statement or find an open sheet.
class BankScreensTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        // The base prepares the app first; the session, the providers and the business used below
        // are read from it.
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        DeviceSessionService::instance().setSession(kOwner);
        // The first load of the accounts must be over before a test adds one, or a late result of
        // that load could be mixed up with what the test has done.
        ASSERT_TRUE(test::waitUntil([] { return !bankAccountsProvider().state().isLoading(); }));
        // The cash rows are inserted with plain SQL and need the id of the active business, so it
        // is fetched once here.
        business = test::run(BusinessService::instance().getActiveBusinessId());
    }
    void TearDown() override
    {
        // The session is held by a singleton that outlives the fixture. It is put back before the
        // base cleans up, so a test that ended as a viewer, even by a failed ASSERT, does not pass
        // that role on.
        DeviceSessionService::instance().setSession(kOwner);
        ScreenTest::TearDown();
    }
    SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // An account with a few months of entries, some with paisas.
    void seedMeezan()
    {
        // The account is added through its provider, so the store and the screens know it. It
        // opens with 1,000 rupees, which is part of the balances expected later.
        ASSERT_TRUE(test::run(bankAccountsProvider().addBank({.accountNumber = "0123-4567890", .accountTitle = "Ali Raza", .bankCode = "MEZ",
                                                              .bankName = "Meezan Bank", .id = QStringLiteral("mzn"), .openingBalance = Money::fromRupees(1000)})));
        struct Row {
            const char* id;
            const char* direction;
            double amount;
            const char* note;
            const char* day;
        };
        // With the opening 1,000 the balance runs 2,500, then 2,249.50, 14,249.50, 13,449.50 and
        // at last 13,549.49. r2 and r3 share their day and time on purpose: their order depends on
        // how the statement settles a tie. Changing an amount here changes the figures expected in
        // several tests.
        const Row rows[] = {{"r1", "cash_in", 1500, "salary", "2026-03-01"},       {"r2", "cash_out", 250.5, "rent bill", "2026-03-04"},
                            {"r3", "cash_in", 12000, "deposit from shop", "2026-03-04"}, {"r4", "cash_out", 800, "electricity", "2026-03-09"},
                            {"r5", "cash_in", 99.99, "refund", "2026-03-12"}};
        // Written past the cash entry provider, which therefore does not know these rows until it
        // loads; a test that deletes through it has to call loadEntries() first.
        for (const Row& r : rows)
            db().run("INSERT INTO cash_entries (id, business_id, direction, amount, category, party_type, party_id, description, entry_date, created_at) "
                     "VALUES (?, ?, ?, ?, 'Bank', 'bank', 'mzn', ?, ?, ?)",
                     {r.id, business, r.direction, r.amount, r.note, r.day, QStringLiteral("%1T10:00:00.000").arg(QLatin1String(r.day))});
    }
    // The ids in the order the rows stand on the screen, so one comparison covers both which
    // entries are shown and how they are sorted.
    static QStringList rowIds(const BankDetailScreen& screen)
    {
        QStringList out;
        for (const BankStatementRow* r : screen.rows())
            out << r->line().entry.id;
        return out;
    }
    // Waits for the statement to be loaded, which happens after the screen is built. It gives
    // false when the wait runs out, so callers assert on it before looking at rows.
    static bool read(BankDetailScreen& screen) { return test::waitUntil([&] { return screen.statement().state().loaded(); }); }
    // Searches the widgets of the whole application, as a sheet or dialog need not be a child of
    // the screen the test holds. Hidden ones are passed over, since a closed sheet may live on
    // until Qt deletes it. The result is null when nothing of that name and type appears in time.
    template <typename T>
    static T* openOverlay(const char* name)
    {
        T* found = nullptr;
        test::waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (w->objectName() == QLatin1String(name) && w->isVisible())
                    found = qobject_cast<T*>(w);
            return found != nullptr;
        });
        return found;
    }

    QString business;
};

// Goes through the search of the bank list: by name, by code, without a hit, and with a space in
// front.
TEST_F(BankScreensTest, TheListSearchesByNameOrCodeAsTyped)
{
    AddBankScreen screen;
    EXPECT_EQ(screen.listedBanks().size(), 33);
    EXPECT_EQ(screen.listedBanks().first(), "JazzCash");
    struct Case {
        const char* typed;
        int count;
        const char* first;
    };
    // "jc" finds JazzCash by its code, as those letters do not stand together in the name.
    // Capitals make no difference, but the text is taken as typed: " meezan" with its leading
    // space finds nothing.
    const Case cases[] = {{"bank", 29, "Allied Bank Limited"}, {"jc", 1, "JazzCash"}, {"xyz", 0, ""}, {" meezan", 0, ""}, {"MEZ", 1, "Meezan Bank"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // setText() emits textChanged at once and the list is read on the next line, so the
        // filtering must be done within that signal and not put off.
        screen.searchField()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(screen.listedBanks().size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(screen.listedBanks().first(), QLatin1String(c.first));
        }
        EXPECT_TRUE(screen.findChild<QWidget*>("addBankCustom")) << "the custom bank's row stays";
    }
}

// Covers the add sheet from empty fields through a double tap to a refusal, counting the answers
// the caller gets, as a second answer would mean a second save.
TEST_F(BankScreensTest, AddingWaitsForTheStoreWithTheButtonOff)
{
    QWidget host;
    host.resize(400, 800);
    host.show();
    int answers = 0;
    QString said;
    auto* sheet = BankAccountSheet::open(&host, {.isCustom = true, .code = "CUSTOM"}, [&](const QString& name, bool added, const QString&) {
        ++answers;
        said = added ? name : QString();
    });
    // The sheet deletes itself after a successful add. QPointer turns null when that happens, so
    // the test can ask whether it is gone without touching freed memory.
    QPointer<BankAccountSheet> alive(sheet);
    // Nothing typed: each field says what it needs and the store is not asked.
    sheet->addButton()->click();
    EXPECT_EQ(sheet->findChild<LabeledField*>("bankAccountName")->error(), translate("Please enter bank name"));
    EXPECT_EQ(sheet->findChild<LabeledField*>("bankAccountNumber")->error(), translate("Please enter account number"));
    // The spaces are there to be trimmed: the caller is told "Summit", and the same is stored. The
    // code is made from the trimmed name, its first four characters in capitals, giving "SUMM".
    sheet->findChild<LabeledField*>("bankAccountName")->setText("  Summit  ");
    sheet->findChild<LabeledField*>("bankAccountTitle")->setText("Ali");
    sheet->findChild<LabeledField*>("bankAccountNumber")->setText("0300");
    // Two taps in a row, the second before the sheet has gone: one account.
    sheet->addButton()->click();
    // The first click may already have removed the sheet, so the second tap is made only while it
    // still exists.
    if (alive)
        sheet->addButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return answers == 1; }));
    // A little longer than needed for the first answer, so that a second one arriving late would
    // still be counted.
    QTest::qWait(20);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(said, "Summit");
    EXPECT_TRUE(test::waitUntil([&] { return !alive; })) << "the sheet closes once added";
    const QList<BankAccountModel> banks = bankAccountsProvider().state().listOrEmpty();
    ASSERT_EQ(banks.size(), 1);
    EXPECT_EQ(banks[0].bankName, "Summit");
    EXPECT_EQ(banks[0].bankCode, "SUMM");
    // The table is counted as well as the provider's list, because a duplicate row could be in the
    // database without being in the list yet.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM bank_accounts").toInt(), 1);

    // A refusal reaches the caller with the store's reason.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    QString reason;
    // A bank from the list brings its own name and code, so the title and the number are the
    // fields left to fill before the store is asked.
    auto* refused = BankAccountSheet::open(&host, {.code = "UP", .name = "Upaisa"}, [&](const QString&, bool added, const QString& why) {
        if (!added)
            reason = why;
    });
    refused->findChild<LabeledField*>("bankAccountTitle")->setText("Ali");
    refused->findChild<LabeledField*>("bankAccountNumber")->setText("1");
    refused->addButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !reason.isEmpty(); }));
    EXPECT_EQ(reason, BankNotifier::kAddRefused);
}

// Takes one open statement through searches, a date range and a sort, and checks that the rows
// change while the balances do not.
TEST_F(BankScreensTest, TheStatementSearchesFiltersAndSorts)
{
    seedMeezan();
    BankDetailScreen screen("mzn");
    screen.resize(1366, 768);
    screen.show();
    ASSERT_TRUE(read(screen));
    EXPECT_EQ(rowIds(screen), (QStringList{"r5", "r4", "r3", "r2", "r1"}));
    EXPECT_EQ(labelText(&screen, "bankDetailBalance"), "Rs. 13,549.49") << "exact, paisas and all";
    EXPECT_EQ(labelText(&screen, "bankDetailCaption"), translate("Available Balance"));
    // The amount is wrapped in a left-to-right isolate (U+2066 to U+2069), which keeps its parts
    // in order when the line around it runs from right to left.
    EXPECT_EQ(labelText(screen.rows().first(), "bankRowBalance"), QChar(0x2066) + QStringLiteral("Bal. Rs.13,549.49") + QChar(0x2069));
    // The bottom buttons' words are capitals; the currency's symbol stays as written, in its own
    // order inside a right-to-left line.
    const QString symbol = QChar(0x2066) + QStringLiteral("Rs.") + QChar(0x2069);
    for (const auto& [name, words] : {std::pair{"bankDetailCashOut", "CASH OUT "}, std::pair{"bankDetailCashIn", "CASH IN "}}) {
        const auto* button = screen.findChild<KitButton*>(name);
        ASSERT_TRUE(button) << name;
        EXPECT_EQ(button->text(), QString::fromLatin1(words) + symbol);
        // A font set to all capitals would draw "Rs." as "RS.", so the capitals must be in the
        // text itself and the font must leave the letters as they are.
        EXPECT_EQ(button->font().capitalization(), QFont::MixedCase) << name;
    }

    // Makes a change, waits for the new page and returns the ids shown. Asking for loaded() alone
    // would not do: it may still be true from the page before, so the end of loading is waited for
    // too.
    const auto shown = [&](const std::function<void()>& change) {
        change();
        EXPECT_TRUE(test::waitUntil([&] { return screen.statement().state().loaded() && !screen.statement().state().isLoading(); }));
        test::settle();
        return rowIds(screen);
    };
    // Typed in capitals to find the note "rent bill", so the search has to ignore case.
    EXPECT_EQ(shown([&] { screen.searchField()->setText("RENT"); }), QStringList{"r2"});
    EXPECT_EQ(shown([&] { screen.searchField()->setText("150"); }), QStringList{"r1"}) << "1500 found by its amount";
    EXPECT_EQ(shown([&] { screen.searchField()->clear(); }).size(), 5);
    // Both ends of the range belong to it: from and to on 4 March give the two entries of that day
    // and not an empty list.
    EXPECT_EQ(shown([&] { screen.applyFilter({.from = QDate(2026, 3, 4), .to = QDate(2026, 3, 4)}); }), (QStringList{"r3", "r2"}));
    // A filter replaces the one before as a whole. This one has no dates, so the five rows are
    // back, ordered by amount: 12,000, 1,500, 800, 250.50, 99.99.
    EXPECT_EQ(shown([&] { screen.applyFilter({.sort = bank_rows::StatementSort::highest}); }), (QStringList{"r3", "r1", "r4", "r2", "r5"}));
    // Each line keeps the balance of the date order.
    EXPECT_EQ(screen.rows().first()->line().runningBalance, Money::fromPaisas(100000 + 150000 - 25050 + 1200000));
    EXPECT_EQ(labelText(&screen, "bankDetailBalance"), "Rs. 13,549.49") << "the balance is the account's, whatever the order";

    // The sheet works on a copy: only Apply or Reset hand it back.
    BankFilterSheet sheet({.sort = bank_rows::StatementSort::highest}, &screen);
    sheet.pick(true, QDate(2026, 3, 9));
    EXPECT_EQ(sheet.findChild<KitButton*>("bankFilterFrom")->text(), "09 Mar 2026");
    // Picking a date shows it on the button but gives no answer yet, so a sheet closed at this
    // point leaves the statement's filter alone.
    EXPECT_EQ(sheet.answer(), std::nullopt);
    sheet.reset();
    // Reset does give an answer: a filter without dates and with the newest first, in place of the
    // sort the sheet was opened with.
    ASSERT_TRUE(sheet.answer());
    EXPECT_FALSE(sheet.answer()->from);
    EXPECT_EQ(sheet.answer()->sort, bank_rows::StatementSort::newest);
}

// Tries edit, entry delete and account delete first as a viewer and, for the account, again as the
// owner on the same open sheet or dialog. That shows a refusal leaves the question usable and the
// data untouched.
TEST_F(BankScreensTest, EditAndDeleteWaitForTheStoreAndSayWhyWhenRefused)
{
    seedMeezan();
    BankDetailScreen screen("mzn");
    screen.resize(400, 800);
    screen.show();
    ASSERT_TRUE(read(screen));

    // Refused: the sheet stays open with the reason, and nothing changed.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}});
    screen.openEditSheet();
    auto* edit = openOverlay<BankEditSheet>("bankEditSheet");
    ASSERT_TRUE(edit);
    // The new name is typed once. It stays in the sheet after the refusal, and the owner's save
    // further down sends this same text.
    edit->findChild<LabeledField*>("bankEditName")->setText("Al Meezan");
    edit->saveButton()->click();
    // The reason appears when the store has answered, not on the click, so the label is waited
    // for.
    ASSERT_TRUE(test::waitUntil([&] { return edit->errorLabel()->isVisible(); }));
    EXPECT_EQ(edit->errorLabel()->text(), BankNotifier::kEditRefused);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(bankAccountsProvider().account("mzn")->bankName, "Meezan Bank");

    // Allowed: it waits for the store, then closes; the code follows the new name.
    DeviceSessionService::instance().setSession(kOwner);
    QPointer<BankEditSheet> alive(edit);
    edit->saveButton()->click();
    // The sheet may be hidden first and deleted later, so either counts as closed; the null check
    // comes first because a deleted sheet cannot be asked whether it is visible.
    ASSERT_TRUE(test::waitUntil([&] { return !alive || !alive->isVisible(); }));
    // The code is made anew from "Al Meezan": four characters with the space among them, in
    // capitals, give "AL M".
    EXPECT_EQ(bankAccountsProvider().account("mzn")->bankCode, "AL M");
    EXPECT_TRUE(test::waitUntil([&] { return labelText(&screen, "bankDetailName") == "Al Meezan"; }));

    // A refused entry delete says why; the entry stays.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 2}, {"is_active", true}});
    // The entries were seeded with plain SQL, so the provider has to load them before it can be
    // asked to delete one.
    test::run(cashEntryProvider().loadEntries());
    test::run(screen.deleteEntry("r1"));
    EXPECT_EQ(SnackBar::lastText(), CashEntryNotifier::kDeleteRefused);
    // coalesce is needed because the state may be NULL. In SQL a comparison with NULL is not true,
    // so without it an untouched row would not be counted and the check would fail for the wrong
    // reason.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM cash_entries WHERE id = 'r1' AND coalesce(_sync_status, '') <> 'pending_delete'").toInt(), 1);

    // A refused account delete keeps the question open with the reason.
    startDetached(screen.confirmDelete());
    auto* dialog = openOverlay<QDialog>("bankDeleteDialog");
    ASSERT_TRUE(dialog);
    // A deleted account goes to the recycle bin, so the question must not claim that it cannot be
    // undone.
    EXPECT_FALSE(labelText(dialog, "bankDeleteText").contains("cannot be undone"));
    dialog->findChild<KitButton*>("bankDeleteConfirm")->click();
    ASSERT_TRUE(test::waitUntil([&] { return dialog->findChild<QLabel*>("bankDeleteReason")->isVisible(); }));
    EXPECT_EQ(labelText(dialog, "bankDeleteReason"), BankNotifier::kDeleteRefused);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(bankAccountsProvider().account("mzn"));

    // Allowed: the account goes to the recycle bin and its entries stay.
    DeviceSessionService::instance().setSession(kOwner);
    // The same dialog is used again: after the refusal its button must still work, now with the
    // owner's rights.
    dialog->findChild<KitButton*>("bankDeleteConfirm")->click();
    ASSERT_TRUE(test::waitUntil([&] { return !bankAccountsProvider().account("mzn"); }));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM recycle_bin_items WHERE entity_type = 'bank_account'").toInt(), 1);
    // The five entries still point to the account's id, among them r1, whose own delete was
    // refused above.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM cash_entries WHERE party_id = 'mzn'").toInt(), 5);
}

// Follows the statement from the stored lines to the report and the finished PDF, checking the
// report's values directly and the printed words through the text taken out of the PDF.
TEST_F(BankScreensTest, ThePrintedStatementCarriesTheLinesTotalsAndCurrency)
{
    seedMeezan();
    const BankAccountModel account = *bankAccountsProvider().account("mzn");
    const QueryOutcome<bank_rows::StatementPage> read = test::run(readWholeStatement(context(), "mzn", {}));
    ASSERT_TRUE(read.ok());
    // The business name is blank on purpose: spaces count as no name, and "Talvoro" is printed in
    // its place. The moment given is 20 March, yet the range runs from the first line's day to the
    // last one's, 1 to 12 March.
    const BankStatementReport report = bankStatementReport(account, read.value->lines, {}, "  ", "PKR", QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
    EXPECT_EQ(report.businessName, "Talvoro");
    EXPECT_EQ(report.title, "Meezan Bank (Bank Ledger)");
    EXPECT_EQ(report.range.start.date(), QDate(2026, 3, 1));
    EXPECT_EQ(report.range.end.date(), QDate(2026, 3, 12));
    const ReportDocument doc = test::run(buildLedgerBookPdfDoc(report.businessName, report.currencySymbol, report.range, report.entries,
                                                               {.customTitle = report.title}));
    const QByteArray pdf = ReportPainter::toPdf(doc);
    test::keepPdfForLooking(pdf, "bank_statement");
    std::optional<QString> text = test::foldedPdfText(pdf);
    // Without the tool there is no text to look at and the rest is skipped; the checks of the
    // report above have been made by then.
    if (!text)
        GTEST_SKIP() << "pdftotext is not installed";
    // The columns wrap their words over lines.
    text = text->simplified();
    // From here on the text has its line breaks and runs of spaces folded into single spaces, so a
    // phrase that the column wrapped can still be found whole.
    EXPECT_TRUE(text->contains("Meezan Bank (Bank Ledger)"));
    EXPECT_TRUE(text->contains("Meezan Bank (rent bill)")) << text->toStdString();
    EXPECT_TRUE(text->contains("PKR 13,599.99")) << "money in: 1,500 + 12,000 + 99.99";
    EXPECT_TRUE(text->contains("PKR 1,050.50")) << "money out: 250.50 + 800";
    EXPECT_TRUE(text->contains("PKR 99.99")) << text->toStdString();
    // The lines keep only their day: it is printed alone, with no invented time.
    EXPECT_TRUE(text->contains("12 Mar 2026")) << text->toStdString();
    EXPECT_FALSE(text->contains("12:00 AM")) << text->toStdString();
    // The report was asked for in PKR, so the app's usual "Rs" must not appear anywhere beside it.
    EXPECT_FALSE(text->contains("Rs")) << text->toStdString();

    // No lines: the last 3,650 days, nothing listed.
    const BankStatementReport empty = bankStatementReport(account, {}, {}, "Shop", "PKR", QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
    // Without lines there is no first or last day to take the range from, so it falls back to a
    // fixed length.
    EXPECT_EQ(empty.range.start.daysTo(empty.range.end), 3650);
    EXPECT_TRUE(empty.entries.isEmpty());
}

// Walks through the app's router and not through screens built by hand, so it fails if a bank
// address is not tied to its page.
TEST_F(BankScreensTest, ThePartyHubsBanksTabOpensTheRealPages)
{
    registerPartyPages();
    // Both sets of pages have to be registered before the first go(), as the router can only open
    // what it knows.
    registerBankPages();
    seedMeezan();
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    routerProvider().go(QStringLiteral("/party?tab=banks"));
    test::settle();
    auto* party = qobject_cast<PartyScreen*>(view.currentPage());
    ASSERT_TRUE(party);
    auto* tab = party->findChild<PartyHubTabPage*>("partyHubTab2");
    ASSERT_TRUE(tab);
    tab->findChild<KitButton*>("partyHubAdd")->click();
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<AddBankScreen*>(view.currentPage()) != nullptr; })) << "not the coming-later page";
    routerProvider().pop();
    test::settle();
    routerProvider().go(QStringLiteral("/banks/mzn"));
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<BankDetailScreen*>(view.currentPage()) != nullptr; }));
    auto* detail = qobject_cast<BankDetailScreen*>(view.currentPage());
    EXPECT_EQ(detail->account().bankName, "Meezan Bank");
    // The id may come in the arguments as well as in the path. This one belongs to no account, as
    // with a link kept after its account was deleted, and the page must still open, under the name
    // "Unknown".
    routerProvider().go(QStringLiteral("/bank-detail"), QVariantMap{{"bankId", "gone"}});
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<BankDetailScreen*>(view.currentPage()) != nullptr; }));
    detail = qobject_cast<BankDetailScreen*>(view.currentPage());
    EXPECT_EQ(detail->account().bankName, "Unknown");
    // For an unknown account the statement must come to an end with no rows and not stay loading.
    ASSERT_TRUE(read(*detail));
    EXPECT_TRUE(detail->rows().isEmpty());
}

// Renders the screens and their sheets for the window looks, then two of the screens again in
// Urdu. A callback brings a screen to the state to be pictured before the picture is taken.
TEST_F(BankScreensTest, Pictures)
{
    seedMeezan();
    renderLooks("add_bank_screen", [] { return new AddBankScreen; }, {}, kWindowLooks);
    // The statement loads after the screen is built; without this wait the picture could show it
    // still empty.
    const auto readStatement = [](QWidget& w) -> QWidget* {
        auto* screen = qobject_cast<BankDetailScreen*>(&w);
        EXPECT_TRUE(read(*screen));
        return nullptr;
    };
    renderLooks("bank_detail_screen", [] { return new BankDetailScreen("mzn"); }, readStatement, kWindowLooks);
    const auto withSheet = [](QWidget& w) -> QWidget* {
        auto* sheet = BankAccountSheet::open(&w, {.code = "JC", .name = "JazzCash"}, {});
        test::settle();
        return sheet;
    };
    renderLooks("bank_account_sheet", [] { return new AddBankScreen; }, withSheet, kWindowLooks);
    // The statement is read before the sheet opens, so the page behind the sheet is complete as
    // well.
    const auto withEdit = [readStatement](QWidget& w) -> QWidget* {
        readStatement(w);
        qobject_cast<BankDetailScreen*>(&w)->openEditSheet();
        test::settle();
        return nullptr;
    };
    renderLooks("bank_edit_sheet", [] { return new BankDetailScreen("mzn"); }, withEdit, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("bank_detail_screen", [] { return new BankDetailScreen("mzn"); }, readStatement, kUrdu);
    renderLooks("add_bank_screen", [] { return new AddBankScreen; }, {}, kUrdu);
    // The language holds for the whole process and not just for this test, so it is set back to
    // English for the tests that compare English words.
    chooseLanguage(QStringLiteral("en"));
}

// The statement's search field keeps the height its text needs on a phone and a shop PC, in both
// directions (it was squeezed to 40 px, cutting its placeholder's lower half).
TEST_F(BankScreensTest, TheSearchFieldKeepsTheHeightItsTextNeeds)
{
    seedMeezan();
    for (const char* language : {"en", "ur"}) {
        chooseLanguage(QString::fromLatin1(language));
        for (const QSize size : {QSize(400, 800), QSize(1366, 768)}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(size.width()));
            // A new screen for each of the four pairings, built after the language is chosen, so
            // its fonts and direction are those of that language from the start.
            BankDetailScreen screen("mzn");
            screen.resize(size);
            screen.show();
            ASSERT_TRUE(read(screen));
            test::settle();
            auto* search = screen.findChild<QLineEdit*>("bankDetailSearch");
            ASSERT_TRUE(search);
            EXPECT_GE(search->height(), search->sizeHint().height());
            // Measured against the font in use and not a fixed number, as an Urdu font may be
            // taller: with a line height of 30 the field needs at least 46.
            EXPECT_GE(search->height(), search->fontMetrics().height() + 16) << "room for the text and the frame";
        }
    }
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
