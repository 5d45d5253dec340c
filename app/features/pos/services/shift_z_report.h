#pragma once
// The shift's Z report on the 78 mm receipt roll: the business, the shift's counter, cashier and
// times, its figures, the expected and (once closed) the counted cash with the difference, and
// one line per bill. An open shift prints the same as an X report, without the closing rows.
#include "core/documents/report_document.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/models/pos_shift_model.h"
#include "l10n/app_locale.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

#include <optional>

namespace tv {

class ReportKit;

inline constexpr double kShiftRollWidthPt = 78 * 72.0 / 25.4;
inline constexpr double kShiftRollMarginPt = 5 * 72.0 / 25.4;
// The tallest page PDF readers take (200 inches): a longer roll goes on as further pages.
inline constexpr double kShiftRollPageMaxPt = 14'400;
inline const QString kShiftReportJobName = QStringLiteral("Shift_Z_Report");

// The figures the report prints. A closed shift prints what was stored when it closed, so the
// difference on paper is the stored one; an open shift's are worked out from its bills now.
struct ShiftReportFigures {
    Money returns;
    Money expectedCash;
    std::optional<Money> countedCash;
    std::optional<Money> difference;
};
ShiftReportFigures shiftReportFigures(const PosShiftModel& shift, const QList<InvoiceModel>& bills, const QDateTime& now);

struct ShiftZReportInput {
    PosShiftModel shift;
    // The shift's bills, newest first (shift_bills::read).
    QList<InvoiceModel> bills;
    QString businessName;
    QString businessPhone;
    QString businessAddress;
    std::optional<QImage> logo;
    QString currencySymbol = QStringLiteral("Rs.");
    QDateTime now;
    AppLocale locale;
};

// Pure layout on the kit's bundled faces (Urdu names draw); runs on any thread. One page as tall
// as its contents; a roll taller than kShiftRollPageMaxPt goes on over pages of one size.
ReportDocument layOutShiftZReport(const ReportKit& kit, const ShiftZReportInput& input);
// The painted report and the height its pages were laid out to, which the roll is cut at.
struct ShiftZReportPaper {
    QByteArray pdf;
    double pageHeightPt = 0;
};
// Laid out and painted on the report thread. Throws with the reason when it cannot be made.
QCoro::Task<ShiftZReportPaper> shiftZReportPaper(ShiftZReportInput input);
QCoro::Task<QByteArray> shiftZReportPdf(ShiftZReportInput input);

} // namespace tv
