// The expense entry detail page: the entry exactly in the business's currency, its way by the
// type tag in any letter case, the party it was for, no control without an action, an edit handed
// to the add screen, a delete that closes the page once stored (the bill file kept with the bin's copy)
// and a refusal that stays with its reason; the reports' direct print; and the page's pictures.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "core/documents/report_theme.h"
#include "core/ledger/party_link_helper.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/reports/expense_reports.h"
#include "features/expenses/screens/expense_entry_detail_screen.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/fake_plugins.h"
#include "support/test_paths.h"
#include "ui/features/ledger/entry_detail_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

// Opens the detail page over a real router view and checks its labels, its buttons and what it
// leaves in the database. Entries are built in memory, and stored first where the page has to
// delete or read them again. The helper that opens the page also records its closing signal
// together with the number of live rows at that moment, so the delete test can tell the order of
// storing and closing. Currency and language are shared by the whole program and are put back
// after each test.
class ExpenseEntryDetailScreenTest : public test::EntryDetailTest {
protected:
    // The base set-up must come first, since the business id is read through the services it
    // prepares. The view is shown and the router sent to a page before any test runs, because the
    // detail page is opened over the view's current page.
    void SetUp() override
    {
        EntryDetailTest::SetUp();
        business = test::run(BusinessService::instance().getActiveBusinessId());
        view = std::make_unique<RouterView>(routerProvider());
        view->resize(400, 800);
        view->show();
        QApplication::setActiveWindow(view.get());
        routerProvider().go("/dashboard");
        test::settle();
    }
    // The view goes first, while the services its pages use are still there. Currency and language
    // are then reset, as a test that switches to dirhams or Urdu would otherwise change what the
    // next one reads.
    void TearDown() override
    {
        view.reset();
        test::run(currencyProvider().setCurrency(CurrencyInfo::pkr()));
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        test::settle();
        EntryDetailTest::TearDown();
    }
    // Its id is the one that expense() gives its entries, so the two belong together.
    ExpenseAccountModel rent() const
    {
        return {.id = QStringLiteral("acc-rent"), .businessId = business, .name = QStringLiteral("Shop Rent"),
                .createdAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0))};
    }
    // Rs 1,250.75 paid out on Friday 14 March 2025 at 9:05, "March rent" in the note.
    ExpenseEntryModel expense(const QString& id, const char* amount = "1250.75", std::optional<QString> description = {},
                              std::optional<QString> category = QStringLiteral("Rent")) const
    {
        ExpenseEntryModel e;
        e.id = id;
        e.businessId = business;
        e.expenseAccountId = QStringLiteral("acc-rent");
        // The result is used without a check, so the amount handed in must be text that Money can
        // read.
        e.amount = *Money::fromText(QString::fromLatin1(amount));
        // Only a missing description gets the default note. An empty one counts as given and stays
        // empty, so a caller who wants no description at all has to reset the field afterwards.
        e.description = description ? description : ExpenseEntryHelper::buildNotesWithType(QStringLiteral("March rent"), false);
        e.category = std::move(category);
        e.expenseDate = QDateTime(QDate(2025, 3, 14), QTime(9, 5));
        e.createdAt = e.expenseDate;
        return e;
    }
    // The entry as the file holds it, with its queued change, as a save leaves it.
    static void store(const ExpenseEntryModel& e)
    {
        // A failed assertion leaves only this helper, not the test that called it; the test is
        // still marked as failed.
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(ExpenseEntryNotifier::kTable, e.id, e.toJson().toVariantMap())));
    }
    // The page opened over the router's page, as the account page opens it.
    ExpenseEntryDetailScreen* open(const ExpenseEntryModel& e)
    {
        // Forgets the closing of an earlier page, so that a value seen later can only come from
        // the page opened now.
        closedWith.reset();
        openExpenseEntryDetail(view->currentPage(), e, rent());
        test::settle();
        auto* page = view->currentPage()->findChild<ExpenseEntryDetailScreen*>();
        // The page is also the receiver, so the connection ends with it. The id is copied because
        // the signal comes long after this function has returned, and the rows are counted inside
        // the handler to catch the state at the very moment of closing.
        if (page)
            QObject::connect(page, &ExpenseEntryDetailScreen::closed, page, [this, id = e.id](bool deleted) {
                closedWith = deleted;
                rowsWhenClosed = liveRows(id);
            });
        return page;
    }
    QString text(ExpenseEntryDetailScreen* page, const char* name) const
    {
        auto* label = page ? page->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // Asks about visibility relative to the page, so the answer does not depend on whether the
    // page itself is on screen. A widget that does not exist counts as not shown.
    static bool shown(ExpenseEntryDetailScreen* page, const char* name)
    {
        auto* w = page->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisibleTo(page);
    }
    // A deleted entry may remain in the table marked as pending, so marked rows are left out. The
    // coalesce keeps rows without a status: in SQL a comparison with NULL is not true, and they
    // would drop out of the count.
    static int liveRows(const QString& id)
    {
        return OfflineDatabase::instance()
            .connection()
            .scalar("SELECT count(*) FROM expense_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id})
            .toInt();
    }
    // Joins the copies of all binned items into one text to search in. An empty bin gives NULL,
    // which reads as an empty string.
    static QString binCopy()
    {
        return OfflineDatabase::instance().connection().scalar("SELECT group_concat(original_data) FROM recycle_bin_items").toString();
    }

    QString business;
    std::unique_ptr<RouterView> view;
    // Unset until the page sends its closing signal, then whether it closed because of a delete.
    std::optional<bool> closedWith;
    // The live rows of the entry when the page closed; -1 until a closing has been seen, so it
    // cannot be taken for a real count.
    int rowsWhenClosed = -1;
};

TEST_F(ExpenseEntryDetailScreenTest, ShowsTheEntryExactlyByItsWayAndItsParty)
{
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "042 35761234"})));
    QString supplierId;
    // The id is not known from the add, so the supplier is looked up again by its name.
    for (const auto& s : suppliersProvider().state().listOrEmpty())
        if (s.name == QLatin1String("Madina Traders"))
            supplierId = s.id.value_or(QString());
    ASSERT_FALSE(supplierId.isEmpty());

    // The first fields build the entry and the rest are the texts expected on the page. In the
    // amount, %1 is filled with the currency's symbol when compared, so the table itself names no
    // symbol.
    struct Row {
        const char* what;
        const char* amount;
        std::optional<QString> description;
        std::optional<QString> category;
        std::optional<QString> partyId;
        const char* name;
        const char* shownAmount;
        const char* way;
        const char* note; // "<none>": no details section
    };
    // The amounts also fix the format: 1250.75 is grouped as 1,250.75 and 0.99 keeps its paisas,
    // while a whole 500 shows no decimals.
    const Row table[] = {
        {"paid out, with its note", "1250.75", QStringLiteral("March rent [Type:cash_out]"), QStringLiteral("Rent"), {}, "Shop Rent",
         "- %1 1,250.75", "Expense", "March rent"},
        {"under a rupee, exactly", "0.99", QStringLiteral("[Type:cash_out]"), {}, {}, "Shop Rent", "- %1 0.99", "Expense", "<none>"},
        {"the tag in capitals is money in", "500", QStringLiteral("Refund [TYPE:CASH_IN]"), QStringLiteral("Rent"), {}, "Shop Rent",
         "+ %1 500", "Cash In", "Refund"},
        {"no tag: a loan brings money in", "200", std::nullopt, QStringLiteral("loan"), {}, "Shop Rent", "+ %1 200", "Cash In", "<none>"},
        {"for a supplier: the supplier's name", "75", QStringLiteral("[Type:cash_out]"), {}, supplierId, "Madina Traders", "- %1 75",
         "Expense", "<none>"},
        {"a party no list holds: the account", "75", QStringLiteral("[Type:cash_out]"), {}, QStringLiteral("gone-1"), "Shop Rent",
         "- %1 75", "Expense", "<none>"},
    };
    int n = 0;
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        ExpenseEntryModel e = expense(QStringLiteral("show-%1").arg(++n), row.amount, row.description.value_or(QString()), row.category);
        // The empty text passed above kept expense() from putting in its default note; the field
        // is now cleared so that the entry has no description at all and its way has to come from
        // the category.
        if (!row.description)
            e.description.reset();
        e.partyId = row.partyId;
        ExpenseEntryDetailScreen* page = open(e);
        ASSERT_TRUE(page);
        EXPECT_EQ(text(page, "expenseDetailName"), QString::fromUtf8(row.name));
        // The avatar follows the name that is shown, so it is S for Shop Rent but M when the
        // supplier's name takes its place.
        EXPECT_EQ(text(page, "expenseDetailAvatar"), QString::fromUtf8(row.name).left(1));
        EXPECT_EQ(text(page, "expenseDetailAmount"), QString::fromUtf8(row.shownAmount).arg(CurrencyInfo::pkr().symbol()));
        EXPECT_EQ(text(page, "expenseDetailDirection"), QString::fromUtf8(row.way));
        EXPECT_EQ(text(page, "expenseDetailNote"), QString::fromUtf8(row.note));
        EXPECT_EQ(text(page, "expenseDetailCategory"), row.category && !row.category->isEmpty()
                                                           ? QStringLiteral("Category: ") + *row.category
                                                           : QStringLiteral("<none>"));
        EXPECT_EQ(text(page, "expenseDetailDate"), QStringLiteral("Fri, 14 Mar 25 · 9:05 AM"));
        // Each page is closed before the next is opened, as open() takes the first detail page it
        // finds under the current one.
        page->leave();
        test::settle();
    }

    // An entry that keeps only its day shows no invented time.
    ExpenseEntryModel dayOnly = expense("day-1");
    // Midnight is what marks an entry as having only a day: at 0:00 the label ends after the date,
    // where 9:05 would add the time.
    dayOnly.expenseDate.setTime(QTime(0, 0));
    ExpenseEntryDetailScreen* dayPage = open(dayOnly);
    EXPECT_EQ(text(dayPage, "expenseDetailDate"), QStringLiteral("Fri, 14 Mar 25"));
    dayPage->leave();
    test::settle();

    // The business's own currency, never a fixed "Rs".
    const CurrencyInfo& dirham = CurrencyInfo::fromCode("AED");
    test::run(currencyProvider().setCurrency(dirham));
    ExpenseEntryDetailScreen* page = open(expense("aed-1", "10.50"));
    EXPECT_EQ(text(page, "expenseDetailAmount"), QStringLiteral("- ") + dirham.symbol() + QStringLiteral(" 10.50"));
    // Guards the check above: if both currencies had the same symbol, a page stuck on rupees would
    // pass it too.
    EXPECT_NE(dirham.symbol(), CurrencyInfo::pkr().symbol());
}

