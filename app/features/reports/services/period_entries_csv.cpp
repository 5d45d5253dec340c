#include "period_entries_csv.h"

#include "core/offline/worker_read.h"
#include "core/services/business_service.h"
#include "core/services/shared_file.h"
#include "core/utils/clock.h"
#include "core/utils/csv_text.h"
#include "core/utils/file_names.h"
#include "features/reports/data/period_rows.h"

namespace tv {

namespace period_entries_csv {

namespace {

// The entry's local day; a local time is read as it is, without asking for the zone again.
QDate entriesCsvDay(const QDateTime& t)
{
    return t.timeSpec() == Qt::LocalTime ? t.date() : t.toLocalTime().date();
}

} // namespace

QString periodName(ReportPeriod period)
{
    switch (period) {
    case ReportPeriod::daily: return QStringLiteral("daily");
    case ReportPeriod::weekly: return QStringLiteral("weekly");
    case ReportPeriod::monthly: return QStringLiteral("monthly");
    case ReportPeriod::yearly: return QStringLiteral("yearly");
    }
    return QStringLiteral("daily");
}

QString preamble(const QString& businessName, ReportPeriod period, const QDateTime& generated)
{
    // The business line is one field too: a name with a comma or a line break stays in one cell
    // and on one line.
    return csv::text(QStringLiteral("Business: ") + businessName) + QLatin1Char('\n') + QStringLiteral("Report Period: ") + periodName(period).toUpper() +
           QLatin1Char('\n') + QStringLiteral("Generated: ") + generated.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QLatin1Char('\n') + QLatin1Char('\n') + QLatin1String(kHeader) + QLatin1Char('\n');
}

void appendRow(QString& out, const TransactionModel& entry)
{
    out += entriesCsvDay(entry.transactionDate).toString(Qt::ISODate);
    out += QLatin1Char(',');
    out += entry.typeLabel();
    out += QLatin1Char(',');
    out += toStoredText(entry.paymentMethod);
    out += QLatin1Char(',');
    if (entry.notes)
        out += csv::text(*entry.notes);
    out += QLatin1Char(',');
    out += csv::shortest(entry.amount);
    out += QLatin1Char('\n');
}

QString text(const QString& businessName, ReportPeriod period, const QDateTime& generated, const QList<TransactionModel>& entries)
{
    QString out = preamble(businessName, period, generated);
    out.reserve(out.size() + entries.size() * 64);
    for (const TransactionModel& t : entries)
        appendRow(out, t);
    return out;
}

QByteArray build(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QString& businessName, const QDateTime& now)
{
    QString out = preamble(businessName, period, now);
    period_rows::eachEntry(c, businessId, period, now, [&out](const TransactionModel& t) { appendRow(out, t); });
    return out.toUtf8();
}

QString fileName(const QString& businessName, ReportPeriod period)
{
    return safeFileNamePart(businessName) + QStringLiteral("_Report_") + periodName(period) + QStringLiteral(".csv");
}

QString shareText(const QString& businessName)
{
    return businessName + QStringLiteral(" Business Report");
}

} // namespace period_entries_csv

QCoro::Task<QString> sharePeriodEntriesCsv(AppContext& context, ReportPeriod period, QString businessName)
{
    QCoro::Task<QString> asking = context.service<BusinessService>().getActiveBusinessId();
    const QString business = co_await std::move(asking);
    if (business.isEmpty())
        co_return QStringLiteral("no business is open");
    std::function<QByteArray(SqliteConnection&)> job = [business, period, businessName](SqliteConnection& c) {
        return period_entries_csv::build(c, business, period, businessName, Clock::instance().now());
    };
    QCoro::Task<QueryOutcome<QByteArray>> writing =
        worker_read::onWorker<QByteArray>(context, QStringLiteral("Period CSV"), QStringLiteral("The period's entries could not be read"), std::move(job));
    QueryOutcome<QByteArray> csv = co_await std::move(writing);
    if (!csv.ok())
        co_return csv.error;
    QCoro::Task<PlatformStatus> sharing = shareBytesAsFile(period_entries_csv::fileName(businessName, period), std::move(*csv.value),
                                                           period_entries_csv::shareText(businessName), period_entries_csv::shareText(businessName));
    const PlatformStatus shared = co_await std::move(sharing);
    co_return shared.error;
}

} // namespace tv
