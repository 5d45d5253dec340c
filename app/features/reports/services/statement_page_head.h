#pragma once
// The letterhead of the printed statements (profit and loss, sales tax): the brand tile with the
// business in capitals over the statement's kind, the day it was made, and the coloured band that
// names the statement. The statements keep 30 pt margins on every side of the page.
#include "core/documents/report_kit.h"
#include "core/documents/report_pager.h"

#include <QtCore/QDate>
#include <QtGui/QImage>

#include <optional>

namespace tv {

struct StatementPageHead {
    QString businessName;
    std::optional<QImage> logo;
    // Under the business name: "Financial Statement".
    QString kind;
    // In the band: "PROFIT & LOSS STATEMENT" at the left and, when given, a range at the right.
    QString bandTitle;
    QString bandRight;
    QDate generatedOn;
    // The space between the band and the body.
    qreal gapAfter = 20;
};

inline constexpr qreal kStatementMargin = 30;

// In page points, the top margin included: the pager puts it on every page as it is.
ReportBlock statementPageHead(const ReportKit& kit, const StatementPageHead& head);
// A4 portrait, the body and the footer inside the margins, the footer with the label given.
ReportPageSetup statementPageSetup(const QString& footerLabel);
qreal statementBodyWidth();

} // namespace tv