TEST_F(ExpenseEntryDetailScreenTest, OffersOnlyWhatTheDeviceMayDoAndOpensTheBillFileWithoutARemoveIcon)
{
    ExpenseEntryModel e = expense("att-1");
    e.attachmentUrl = pictureUri();
    ExpenseEntryDetailScreen* page = open(e);
    auto* preview = page->findChild<DesktopAttachmentPreview*>("expenseDetailAttachment");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->removeLink(), nullptr) << "a remove icon with no action";
    EXPECT_TRUE(shown(page, "expenseDetailEdit"));
    EXPECT_TRUE(shown(page, "expenseDetailDelete"));
    page->leave();
    test::settle();

    // The level is lowered before the page is opened, and at this level neither button is offered.
    // The entry has no attachment this time, so the missing tile is checked on the same page.
    setLevel(1);
    page = open(expense("att-2"));
    EXPECT_FALSE(page->findChild<DesktopAttachmentPreview*>()) << "no file, no tile";
    EXPECT_FALSE(shown(page, "expenseDetailEdit"));
    EXPECT_FALSE(shown(page, "expenseDetailDelete"));
}

// The bill file's tile reads and draws the file: a change that leaves the file as it was (an edit
// of the amount, a re-read of the book) keeps the tile; another file makes a new one.
TEST_F(ExpenseEntryDetailScreenTest, TheBillFilesTileIsMadeAgainOnlyForAnotherFile)
{
    ExpenseEntryModel e = expense("att-keep");
    e.attachmentUrl = pictureUri();
    store(e);
    ExpenseEntryDetailScreen* page = open(e);
    // A QPointer turns null when its widget is destroyed, so it tells a kept tile from a new one
    // even if the new one were to get the same address.
    QPointer<DesktopAttachmentPreview> first = page->findChild<DesktopAttachmentPreview*>("expenseDetailAttachment");
    ASSERT_TRUE(first);
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // The row is changed behind the notifiers' backs, so nothing hears of it until the book is
    // told to read again. The read happens later, hence the wait for the new amount.
    db.run("UPDATE expense_entries SET amount = 99.5 WHERE id = ?", {e.id});
    expenseBookProvider(AppContext::current().scope()).readSoon();
    ASSERT_TRUE(test::waitUntil([&] { return page->shownEntry().amount == *Money::fromText(u"99.5"); }));
    test::settle();
    EXPECT_TRUE(first) << "the same file keeps its tile";
    EXPECT_EQ(page->findChildren<DesktopAttachmentPreview*>().size(), 1);
    EXPECT_EQ(page->findChild<DesktopAttachmentPreview*>("expenseDetailAttachment"), first.data());
    // A broken amount is shown with two decimals, so 99.5 reads 99.50.
    EXPECT_TRUE(text(page, "expenseDetailAmount").endsWith(u"99.50")) << text(page, "expenseDetailAmount").toStdString();

    db.run("UPDATE expense_entries SET attachment_url = ? WHERE id = ?", {QStringLiteral("https://files.example/other-bill.pdf"), e.id});
    expenseBookProvider(AppContext::current().scope()).readSoon();
    // Waits for the old tile to be destroyed and not just for a new one to appear, so the count of
    // one below cannot include both.
    ASSERT_TRUE(test::waitUntil([&] { return !first; }));
    auto* second = page->findChild<DesktopAttachmentPreview*>("expenseDetailAttachment");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isPdf());
    EXPECT_EQ(page->findChildren<DesktopAttachmentPreview*>().size(), 1);

    db.run("UPDATE expense_entries SET attachment_url = NULL WHERE id = ?", {e.id});
    expenseBookProvider(AppContext::current().scope()).readSoon();
    ASSERT_TRUE(test::waitUntil([&] { return !page->findChild<DesktopAttachmentPreview*>(); }));
    // Taking the file away removes the tile but leaves the rest of the page standing.
    EXPECT_EQ(text(page, "expenseDetailAmount").isEmpty(), false);
}

