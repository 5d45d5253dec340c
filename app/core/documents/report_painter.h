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
    // The pixels a page draws of a picture: the picture itself, or one smoothed down to about
    // 216 dpi of the box it fills. Fitted once per picture and size and then shared by every
    // page and document that draws it.
    static QImage pagePixels(const ReportImage& image);
};

} // namespace tv
