#pragma once
// The laid-out form of a report: pages of positioned items in points (A4 is 595.28 x 841.89),
// built once by the pager and then painted to PDF or shown in a preview. Tests read it directly.
#include "report_theme.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <variant>

namespace tv {

// One line of text; box.top() + the font's ascent is its baseline, box.left() where it starts.
struct ReportTextRun {
    QRectF box;
    QString text;
    ReportFontRole role = ReportFontRole::regular;
    qreal size = 8;
    QColor color = Qt::black;
    // Another face than the theme's for this run (a caller's own bold font); empty: the theme's.
    QString family;
};

// A filled and/or outlined rectangle; no fill and no border paints nothing.
struct ReportRect {
    QRectF box;
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    qreal radius = 0;
};

// An image scaled to cover its box (cover) or to fit inside it, clipped to rounded corners or a circle.
struct ReportImage {
    QRectF box;
    QImage image;
    qreal radius = 0;
    bool circle = false;
    bool cover = true;
};

struct ReportLine {
    QPointF from;
    QPointF to;
    QColor color;
    qreal width = 0.5;
};

using ReportItem = std::variant<ReportTextRun, ReportRect, ReportImage, ReportLine>;

// A piece laid out at its own origin: what the kit's pieces return and the pager places.
struct ReportBlock {
    QSizeF size;
    QList<ReportItem> items;

    // Adds the other block's items moved by the offset; the size is left to the caller.
    void place(const ReportBlock& other, QPointF offset);
    void add(ReportItem item) { items.append(std::move(item)); }
};

struct ReportPage {
    QList<ReportItem> items;
};

struct ReportDocument {
    ReportDocument() = default;
    ReportDocument(const ReportDocument&) = default;
    ReportDocument(ReportDocument&&) = default;
    ReportDocument& operator=(const ReportDocument&) = default;
    ReportDocument& operator=(ReportDocument&&) = default;
    // A long document that ends on the GUI thread leaves its pages to the report thread to free:
    // letting go of a few hundred thousand runs takes longer than a frame. Pages another copy
    // still shares stay with it.
    ~ReportDocument();

    QSizeF pageSize{595.28, 841.89};
    ReportTheme theme;
    QString title;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The page's text runs in paint order.
    QList<ReportTextRun> textRuns(int page) const;
    QStringList texts(int page) const;
    // The first run on the page whose text contains the needle, or null.
    const ReportTextRun* findText(int page, const QString& needle) const;
};

QRectF boundsOf(const ReportItem& item);
void translateItem(ReportItem& item, QPointF offset);

} // namespace tv