TEST_F(ExpenseEntryDetailScreenTest, DeleteClosesOnceStoredKeepsTheBillFileAndARefusalStaysWithItsReason)
{
    ExpenseEntryModel e = expense("del-1");
    e.attachmentUrl = QStringLiteral("https://files.example/bill-del-1.jpg");
    // The entry has to be in the table, since the delete works on the stored row and the counts
    // below read it.
    store(e);
    ExpenseEntryDetailScreen* page = open(e);
    ASSERT_TRUE(page);

    // No: nothing changes.
    page->deleteEntry();
    ASSERT_TRUE(answerQuestion(*view, false));
    EXPECT_EQ(liveRows(e.id), 1);
    EXPECT_FALSE(closedWith);

    // Yes: the page closes once the store has taken the delete, not before.
    page->deleteEntry();
    ASSERT_TRUE(answerQuestion(*view, true));
    // The delete runs on after the question is answered, so the test waits for the closing signal
    // before it looks at anything.
    ASSERT_TRUE(test::waitUntil([&] { return closedWith.has_value(); }));
    EXPECT_EQ(rowsWhenClosed, 0) << "closed before the store took the delete";
    EXPECT_TRUE(*closedWith);
    EXPECT_EQ(liveRows(e.id), 0);
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("✓ Moved expense entry to Recycle Bin"));
    // The bin's copy keeps the file's address: the file goes only when the bin lets the entry go.
    EXPECT_TRUE(binCopy().contains(QStringLiteral("bill-del-1.jpg"))) << binCopy().toStdString();

    // A device that may not delete: the page stays, with the store's reason.
    const ExpenseEntryModel kept = expense("del-2");
    store(kept);
    // The buttons play no part here: deleteEntry() is called directly, so the question still comes
    // up and the refusal comes from the store.
    setLevel(3);
    page = open(kept);
    // The message of the successful delete is still the last one. Left there, it would end the
    // wait below before the refusal had arrived.
    SnackBar::clearLast();
    page->deleteEntry();
    ASSERT_TRUE(answerQuestion(*view, true));
    // No closing signal comes after a refusal, so the message is the thing to wait for.
    ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), ExpenseEntryNotifier::kDeleteRefused);
    EXPECT_FALSE(closedWith);
    EXPECT_TRUE(page->isVisible());
    // A page left busy after the refusal could not be used for another try.
    EXPECT_FALSE(page->isBusy());
    EXPECT_EQ(liveRows(kept.id), 1);
}

