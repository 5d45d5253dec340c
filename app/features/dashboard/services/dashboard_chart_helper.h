#pragma once
// Turns the bills, the ledger's credit entries and the cash book's sales into one sum of sales
// per time bucket of a period. Pure: reads its arguments and the time given, changes nothing.
#include "features/dashboard/models/dashboard_chart_series.h"
#include "l10n/app_locale.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace tv {

struct CashEntryModel;
struct InvoiceModel;
struct TransactionModel;

class DashboardChartHelper {
public:
    static inline const QString kThisMonth = QStringLiteral("This Month");
    static inline const QString kLast7Days = QStringLiteral("Last 7 Days");
    static inline const QString kThisYear = QStringLiteral("This Year");

    // One bar of the chart: whole local days, both ends included.
    struct Bucket {
        QString label;
        QDate first;
        QDate last;
    };
    // The period's bars at the moment given, oldest first: the month in six stretches of days,
    // the last seven days, or the year's months. Their labels ("14 Dec", "1-5 Dec") are in the
    // locale's language; any period not known is "This Month".
    static QList<Bucket> bucketsOf(const QString& period, const QDateTime& now, const AppLocale& locale = {});
    // The series of the bars' sums: a sum below zero (returns over sales) shows as none.
    static DashboardChartSeries seriesOf(const QList<Bucket>& buckets, const QList<Money>& sums);

    // "This Month", "Last 7 Days" or "This Year"; any other text is "This Month". A bill counts
    // as its own amount (a return document against it takes it off); the customers' credit
    // entries and the cash book's sales count beside the bills, except the rows a bill's sale
    // wrote itself, which would count the sale twice. A supplier's credit entry is a purchase.
    // One pass over each list. The buckets' labels ("14 Dec", "1-5 Dec") are in the locale's language.
    static DashboardChartSeries computeSalesOverviewSeries(const QList<InvoiceModel>& invoices, const QList<TransactionModel>& entries,
                                                           const QList<CashEntryModel>& cash, const QString& period, const QDateTime& now,
                                                           const AppLocale& locale = {});

private:
    // The signed sales amount of one bill: minus its amount for a return document, nothing for a
    // returned bill, else its amount as stored.
    static Money netInvoiceAmount(const InvoiceModel& invoice);
    // Whether a ledger entry is the booking of a POS bill by the words it carries.
    static bool isPosMirrorTx(const TransactionModel& entry);
    // The axis top: a quarter above the largest amount, rounded up to a whole unit; 100 for none.
    static double niceMaxY(const QList<Money>& amounts);
};

} // namespace tv
