// The entry form's category sheet: the fixed categories of the form's direction, picking one,
// adding a custom one through its name dialog, and the custom lists kept apart per business.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "features/entry_form/state/entry_categories.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/entry_form/widgets/entry_category_sheet.h"
#include "l10n/locale_notifier.h"
#include <QtWidgets/QLabel>
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace tv {
namespace {

// Each test builds a form notifier and works the sheet against it, or goes through EntryCategories
// where no widget is needed. The sheet's parts are found by object name ("categoryRow",
// "categoryAdd", "categoryDelete"), so renaming one in the sheet breaks these tests although
// nothing a user sees has changed.
class EntryCategorySheetTest : public test::ScreenTest {
protected:
    // The sub type is the only thing that varies between forms, and it decides the direction and
    // so the fixed categories. EntryCategories::load has not run on the form returned here, so a
    // test that expects stored custom categories has to run it first.
    std::unique_ptr<EntryFormNotifier> formOf(TransactionSubType type)
    {
        return std::make_unique<EntryFormNotifier>(EntryFormParams{.initialSubType = type, .customerId = "c0", .customerName = "Sajid"},
                                                   EntryPartyLists{}, Clock::instance().now());
    }
    // findChildren walks the object tree, not the layout, so the order compared in the tests is
    // the order in which the rows sit among their parents' children.
    static QStringList rowsOf(const EntryCategorySheet& sheet)
    {
        QStringList names;
        for (const QRadioButton* r : sheet.findChildren<QRadioButton*>("categoryRow"))
            names << r->text();
        return names;
    }
    // Matches the text as shown, so under Urdu the Urdu name must be passed. The answer is null
    // when no row has that text.
    static QRadioButton* rowNamed(const EntryCategorySheet& sheet, const QString& name)
    {
        for (QRadioButton* r : sheet.findChildren<QRadioButton*>("categoryRow"))
            if (r->text() == name)
                return r;
        return nullptr;
    }
    void useBusiness(const QString& id) { test::run(BusinessService::instance().setActiveBusinessId(id)); }
    QString activeBusiness() { return test::run(BusinessService::instance().getActiveBusinessId()); }
};

TEST_F(EntryCategorySheetTest, PicksAFixedCategoryOfTheFormsDirection)
{
    // opensWith is the category a new form has before any pick, and fixed lists the rows in their
    // order on the sheet. picked has to differ from opensWith, or the check after the click would
    // pass without a change.
    struct Row {
        TransactionSubType type;
        const char* opensWith;
        QStringList fixed;
        const char* picked;
    };
    const Row rows[] = {
        {TransactionSubType::paymentReceived, "Sales", {"Sales", "Payment Received", "Loan", "Investment", "Other"}, "Loan"},
        // Goods or money given to a customer on credit are no expense.
        {TransactionSubType::creditEntry, "Other", {"Expense", "Purchase", "Salary", "Loan Repayment", "Other"}, "Salary"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.opensWith);
        auto form = formOf(row.type);
        EXPECT_EQ(form->state().category, row.opensWith);
        // Declared after the form, the host is destroyed before it at the end of each round and
        // takes a child sheet with it, so the form outlives the sheet built on it.
        QWidget host;
        host.resize(400, 800);
        host.show();
        auto* sheet = new EntryCategorySheet(*form, &host);
        sheet->open();
        test::settle();
        EXPECT_EQ(rowsOf(*sheet), row.fixed);
        ASSERT_TRUE(rowNamed(*sheet, row.opensWith));
        EXPECT_TRUE(rowNamed(*sheet, row.opensWith)->isChecked()) << "the chosen category is marked";
        EXPECT_TRUE(sheet->findChildren<QWidget*>("categoryDelete").isEmpty()) << "fixed categories cannot be deleted";
        QTest::mouseClick(rowNamed(*sheet, row.picked), Qt::LeftButton);
        EXPECT_EQ(form->state().category, row.picked);
        // Read straight after the click, before settle() lets pending events run, so the sheet is
        // still there to be asked for its result.
        EXPECT_EQ(sheet->result(), QDialog::Accepted) << "a pick closes the sheet";
        test::settle();
    }
}

TEST_F(EntryCategorySheetTest, AddedCategoryIsChosenKeptAndShownOnlyInItsBusinessAndDirection)
{
    const QString shop = activeBusiness();
    auto form = formOf(TransactionSubType::creditEntry);
    QWidget host;
    host.resize(400, 800);
    host.show();
    auto* sheet = new EntryCategorySheet(*form, &host);
    sheet->open();
    test::settle();
    QTest::mouseClick(sheet->findChild<QPushButton*>("categoryAdd"), Qt::LeftButton);
    QLineEdit* name = nullptr;
    // The condition assigns the pointer as well as testing it, so once the wait succeeds name
    // holds the dialog's field. The search starts at the host because the dialog opens some time
    // after the click.
    ASSERT_TRUE(test::waitUntil([&] { return (name = host.findChild<QLineEdit*>("categoryName")) != nullptr; }));
    QTest::keyClicks(name, "  Rent  ");
    // Return confirms the dialog. The result reaches the form asynchronously, so the next check
    // polls the form's category instead of reading it once.
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return form->state().category == "Rent"; })) << "the added name is chosen, trimmed";
    EXPECT_EQ(form->state().customCategories, QStringList{"Rent"});
    test::settle();

    // A new form of the same business and direction lists it after the fixed ones.
    auto again = formOf(TransactionSubType::creditEntry);
    // The first form got Rent from the add itself. This one starts without it, so finding Rent
    // after the load shows that the name was stored and not merely held in a form.
    test::run(EntryCategories::load(again.get(), AppContext::current().scope()));
    EXPECT_EQ(again->state().customCategories, QStringList{"Rent"});
    auto* second = new EntryCategorySheet(*again, &host);
    second->open();
    test::settle();
    // The direction has five fixed rows, so Rent comes sixth.
    EXPECT_EQ(rowsOf(*second).last(), "Rent");
    EXPECT_EQ(second->findChildren<QWidget*>("categoryDelete").size(), 1) << "a custom category can be edited and deleted";
    second->reject();

    // Money in keeps its own list; another business has none of them.
    auto cashIn = formOf(TransactionSubType::paymentReceived);
    test::run(EntryCategories::load(cashIn.get(), AppContext::current().scope()));
    EXPECT_TRUE(cashIn->state().customCategories.isEmpty());
    const QString other = QStringLiteral("0b7e2c4d-5f6a-4b8c-9d0e-1f2a3b4c5d6e");
    useBusiness(other);
    // The load below takes its scope from AppContext at the moment of the call, so the switch must
    // have taken effect first; otherwise the wrong business would be examined.
    ASSERT_EQ(activeBusiness(), other);
    auto elsewhere = formOf(TransactionSubType::creditEntry);
    test::run(EntryCategories::load(elsewhere.get(), AppContext::current().scope()));
    EXPECT_TRUE(elsewhere->state().customCategories.isEmpty()) << "another business does not see Rent";
    useBusiness(shop);
    ASSERT_EQ(activeBusiness(), shop);
    // The empty list elsewhere could also mean that the switch had wiped Rent. Loading once more
    // under the first business rules that out.
    auto back = formOf(TransactionSubType::creditEntry);
    test::run(EntryCategories::load(back.get(), AppContext::current().scope()));
    EXPECT_EQ(back->state().customCategories, QStringList{"Rent"}) << "back in its own business it is there again";
    test::settle();
}

