#pragma once
// The hub's twelve book-report tiles and what a tap on each does: ten gather one book's records
// (mostly for a picked range), read on the database worker, and hand the book's document to the
// print-or-download sheet; the cashier tile opens the cashier sales report, the general ledger
// tile the accounting reports.
#include "core/widgets/icons.h"
#include "features/reports/models/report_date_range.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <functional>

class QWidget;

namespace tv::book_report {

struct Tile {
    QString title;
    QString description;
    IconKind icon;
    QColor accent;
    // Holds the host and the texts of the build that made it.
    std::function<QCoro::Task<>()> tap;
};

// What the FBR tile says when the range holds no bill; the sheet does not open.
inline const QString kNoInvoices = QStringLiteral("No invoices found in this period");

// In grid order. host: the hub's widget for sheets, snack bars and whether it is still shown.
QList<Tile> tiles(QWidget* host, const QString& currencySymbol, const QString& businessName);

// The Daily Sales report's period: today from 00:00 local up to the moment given.
ReportDateRange dailySalesPeriod(const QDateTime& now);

} // namespace tv::book_report
