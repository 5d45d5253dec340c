// The hub's CSV of a period's entries, read back with a strict RFC 4180 reader: notes keep their
// commas, quotes and line breaks, a formula is guarded, amounts are plain numbers; its file name
// and share text; and the file the share sheet gets from the books.
#include "features/reports/services/period_entries_csv.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/services/business_service.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "features/reports/data/period_rows.h"
#include "support/fake_clock.h"
#include "support/strict_csv_reader.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace tv::period_entries_csv_test {
namespace {

// Handed to text() as an argument, so the Generated line can be compared with a constant. It is
// local time and is printed as local time, so the two tests that use it need no pinned zone.
const QDateTime kGenerated(QDate(2026, 3, 15), QTime(15, 0), Qt::LocalTime);

// Sets the fields the CSV prints, and the id. The amount is in paisas, so 1250 is 12.50 rupees. A
// nullopt note stands for an entry that has none.
TransactionModel entry(const char* id, qint64 paisas, TransactionSubType sub, LedgerPaymentMethod method, std::optional<QString> notes, const QDateTime& when)
{
    TransactionModel t;
    t.id = id;
    t.amount = Money::fromPaisas(paisas);
    t.subType = sub;
    // The type is derived from the sub type, so a test row cannot hold a pair that disagrees.
    t.type = typeOf(sub);
    t.paymentMethod = method;
    t.notes = std::move(notes);
    t.transactionDate = when;
    return t;
}

const QStringList kHeaderFields{"Date", "Type", "Payment Method", "Notes", "Amount"};

// Writes six entries and compares them after parsing, so quoting is judged by what a reader gets
// back and not by where the quotes stand.
TEST(PeriodEntriesCsvTest, EveryFieldReadsBackAsTheEntryHoldsIt)
{
    const QDateTime today(QDate(2026, 3, 15), QTime(11, 0), Qt::LocalTime);
    const QDateTime monday(QDate(2026, 3, 9), QTime(9, 0), Qt::LocalTime);
    // Starts with an equals sign and holds quotes and a comma, so the guard and the quoting must
    // both work on the same field.
    const QString hyperlink = QStringLiteral("=HYPERLINK(\"http://x.example\",\"Click\")");
    // The amounts cover the number format: 150000 paisas is 1500.0, 9960 is 99.6, 5 is 0.05 and
    // 100 is 1.0. One decimal stays even for whole rupees, and a second appears only when it is
    // needed.
    const QList<TransactionModel> entries{
        entry("comma", 150000, TransactionSubType::creditEntry, LedgerPaymentMethod::cash, "Rice, sugar, tea", today),
        entry("quote", 1250, TransactionSubType::paymentReceived, LedgerPaymentMethod::bank, "He said \"paid\"", today),
        entry("break", 9960, TransactionSubType::debitEntry, LedgerPaymentMethod::cheque, "first line\nsecond line", today),
        entry("formula", 5, TransactionSubType::paymentGiven, LedgerPaymentMethod::online, hyperlink, monday),
        entry("none", 100, TransactionSubType::paymentGiven, LedgerPaymentMethod::other, std::nullopt, monday),
        entry("urdu", 20000, TransactionSubType::paymentReceived, LedgerPaymentMethod::cash, QString::fromUtf8("ادائیگی، شکریہ"), monday),
    };
    const QString written = period_entries_csv::text(QStringLiteral("Ali, Sons & \"Co\""), ReportPeriod::weekly, kGenerated, entries);
    const test::StrictCsv read = test::readStrictCsv(written);
    // Fatal, as the fields of a text that did not parse would only add misleading failures.
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // Five records come before the entries: three preamble lines, the blank line and the header.
    // With six entries that makes 11, so the line break inside a note must not start a twelfth.
    // The indexes below rely on this size.
    ASSERT_EQ(read.records.size(), 5u + size_t(entries.size()));
    EXPECT_EQ(read.records[0], QStringList{"Business: Ali, Sons & \"Co\""}) << "the name is one field, as typed";
    EXPECT_EQ(read.records[1], QStringList{"Report Period: WEEKLY"});
    EXPECT_EQ(read.records[2], QStringList{"Generated: 2026-03-15 15:00"});
    // The blank line reads as a record with one empty field, not as a missing record, which is why
    // the header is at index 4.
    EXPECT_EQ(read.records[3], QStringList{""});
    EXPECT_EQ(read.records[4], kHeaderFields);
    const std::vector<QStringList> rows(read.records.begin() + 5, read.records.end());
    // The rows keep the order they were passed in. The time of day is dropped from the date, the
    // missing note becomes an empty field, and the formula gets a leading apostrophe.
    const std::vector<QStringList> wanted{
        {"2026-03-15", "Credit Entry", "cash", "Rice, sugar, tea", "1500.0"},
        {"2026-03-15", "Payment Received", "bank", "He said \"paid\"", "12.5"},
        {"2026-03-15", "Debit Entry", "cheque", "first line\nsecond line", "99.6"},
        {"2026-03-09", "Payment Given", "online", "'" + hyperlink, "0.05"},
        {"2026-03-09", "Payment Given", "other", "", "1.0"},
        {"2026-03-09", "Payment Received", "cash", QString::fromUtf8("ادائیگی، شکریہ"), "200.0"},
    };
    EXPECT_EQ(rows, wanted);
}

TEST(PeriodEntriesCsvTest, AnEmptyPeriodIsThePreambleAndTheHeaderOnly)
{
    const QString written = period_entries_csv::text(QStringLiteral("My Business"), ReportPeriod::daily, kGenerated, {});
    // Compares the raw text, which fixes what parsing hides: bare line feeds, no quotes around
    // plain fields, and a line end after the header.
    EXPECT_EQ(written, "Business: My Business\nReport Period: DAILY\nGenerated: 2026-03-15 15:00\n\nDate,Type,Payment Method,Notes,Amount\n");
    EXPECT_EQ(written.count(u'\n'), 5);
}

TEST(PeriodEntriesCsvTest, FileNamesGoThroughTheFileNameRuleAndTheShareTextKeepsTheName)
{
    struct Case {
        QString business;
        ReportPeriod period;
        const char* file;
    };
    // Spaces, dots and slashes each become one underscore. In the last case the three characters
    // of "../" give three underscores and the later slash gives one more.
    const Case cases[] = {
        {"My Business", ReportPeriod::daily, "My_Business_Report_daily.csv"},
        {"Green Store", ReportPeriod::weekly, "Green_Store_Report_weekly.csv"},
        {"Shop", ReportPeriod::monthly, "Shop_Report_monthly.csv"},
        {"Shop", ReportPeriod::yearly, "Shop_Report_yearly.csv"},
        {"../Ali/Traders", ReportPeriod::monthly, "___Ali_Traders_Report_monthly.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = period_entries_csv::fileName(c.business, c.period);
        EXPECT_EQ(name, QLatin1String(c.file));
        EXPECT_FALSE(name.contains(u'/') || name.contains(QLatin1String("..")));
        // The share text is a message and not a path, so "../Ali/Traders" stays as typed here.
        EXPECT_EQ(period_entries_csv::shareText(c.business), c.business + " Business Report");
    }
}

// Runs the whole share path: rows in the test database, a real file on disk, and a fake share
// plugin that records what it was given.
class PeriodEntriesCsvShareTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        business = test::run(context().service<BusinessService>().getActiveBusinessId());
        // A fatal failure in SetUp keeps the test body from running, so rows are not written under
        // an empty business id.
        ASSERT_FALSE(business.isEmpty());
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // Dereferences the plugin at once, so a FakeShare must be registered under plugin_names::share
    // before this is called.
    static test::FakeShare& share() { return *PluginRegistry::instance().get<test::FakeShare>(plugin_names::share); }

    QString business;
};

TEST_F(PeriodEntriesCsvShareTest, TheBooksEntriesGoToTheShareSheetAsOneFile)
{
    // Must come before the clock, whose time is built as local time. In this POSIX form the sign
    // is reversed: PKT-5 is five hours ahead of UTC.
    test::DashboardFixedZone zone("PKT-5");
    // The day the period is read on stays the day the rows were written for.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(15, 0), Qt::LocalTime)};
    const QString today = QStringLiteral("2026-03-15");
    // The column holds rupees, not paisas: 1500 is written to the file as 1500.0.
    db().run("INSERT INTO transactions (id, business_id, amount, type, sub_type, payment_method, notes, transaction_date) VALUES "
             "('t1', ?, 1500, 'credit', 'credit_entry', 'bank', '=1+2, said \"x\"', ?)",
             {business, today + "T08:00:00.000"});
    // This entry has a day but no time, and is expected after the 08:00 ledger entry of the same
    // day.
    db().run("INSERT INTO cash_entries (id, business_id, direction, amount, description, entry_date) VALUES ('c1', ?, 'cash_in', 12.5, 'Till', ?)",
             {business, today});
    // It has a category but no description, so the category fills the Notes column.
    db().run("INSERT INTO expense_entries (id, business_id, expense_account_id, amount, category, expense_date, created_at) VALUES "
             "('x1', ?, 'acc', 99.99, 'Rent', ?, ?)",
             {business, today + "T09:00:00.000", today + "T09:00:00.000"});
    const QString name = QStringLiteral("Ali/../Traders");

    // An empty string means the share went through; otherwise the string is the reason it did not.
    const QString error = test::run(sharePeriodEntriesCsv(context(), ReportPeriod::daily, name));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Both sizes are fatal checks because first() on an empty list is not allowed. Together they
    // say one share call with one file.
    ASSERT_EQ(share().sharedFiles.size(), 1);
    ASSERT_EQ(share().sharedFiles.first().size(), 1);
    const QFileInfo file(share().sharedFiles.first().first());
    EXPECT_EQ(file.fileName(), "Ali____Traders_Report_daily.csv");
    EXPECT_EQ(file.absolutePath(), QFileInfo(home() + "/outbox").absoluteFilePath()) << "a name with separators never leaves the outbox";
    EXPECT_EQ(share().sharedFileTexts.first(), "Ali/../Traders Business Report");

    QFile f(file.absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte-order mark is looked for in the raw bytes, before they are decoded to text.
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 without a byte-order mark";
    const test::StrictCsv read = test::readStrictCsv(QString::fromUtf8(bytes));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    // The offset is capped at the record count, so a file with too few records gives an empty list
    // and a failed comparison instead of an iterator past the end.
    const std::vector<QStringList> rows(read.records.begin() + std::min<size_t>(5, read.records.size()), read.records.end());
    const std::vector<QStringList> wanted{
        {today, "Payment Given", "cash", "Rent", "99.99"},
        {today, "Credit Entry", "bank", "'=1+2, said \"x\"", "1500.0"},
        {today, "Payment Received", "cash", "Till", "12.5"},
    };
    EXPECT_EQ(rows, wanted) << "the period's entries newest first, as the hub lists them";
    EXPECT_EQ(read.records[0], QStringList{"Business: Ali/../Traders"});
}

TEST_F(PeriodEntriesCsvShareTest, AShareThatFailedSaysWhy)
{
    // Set before the call, as the fake must already refuse when the file reaches it. The test
    // writes no entries, and the plugin's message has to come back unchanged.
    share().failWith = QStringLiteral("no application takes the file");
    const QString error = test::run(sharePeriodEntriesCsv(context(), ReportPeriod::yearly, QStringLiteral("My Business")));
    EXPECT_EQ(error, "no application takes the file");
}

} // namespace
} // namespace tv::period_entries_csv_test