// In Urdu the sheet and its fixed categories read Urdu, the shop's own category stays as typed,
// and a pick stores the category's English name, as every other screen and the server know it.
// The categories the books' entries carry are offered, read from the file itself: a cash-book
// category, a ledger entry's tag in its notes or (without notes) in its description; a deleted
// entry's and another business's are not.
TEST_F(EntryCategorySheetTest, CategoriesInUseAreReadFromTheBooks)
{
    const QString shop = activeBusiness();
    SqliteConnection& db = OfflineDatabase::instance().connection();
    // The category is stored with a space on both sides and is expected back as "Fuel", so names
    // taken from the books are trimmed like typed ones.
    db.run("INSERT INTO cash_entries (id, business_id, direction, amount, category, entry_date) VALUES ('k1', ?, 'cash_out', 50, ' Fuel ', "
           "'2026-03-01T10:00:00.000')",
           {shop});
    // Only the name inside the tag counts: 'Flour [Category:Rent]' gives Rent. The numbered ?1
    // lets one bound value serve three of the rows, while t4 names its business literally to fall
    // outside the shop.
    db.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date) VALUES "
           "('t1', ?1, 'c0', 70, 'credit', 'credit_entry', 'Flour [Category:Rent]', '2026-03-02T10:00:00.000'),"
           "('t2', ?1, 'c0', 20, 'credit', 'credit_entry', NULL, '2026-03-03T10:00:00.000'),"
           "('t3', ?1, 'c0', 30, 'credit', 'credit_entry', 'Gone [Category:Deleted]', '2026-03-04T10:00:00.000'),"
           "('t4', 'elsewhere', 'c0', 40, 'credit', 'credit_entry', 'Theirs [Category:Other Shop]', '2026-03-05T10:00:00.000')",
           {shop});
    db.run("UPDATE transactions SET description = 'Milk [Category:Dairy]' WHERE id = 't2'");
    // The row stays in the table and is merely marked, so the read has to look at _sync_status; t3
    // would otherwise offer "Deleted".
    db.run("UPDATE transactions SET _sync_status = 'pending_delete' WHERE id = 't3'");
    auto form = formOf(TransactionSubType::creditEntry);
    test::run(EntryCategories::load(form.get(), AppContext::current().scope()));
    QStringList offered = form->state().customCategories;
    // Sorted so the comparison does not depend on the order in which the cash book and the ledger
    // are read.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"Dairy", "Fuel", "Rent"}));
}