TEST_F(ExpenseEntryDetailScreenTest, EditHandsTheEntryToTheAddScreenAndShowsWhatWasSaved)
{
    const ExpenseEntryModel e = expense("edit-1");
    store(e);
    ExpenseEntryDetailScreen* page = open(e);
    page->editEntry();
    test::settle();
    ASSERT_EQ(routerProvider().location(), "/add_expense_entry");
    // The add screen is on top of the router's stack, and its extra carries the account, the entry
    // and the way. The models are compared whole, so a field lost on the way to the add screen
    // fails the test.
    const QVariantMap extra = routerProvider().stack().last().extra.toMap();
    EXPECT_EQ(extra.value("account").value<ExpenseAccountModel>(), rent());
    EXPECT_EQ(extra.value("entry").value<ExpenseEntryModel>(), e);
    EXPECT_EQ(extra.value("isCashIn"), false);
    EXPECT_TRUE(page->isBusy()) << "no delete while the edit is open";

    // Saved as money in: the page shows the stored copy, the message names the way it had.
    ExpenseEntryModel edited = e;
    edited.amount = *Money::fromText(u"300.25");
    edited.description = ExpenseEntryHelper::buildNotesWithType(QStringLiteral("March rent"), true);
    // Stands in for the add screen's save by changing the row while that screen is open. No
    // re-read is asked for here, so the page has to pick up the new values by itself when the edit
    // returns.
    OfflineDatabase::instance().connection().run("UPDATE expense_entries SET amount = ?, description = ? WHERE id = ?",
                                                 {edited.amount.toDouble(), *edited.description, e.id});
    // The true is the add screen's answer that something was saved; the plain pop further down
    // gives no such answer.
    routerProvider().pop(true);
    test::settle();
    ASSERT_TRUE(test::waitUntil([&] { return page->isVisible(); }));
    EXPECT_FALSE(page->isBusy());
    EXPECT_EQ(page->shownEntry().amount, edited.amount);
    EXPECT_EQ(text(page, "expenseDetailAmount"), QStringLiteral("+ %1 300.25").arg(CurrencyInfo::pkr().symbol()));
    EXPECT_EQ(text(page, "expenseDetailDirection"), QStringLiteral("Cash In"));
    // The entry is money in by now, yet the message still speaks of an expense entry, because that
    // is what it was when the edit began.
    EXPECT_EQ(SnackBar::lastText(), QStringLiteral("✓ Expense entry updated successfully"));

    // Left without saving: no message.
    SnackBar::clearLast();
    // The last message was cleared just before, so any text found afterwards would come from this
    // second edit.
    page->editEntry();
    test::settle();
    routerProvider().pop();
    test::settle();
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

// The reports' direct print sends the document to the system's print dialog under its file name;
// a print that cannot happen throws for the screen to say, the progress dialog gone.
TEST_F(ExpenseEntryDetailScreenTest, ReportsPrintUnderTheirNamesAndThrowWhenTheyCannot)
{
    setReportFontDirectory(test::binDir() + QStringLiteral("/data/fonts"));
    auto& printing = *PluginRegistry::instance().get<test::FakePrinting>(plugin_names::printing);
    // Jobs of earlier prints would upset the count and the positions checked below.
    printing.jobs.clear();
    const QDate first(2025, 3, 1);
    const QDate last(2025, 3, 31);
    // The range ends up in the file name, so 1 to 31 March 2025 gives 01_Mar_2025_31_Mar_2025
    // after the report's own prefix.
    test::run(generateComprehensiveExpensePdf(view.get(), {rent()}, "Ali Traders", "Rs", {expense("r-1")}, first, last));
    test::run(generateExpenseBookPdf(view.get(), "Ali Traders", "Rs", {expense("r-1")}, first, last));
    ASSERT_EQ(printing.jobs.size(), 2);
    EXPECT_EQ(printing.jobs[0].jobName, "ComprehensiveExpense_01_Mar_2025_31_Mar_2025.pdf");
    EXPECT_EQ(printing.jobs[1].jobName, "ExpenseBook_01_Mar_2025_31_Mar_2025.pdf");

    // No print service on this device.
    PluginRegistry::instance().registerPlugin(plugin_names::printing, new QObject);
    // Stays empty if nothing is thrown, and the comparison below then fails, so a print that
    // quietly does nothing is caught as well.
    QString failure;
    try {
        test::run(generateExpenseBookPdf(view.get(), "Ali Traders", "Rs", {expense("r-1")}, first, last));
    } catch (const std::exception& e) {
        // The text is made from the current exception, so it has to be built inside the handler.
        failure = kReportFailurePrefix + reportErrorText(std::current_exception());
    }
    EXPECT_EQ(failure, "Failed to generate report: Printing is not available on this device");
    test::settle();
    // The search starts at the window and covers all its descendants, so a progress dialog left
    // open anywhere under it would be found.
    EXPECT_EQ(view->window()->findChild<QWidget*>("reportProgressDialog", Qt::FindChildrenRecursively), nullptr);
}

TEST_F(ExpenseEntryDetailScreenTest, Pictures)
{
    ExpenseEntryModel e = expense("pic-1", "1250.75",
                                  ExpenseEntryHelper::buildNotesWithType(QStringLiteral("Rent of the shop for March, paid to the landlord"), false));
    e.attachmentUrl = pictureUri();
    // Waits until the attachment has finished loading, so that a picture shows the file and not
    // the loading state, which would differ from run to run.
    const auto prepare = [](QWidget& screen) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] {
            const auto* preview = screen.findChild<DesktopAttachmentPreview*>();
            return preview && !preview->isLoading();
        }));
        return nullptr;
    };
    // The page is built by a function and not handed over ready-made, so a fresh one can be made
    // whenever a picture needs it.
    renderLooks("expense_entry_detail", [&]() -> QWidget* { return new ExpenseEntryDetailScreen(e, rent()); }, prepare, kDetailLooks);

    // In Urdu the page's own words read Urdu; the account's name, the note and the amount stay as written.
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    ExpenseEntryDetailScreen* page = open(e);
    EXPECT_EQ(text(page, "expenseDetailName"), "Shop Rent");
    EXPECT_EQ(text(page, "expenseDetailAmount"), QStringLiteral("- %1 1,250.75").arg(CurrencyInfo::pkr().symbol()));
    EXPECT_NE(text(page, "expenseDetailDirection"), "Expense");
    for (const char* name : {"expenseDetailDelete", "expenseDetailEdit"}) {
        auto* button = page->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name;
        // Three Latin capitals in a row are taken as a label left in English: DELETE would match,
        // while Urdu script has no such letters.
        EXPECT_FALSE(button->text().contains(QRegularExpression("[A-Z]{3}"))) << name << " " << button->text().toStdString();
    }
    // The pictures share their name with those above, so the looks carry names of their own. One
    // is phone-sized at 400 by 800, the other a desktop at 1366 by 768.
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("expense_entry_detail", [&]() -> QWidget* { return new ExpenseEntryDetailScreen(e, rent()); }, prepare, kUrduLooks);
}

} // namespace
} // namespace tv
