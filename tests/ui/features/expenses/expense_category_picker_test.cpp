// The expense entry's categories: the five fixed ones of each direction, the device's own list
// (one for both directions and every business) merged with the categories the business's entries
// carry, and adding, deleting and choosing on the picker and on its sheet.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "features/entry_form/widgets/category_choice_sheet.h"
#include "features/expenses/widgets/expense_category_picker.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Drives the picker against the fixture's own database and preferences. Entries are written
// straight into the table and the kept names straight into the preferences, so the picker's load
// is what joins the two. The first test then replays short action scripts and compares the
// picker's list, its choice and the stored list. The second puts the category sheet on top of a
// picker through hooks and works it with mouse clicks, so a change travels from the click to the
// picker and back to the redrawn sheet.
class ExpenseCategoryPickerTest : public test::ScreenTest {
protected:
    QString businessId() { return test::run(BusinessService::instance().getActiveBusinessId()); }
    // Reads the preference itself and not the picker, so a name that is listed but was not stored
    // shows up as a difference.
    static QStringList storedList() { return AppContext::current().preferences().value(ExpenseCategoryPicker::kStoredKey).toStringList(); }
    // An empty business stands for the active one. The account and the amount are the same in
    // every row, as only category, date, business and status differ between the entries the tests
    // add.
    void addEntry(const char* id, const char* business, const char* category, const char* date, const char* status = "synced")
    {
        OfflineDatabase::instance().connection().run(
            "INSERT INTO expense_entries (id, business_id, expense_account_id, amount, category, expense_date, _sync_status) "
            "VALUES (?, ?, 'acc', 10, ?, ?, ?)",
            {id, QString::fromUtf8(business).isEmpty() ? businessId() : QString::fromUtf8(business), category, date, status});
    }
};

