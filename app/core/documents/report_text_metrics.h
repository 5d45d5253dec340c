#pragma once
// Widths, heights and line breaks of report text in points, measured the way the PDF writer
// (at 72 dots per inch) will draw it. Safe on any thread.
#include <QtCore/QStringList>

class QFont;

namespace tv {

class ReportTextMetrics {
public:
    static qreal width(const QFont& font, const QString& text);
    static qreal lineHeight(const QFont& font);
    static qreal ascent(const QFont& font);
    // The text broken at word boundaries (or inside a word too long for a line) into lines no
    // wider than maxWidth; explicit line breaks are kept. An empty text gives one empty line.
    static QStringList wrap(const QFont& font, const QString& text, qreal maxWidth);
};

} // namespace tv
