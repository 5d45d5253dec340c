#pragma once
// The page flow of the hub's audit PDFs: A4 portrait with a 24-point margin all round, content
// running on over as many pages as it needs, and on every page the logo and "<label>  •  Page n
// of N" in the footer. Texts are drawn with the bundled report faces, so Urdu names draw.
#include "core/documents/report_kit.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace tv {

struct CashierReportCell {
    QString text;
    QColor color = Qt::black;
};

// The active business's name for the title; empty when none is active (the report then says
// "Talvoro"). Read on the GUI thread when the owner presses the button.
QString cashierReportBusinessName();

class CashierReportPages {
public:
    static constexpr qreal kMargin = 24;

    // The footer label is already in the reader's language and has "%1" and "%2" for the page
    // and the page count.
    CashierReportPages(ReportKit kit, QString footerTemplate);

    const ReportKit& kit() const { return m_kit; }
    qreal width() const;

    // Below what came before; on a new page when the block does not fit the rest of this one. A
    // block taller than a whole page runs on over the next pages, cut between its lines of text.
    void add(const ReportBlock& block);
    void gap(qreal points);
    // A table row: cells of the weights' shares of the width, on the background, as tall as its
    // tallest cell.
    ReportBlock row(const QList<CashierReportCell>& cells, const QList<int>& weights, ReportFontRole role, qreal points,
                    const QColor& background) const;

    ReportDocument finish(const QString& title);

private:
    qreal bottom() const;
    void addAcrossPages(const ReportBlock& block);

    ReportKit m_kit;
    QString m_footer;
    qreal m_footerHeight = 0;
    QList<ReportPage> m_pages;
    qreal m_y = 0;
    bool m_pageEmpty = true;
};

} // namespace tv