TEST_F(EntryCategorySheetTest, SpeaksUrduAndStoresTheCategorysOwnName)
{
    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    auto form = formOf(TransactionSubType::creditEntry);
    test::run(EntryCategories::add(form.get(), QStringLiteral("Cash Drawer")));
    // Adding a category also chooses it, so the form holds "Cash Drawer" at this point. Going back
    // to a fixed category lets the check mark be tested on a row whose shown and stored names
    // differ.
    form->setCategory(QStringLiteral("Other"));
    QWidget host;
    host.resize(400, 800);
    host.show();
    auto* sheet = new EntryCategorySheet(*form, &host);
    sheet->open();
    test::settle();
    EXPECT_EQ(sheet->findChild<QLabel*>("categorySheetTitle")->text(), QStringLiteral("ایک زمرہ منتخب کریں"));
    EXPECT_EQ(sheet->findChild<QPushButton*>("categoryAdd")->text(), QStringLiteral("نیا زمرہ شامل کریں"));
    // The five fixed names are translated and keep their order; the shop's own category follows
    // them unchanged.
    EXPECT_EQ(rowsOf(*sheet), (QStringList{QStringLiteral("خرچ"), QStringLiteral("خریداری"), QStringLiteral("تنخواہ"), QStringLiteral("قرض کی واپسی"),
                                           QStringLiteral("دیگر"), QStringLiteral("Cash Drawer")}));
    ASSERT_TRUE(rowNamed(*sheet, QStringLiteral("دیگر")));
    // The form holds "Other" while the row reads its Urdu word, so the sheet must find the chosen
    // row by stored name. Comparing the form's category with the row's text would mark nothing.
    EXPECT_TRUE(rowNamed(*sheet, QStringLiteral("دیگر"))->isChecked()) << "the chosen category is marked in Urdu too";
    rowNamed(*sheet, QStringLiteral("خریداری"))->click();
    test::settle();
    EXPECT_EQ(form->state().category, "Purchase");
    // shownName goes from stored to shown name and translates a fixed name as a whole. A name it
    // does not know comes back as it was given, even when one of its words has an Urdu form.
    EXPECT_EQ(EntryCategories::shownName(QStringLiteral("Purchase")), QStringLiteral("خریداری"));
    EXPECT_EQ(EntryCategories::shownName(QStringLiteral("Cash Drawer")), "Cash Drawer") << "not turned into \"کیش Drawer\"";
    // The locale provider is shared, and the other tests compare English names, so the language is
    // put back.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

TEST_F(EntryCategorySheetTest, ARenameOntoAnotherCategorysNameIsRefusedAndTheChoiceStays)
{
    auto form = formOf(TransactionSubType::creditEntry);
    test::run(EntryCategories::add(form.get(), "Rent"));
    test::run(EntryCategories::add(form.get(), "Fuel"));
    // Each add moves the choice to the new name, so Fuel, added last, is the chosen one when the
    // renames begin.
    ASSERT_EQ(form->state().category, "Fuel");
    // " rent " differs from Rent by its spaces and a capital, yet it counts as the same name: the
    // comparison trims and ignores letter case.
    EXPECT_EQ(test::run(EntryCategories::rename(form.get(), "Fuel", " rent ")), CategoryRename::nameTaken);
    EXPECT_EQ(form->state().category, "Fuel") << "the chosen category does not follow a refused name";
    EXPECT_EQ(form->state().customCategories, (QStringList{"Rent", "Fuel"}));
    // A rename that succeeds replaces the name in its place, so Petrol is second as Fuel was, and
    // the choice follows because Fuel was the chosen category.
    EXPECT_EQ(test::run(EntryCategories::rename(form.get(), "Fuel", "Petrol")), CategoryRename::renamed);
    EXPECT_EQ(form->state().category, "Petrol");
    EXPECT_EQ(form->state().customCategories, (QStringList{"Rent", "Petrol"}));
    test::settle();
}

} // namespace
} // namespace tv
