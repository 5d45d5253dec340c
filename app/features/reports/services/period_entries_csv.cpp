// TEMPORARY stand-in of the period CSV writer of branch h82-period; removed before the merge.
#include "period_entries_csv.h"

#include "core/services/shared_file.h"
#include "core/utils/file_names.h"

namespace tv {
namespace period_entries_csv {

QString periodName(ReportPeriod period)
{
    // The enum's value is the index, so the names must stay in the order ReportPeriod declares its
    // values, and a fifth period needs a fifth name or the read runs past the array.
    static const char* const names[] = {"daily", "weekly", "monthly", "yearly"};
    return QString::fromLatin1(names[int(period)]);
}

QString preamble(const QString&, ReportPeriod, const QDateTime&)
{
    return {};
}

void appendRow(QString&, const TransactionModel&) {}

QString text(const QString&, ReportPeriod, const QDateTime&, const QList<TransactionModel>&)
{
    return {};
}

QByteArray build(SqliteConnection&, const QString&, ReportPeriod, const QString&, const QDateTime&)
{
    return {};
}

QString fileName(const QString& businessName, ReportPeriod period)
{
    // Only the business name goes through the file-name rule; the rest is fixed text, so a monthly
    // file ends in "_Report_monthly.csv".
    return safeFileNamePart(businessName) + QStringLiteral("_Report_") + periodName(period) + QStringLiteral(".csv");
}

QString shareText(const QString& businessName)
{
    // Text for people to read, not a path, so the name is left unfiltered here.
    return businessName + QStringLiteral(" Business Report");
}

} // namespace period_entries_csv

QCoro::Task<QString> sharePeriodEntriesCsv(AppContext&, ReportPeriod period, QString businessName)
{
    QCoro::Task<PlatformStatus> sharing = shareBytesAsFile(period_entries_csv::fileName(businessName, period), {}, period_entries_csv::shareText(businessName));
    const PlatformStatus shared = co_await std::move(sharing);
    co_return shared.error;
}

} // namespace tv
