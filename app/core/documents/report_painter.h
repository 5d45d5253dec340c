#pragma once
// Paints a laid-out report: to PDF bytes (fonts embedded) or one page onto any painter, such as
// an image for a preview. Works on any thread: it touches no widgets.
#include "report_document.h"

#include <QtCore/QByteArray>

class QPainter;

namespace tv {

class ReportPainter {
public:
    // The whole document as a PDF file at 72 dots per inch, so one unit is one point.
    static QByteArray toPdf(const ReportDocument& doc);
    // The page in points from the painter's origin; scale the painter for other sizes.
    static void paintPage(QPainter& painter, const ReportDocument& doc, int page);
};

} // namespace tv
