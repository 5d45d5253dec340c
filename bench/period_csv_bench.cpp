// The reports hub's CSV of a year of 200,000 entries. The goal: the CSV text, quoted and guarded
// field by field, takes at most twice the time of the same text written with no quoting at all,
// both over the same 200,000 entries in memory, taking turns round by round. Beside it, for the
// hub's lazy list and its share, what the worker's reads of that year take on the big shop's
// ledger (big_shop_seed.h, dated so 200,000 of its entries fall in this year): the whole CSV read
// and written in one job, a page at the top and one deep in, and the year's figures. Figures are
// medians of rounds printed beside their goals, never checked; a seed that failed prints FAILED.
#include "bench_rounds.h"
#include "big_shop_seed.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/csv_text.h"
#include "features/reports/data/period_rows.h"
#include "features/reports/services/period_entries_csv.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace tv;
using namespace tv::bench;

namespace {

const QString kBusiness = QStringLiteral("b-period-csv-bench");
const QString kOwner = QStringLiteral("u-period-csv-bench");
constexpr int kEntries = 200'000;
constexpr int kRounds = 9;

// Notes as a shop types them: most plain, some with commas, a few with quotes, line breaks or a
// leading sign.
QString notesOf(int i)
{
    switch (i % 40) {
    case 0: return QStringLiteral("Rice, sugar and tea for the week");
    case 1: return QStringLiteral("Paid by \"Ali\" at the counter");
    case 2: return QStringLiteral("-5 returned");
    case 3: return QStringLiteral("Two lines\nof notes");
    case 4:
    case 5: return QString();
    default: return QStringLiteral("Sale Invoice: SV-%1 - Walk-in").arg(100000 + i);
    }
}

QList<TransactionModel> yearOfEntries()
{
    QList<TransactionModel> out;
    out.reserve(kEntries);
    const QDateTime start(QDate(QDate::currentDate().year(), 1, 1), QTime(8, 0), Qt::LocalTime);
    for (int i = kEntries - 1; i >= 0; --i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        t.amount = Money::fromPaisas(5000 + qint64(i % 9973) * 37);
        t.subType = TransactionSubType(i % 4);
        t.paymentMethod = i % 7 ? LedgerPaymentMethod::cash : LedgerPaymentMethod::bank;
        if (const QString n = notesOf(i); !n.isEmpty())
            t.notes = n;
        t.transactionDate = start.addSecs(qint64(i) * 150);
        out.append(std::move(t));
    }
    return out;
}

// The same rows with every field as it is: no quotes, no guard.
QString plainText(const QString& preamble, const QList<TransactionModel>& entries)
{
    QString out = preamble;
    out.reserve(out.size() + entries.size() * 64);
    for (const TransactionModel& t : entries) {
        out += t.transactionDate.date().toString(Qt::ISODate);
        out += QLatin1Char(',');
        out += t.typeLabel();
        out += QLatin1Char(',');
        out += toStoredText(t.paymentMethod);
        out += QLatin1Char(',');
        if (t.notes)
            out += *t.notes;
        out += QLatin1Char(',');
        out += csv::shortest(t.amount);
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDateTime now = QDateTime::currentDateTime();

    const QList<TransactionModel> entries = yearOfEntries();
    const QString preamble = period_entries_csv::preamble(QStringLiteral("Raza General Store"), ReportPeriod::yearly, now);
    qsizetype csvSize = 0, plainSize = 0;
    const auto [plain, written] = runAlternating(
        kRounds, [&](Rounds& r) { r.time("text", [&] { plainSize = plainText(preamble, entries).size(); }); },
        [&](Rounds& r) {
            r.time("text", [&] { csvSize = period_entries_csv::text(QStringLiteral("Raza General Store"), ReportPeriod::yearly, now, entries).size(); });
        });
    const double ratio = written.spread("text").median / std::max(0.001, plain.spread("text").median);
    std::printf("the hub's CSV of %d entries in memory (%lld characters; %lld without quoting):\n", kEntries, (long long)csvSize, (long long)plainSize);
    printGoalFigure("the text without quoting", plain.spread("text"), "(the baseline)");
    printGoalFigure("the CSV, quoted and guarded", written.spread("text"), "<= 2x the baseline");
    std::printf("  %-46s %.2fx%38s goal <= 2x\n", "the CSV against the baseline", ratio, "");

    // The year read from the books on the worker's kind of connection.
    QTemporaryDir folder;
    const std::unique_ptr<SqliteConnection> db = OfflineDatabase::openFile(QDir(folder.path()).filePath(QStringLiteral("period.db")));
    const QDateTime yearEnd(QDate(now.date().year(), 12, 31), QTime(23, 0), Qt::LocalTime);
    big_shop::Size size = big_shop::kLedgerPart;
    // Dated evenly over the seed's days up to the year's last: this year holds 200,000 of them.
    size.entries = int(qint64(kEntries) * big_shop::kDays / yearEnd.date().dayOfYear()) + 1;
    if (const std::optional<QString> failed = big_shop::seed(*db, kBusiness, kOwner, size, yearEnd)) {
        std::printf("period_csv_bench: FAILED: %s\n", qPrintable(*failed));
        return 1;
    }
    SqliteConnection& c = *db;
    const PeriodFigures year = period_rows::figures(c, kBusiness, ReportPeriod::yearly, now);
    QByteArray bytes;
    const Rounds books = runRounds(3, [&](Rounds& r) {
        r.time("figures", [&] { (void)period_rows::figures(c, kBusiness, ReportPeriod::yearly, now); });
        r.time("top", [&] { (void)period_rows::entries(c, kBusiness, ReportPeriod::yearly, now, 0, 100); });
        r.time("deep", [&] { (void)period_rows::entries(c, kBusiness, ReportPeriod::yearly, now, 100'000, 100); });
        r.time("csv", [&] { bytes = period_entries_csv::build(c, kBusiness, ReportPeriod::yearly, QStringLiteral("Raza General Store"), now); });
    });
    std::printf("the year on the big shop's ledger (%lld entries this year, %lld bytes of CSV):\n", (long long)year.entryCount, (long long)bytes.size());
    printGoalFigure("the year's figures", books.spread("figures"), "(the worker's read, for reference)");
    printGoalFigure("the list's first 100 entries", books.spread("top"), "(the worker's read, for reference)");
    printGoalFigure("100 entries, 100,000 in", books.spread("deep"), "(the worker's read, for reference)");
    printGoalFigure("the CSV read and written in one job", books.spread("csv"), "(the worker's job, for reference)");
    return 0;
}
