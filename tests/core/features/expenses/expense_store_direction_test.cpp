// The direction of an entry read by SQL (the book's totals) and by the record (isCashIn) agree
// over notes and categories that are easy to get wrong: letter case, tags inside text, and
// categories padded with Unicode blanks the record trims.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/expenses/data/expense_book_rows.h"
#include "features/expenses/models/expense_book_view.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/models/expense_entry_model.h"
#include "support/test_app.h"

namespace tv::expense_store_direction_test {
namespace {

class ExpenseStoreDirectionTest : public test::AppTest {
protected:
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
};

TEST_F(ExpenseStoreDirectionTest, SqlTotalsAgreeWithTheRecordsRule)
{
    const QString business = test::run(context().service<BusinessService>().getActiveBusinessId());
    struct Row {
        std::optional<QString> description;
        std::optional<QString> category;
    };
    const QString nbsp = QString(QChar(0x00A0));
    const Row rows[] = {
        {QStringLiteral("Rent [Type:cash_out]"), QStringLiteral("Sales")},
        {QStringLiteral("Deposit back [TYPE:CASH_IN]"), {}},
        {QStringLiteral("[cash in] old form"), {}},
        {QStringLiteral("both [Type:cash_out] [Type:cash_in]"), {}},
        {QStringLiteral("[CASH OUT]"), QStringLiteral("loan")},
        {{}, QStringLiteral("Sales")},
        {{}, QStringLiteral("  Payment Received\t")},
        {{}, QStringLiteral("Sales") + nbsp},
        {{}, nbsp + QStringLiteral("Loan") + nbsp},
        {{}, QStringLiteral("Investment") + QChar(0x3000)},
        {{}, QChar(0x2003) + QStringLiteral("cash in") + QChar(0x2028)},
        {{}, QStringLiteral("Cash") + nbsp + QStringLiteral("in")},
        {{}, QStringLiteral("Sales") + QChar(0x200B)},
        {{}, QStringLiteral("Sales") + QChar(0x0085)},
        {QStringLiteral("note"), QStringLiteral("Rent")},
        {QString(), QString()},
    };
    for (const Row& r : rows) {
        ExpenseEntryModel e;
        e.description = r.description;
        e.category = r.category;
        SCOPED_TRACE(("description \"" + r.description.value_or("(none)") + "\", category \"" + r.category.value_or("(none)") + '"').toStdString());
        const bool recordIn = ExpenseEntryHelper::isCashIn(e);
        db().run("DELETE FROM expense_entries");
        db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, description, category, expense_date, created_at, "
                 "_sync_status) VALUES ('e', ?, 'rent', 12.5, ?, ?, '2026-03-01T10:00:00.000', '2026-03-01T10:00:00.000', 'synced')",
                 {business, r.description ? QVariant(*r.description) : QVariant(), r.category ? QVariant(*r.category) : QVariant()});
        const ExpenseTotals totals = expense_book_rows::accountTotals(db(), business, QStringLiteral("rent"));
        EXPECT_EQ(totals.in, recordIn ? Money::fromPaisas(1250) : Money());
        EXPECT_EQ(totals.out, recordIn ? Money() : Money::fromPaisas(1250));
    }
}

} // namespace
} // namespace tv::expense_store_direction_test
