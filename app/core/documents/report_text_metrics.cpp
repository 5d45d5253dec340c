/*
 * Measures and breaks report text with Qt's text layout against a tiny device at 72 dpi, so that
 * results come out in points. Wrapping first measures a paragraph as one line and lays it out
 * again only when it is too wide. The line options must stay equal to those used for painting, or
 * the text no longer fills the box it was measured for.
 */
#include "report_text_metrics.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QTextLayout>

#include <cmath>

namespace tv {

namespace {

// A tiny image at 72 dpi stands in for the PDF writer, whose resolution the painter sets to 72.
QPaintDevice* pointDevice()
{
    // 2835 dots per metre is 72 dpi (2835 × 0.0254 ≈ 72). Each thread has its own image, so
    // measuring needs no lock.
    thread_local QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

QTextOption lineOption(bool wrap)
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return option;
}

} // namespace

qreal ReportTextMetrics::width(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font, pointDevice());
    layout.setTextOption(lineOption(false));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Far wider than a page, so it never limits the line; the result is the text's own extent.
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

qreal ReportTextMetrics::lineHeight(const QFont& font)
{
    const QFontMetricsF m(font, pointDevice());
    return m.ascent() + m.descent();
}

qreal ReportTextMetrics::ascent(const QFont& font)
{
    return QFontMetricsF(font, pointDevice()).ascent();
}

QStringList ReportTextMetrics::wrap(const QFont& font, const QString& text, qreal maxWidth)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // A paragraph that fits keeps its outer spaces; only the pieces of a broken one are
        // trimmed.
        if (paragraph.isEmpty() || width(font, paragraph) <= maxWidth) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font, pointDevice());
        layout.setTextOption(lineOption(true));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A zero or negative limit is laid out as one point.
            line.setLineWidth(std::max<qreal>(maxWidth, 1));
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace tv