TEST_F(ExpenseCategoryPickerTest, LoadAddAndDelete)
{
    // One run of the picker: what is kept before it, how it is opened, what is done to it, and the
    // list and choice expected at the end.
    struct Row {
        const char* what;
        QStringList stored;  // before
        bool cashIn;
        const char* chosen;  // the edited entry's category
        const char* actions; // "+Name", "-Name", "swap", blank-separated; the list is loaded first
        QStringList custom;  // listed after the fixed ones, and stored
        const char* category;
    };
    const Row rows[] = {
        // The book's categories, newest first, once each, none of the direction's fixed ones; a
        // deleted entry's and another business's are not taken.
        {"merge", {"Tea"}, false, "", "", {"Tea", "Fuel", "Sales"}, "Expense"},
        {"merge, money in", {}, true, "", "", {"Fuel", "Rent"}, "Sales"},
        {"the edited entry's own name", {}, false, "Bijli", "", {"Fuel", "Sales", "Bijli"}, "Bijli"},
        {"added and chosen", {}, false, "", "+Chai", {"Fuel", "Sales", "Chai"}, "Chai"},
        {"other letter case is new", {"Tea"}, false, "", "+tea", {"Tea", "Fuel", "Sales", "tea"}, "tea"},
        {"a fixed name of the direction adds nothing", {}, false, "", "+Rent", {"Fuel", "Sales"}, "Expense"},
        {"a kept name adds nothing nor is chosen", {"Tea"}, false, "", "+Tea", {"Tea", "Fuel", "Sales"}, "Expense"},
        {"blank adds nothing", {}, false, "", "+", {"Fuel", "Sales"}, "Expense"},
        {"the other direction's fixed name", {}, true, "", "+Rent", {"Fuel", "Rent"}, "Sales"},
        {"deleting the chosen one", {}, false, "", "+Chai -Chai", {"Fuel", "Sales"}, "Expense"},
        {"deleting takes the first of the name", {"Tea", "Tea"}, false, "", "-Tea", {"Tea", "Fuel", "Sales"}, "Expense"},
        {"a used one deleted comes back at the next load", {}, false, "", "-Fuel swap swap", {"Sales", "Fuel", "Rent"}, "Expense"},
        {"a new direction starts at its first", {}, false, "Bijli", "swap", {"Fuel", "Sales", "Bijli", "Rent"}, "Sales"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row inserts the same ids e1 to e7, so it needs the fixture set up anew. The
        // tear-down comes first because the framework has already set up once, and its own
        // tear-down at the end pairs with the last set-up here.
        TearDown();
        SetUp();
        // With Tea kept and money going out, Tea stays first, Fuel follows by its entry of 5 March
        // and Sales by that of 4 March. Rent is a fixed name of that direction, and the February
        // Fuel is a repeat, so the list is Tea, Fuel, Sales.
        addEntry("e1", "", "Fuel", "2026-03-05T10:00:00.000");
        addEntry("e2", "", "Sales", "2026-03-04T10:00:00.000");
        addEntry("e3", "", "Rent", "2026-03-01T10:00:00.000");
        addEntry("e4", "", "Fuel", "2026-02-01T10:00:00.000");
        // This entry, the other business's and the blank one are newer than the rest, so any of
        // them wrongly taken would stand ahead of Fuel.
        addEntry("e5", "", "Gone", "2026-03-09T10:00:00.000", "pending_delete");
        addEntry("e6", "elsewhere", "Theirs", "2026-03-09T10:00:00.000");
        addEntry("e7", "", "", "2026-03-10T10:00:00.000");
        ASSERT_TRUE(AppContext::current().preferences().setValue(ExpenseCategoryPicker::kStoredKey, row.stored));
        ExpenseCategoryPicker picker(row.cashIn, row.chosen);
        test::run(picker.load());
        ASSERT_TRUE(picker.loaded());
        // An empty script gives no action at all, while a lone "+" is an action whose name is
        // empty, which is how the blank add is tried.
        for (const QString& action : QString::fromUtf8(row.actions).split(u' ', Qt::SkipEmptyParts)) {
            if (action == u"swap") {
                // The switch is followed by a load because the names taken from entries depend on
                // the direction: Rent joins the list only once money in is shown, and it stays
                // there after switching back.
                picker.switchDirection(!picker.cashIn());
                test::run(picker.load());
            } else if (action.startsWith(u'+')) {
                picker.add(action.mid(1));
            } else {
                picker.remove(action.mid(1));
            }
        }
        EXPECT_EQ(picker.customCategories(), row.custom);
        EXPECT_EQ(storedList(), row.custom) << "what is listed is what is kept";
        EXPECT_EQ(picker.category(), row.category);
        EXPECT_EQ(picker.allCategories().mid(0, 5), ExpenseCategoryPicker::baseCategories(picker.cashIn()));
    }
}

// The sheet lists the fixed names, then the own ones with a delete button each (no rename); a
// pick closes it; an add or delete keeps it open and redraws it.
TEST_F(ExpenseCategoryPickerTest, TheSheetPicksAddsAndDeletes)
{
    // No load runs in this test, so the own names are just the one added here, and adding it also
    // chooses it.
    ExpenseCategoryPicker picker(false, "");
    picker.add("Chai");
    QWidget host;
    host.resize(400, 800);
    host.show();
    // The hooks hold the picker by reference, so it must outlive the sheet. It is declared before
    // the host, which owns the sheet and is therefore destroyed first.
    CategorySheetHooks hooks;
    hooks.choices = [&picker] {
        QList<CategoryChoice> out;
        for (const QString& n : ExpenseCategoryPicker::baseCategories(picker.cashIn()))
            out << CategoryChoice{n, n};
        for (const QString& n : picker.customCategories())
            out << CategoryChoice{n, n, false, true};
        return out;
    };
    hooks.selected = [&picker] { return picker.category(); };
    hooks.theme = [] { return QColor(Qt::red); };
    hooks.choose = [&picker](const QString& n) { picker.choose(n); };
    // The name is taken by value because this is a coroutine: its frame keeps its own copy, where
    // a reference could outlast the caller's string.
    hooks.add = [&picker](QString n) -> QCoro::Task<> {
        picker.add(n);
        co_return;
    };
    hooks.remove = [&picker](QString n) -> QCoro::Task<> {
        picker.remove(n);
        co_return;
    };
    // These strings become the object names of the sheet's widgets, and the searches below rely on
    // "row", "edit" and "del".
    auto* sheet = new CategoryChoiceSheet({"s", "t", "row", "edit", "del", "add"}, hooks, &host);
    // Without this link the sheet would go on showing the old rows after the picker's list has
    // changed.
    QObject::connect(&picker, &ExpenseCategoryPicker::changed, sheet, &CategoryChoiceSheet::rebuild);
    sheet->open();
    test::settle();
    // Reads the sheet as a user sees it: only rows that carry a category and are not hidden, with
    // a star after the checked one.
    const auto names = [sheet] {
        QStringList out;
        for (const QRadioButton* r : sheet->findChildren<QRadioButton*>("row"))
            if (!r->property("category").isNull() && r->parentWidget()->isVisibleTo(sheet))
                out << r->text() + (r->isChecked() ? "*" : "");
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"Expense", "Salary", "Rent", "Electricity", "Other", "Chai*"}));
    EXPECT_TRUE(sheet->findChildren<QToolButton*>("edit").isEmpty());
    // Five fixed names and one own name give six rows but a single delete button, the one for
    // Chai.
    ASSERT_EQ(sheet->findChildren<QToolButton*>("del").size(), 1);
    QTest::mouseClick(sheet->findChildren<QToolButton*>("del").first(), Qt::LeftButton);
    test::settle();
    EXPECT_EQ(names(), (QStringList{"Expense*", "Salary", "Rent", "Electricity", "Other"})) << "deleted at once, the first fixed one chosen";
    EXPECT_TRUE(sheet->isVisible()) << "a delete keeps the sheet open";
    for (QRadioButton* r : sheet->findChildren<QRadioButton*>("row"))
        if (r->text() == "Rent")
            QTest::mouseClick(r, Qt::LeftButton);
    EXPECT_EQ(picker.category(), "Rent");
    EXPECT_EQ(sheet->result(), QDialog::Accepted) << "a pick closes the sheet";
}

} // namespace
} // namespace tv
