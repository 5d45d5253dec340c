#pragma once
// Flows a report's body over as many pages as it needs: the page header on top of every page,
// the body inset between header and footer, and "Page n of N" footers once the count is known.
#include "report_kit.h"

namespace tv {

struct ReportPageSetup {
    QSizeF pageSize{595.28, 841.89}; // A4 portrait, no page margins
    qreal bodyInset = 16;
    QString footerLabel = kPoweredByLabel;
    bool footerPadding = true;
    // A page with margins of its own: the footer stands this far inside the left, right and
    // bottom edges.
    qreal footerMargin = 0;

    static ReportPageSetup a4Landscape()
    {
        ReportPageSetup setup;
        setup.pageSize = QSizeF(841.89, 595.28);
        return setup;
    }
};

class ReportPager {
public:
    ReportPager(ReportKit kit, const ReportHeaderInfo& header, ReportPageSetup setup = {});
    // A report with a page head of its own (a statement's letterhead): the block stands at the top
    // of every page as it is given, in page points; the body goes on below it.
    ReportPager(ReportKit kit, ReportBlock pageHeader, QString title, ReportPageSetup setup = {});

    const ReportKit& kit() const { return m_kit; }
    qreal bodyWidth() const { return m_setup.pageSize.width() - 2 * m_setup.bodyInset; }

    // Places the block below what came before, on a new page when it does not fit the rest of
    // this one. A block taller than a whole body starts a page of its own and runs past its end.
    void add(const ReportBlock& block);
    // Where a table's header stands: above its first row only (the book reports), or also at the
    // top of every page its rows run onto.
    enum class TableHeader { once, everyPage };
    // The table header, then the rows, every second row shaded. Empty weights give equal cells;
    // aligns as ReportKit's rows take them.
    void addTable(const QStringList& titles, const QList<QStringList>& rows, const QList<int>& weights = {},
                  const QList<Qt::Alignment>& aligns = {}, TableHeader header = TableHeader::once);
    // A table whose head and rows the caller laid out: the head again on top of every further page
    // its rows run onto.
    void addRows(const ReportBlock& head, const QList<ReportBlock>& rows);
    // The block at the foot of the body (signatures, a closing stamp), on a new page when what
    // came before leaves no room for it.
    void addAtBottom(const ReportBlock& block);
    void addSummary(const QList<ReportSummaryItem>& items) { add(m_kit.summaryBox(items, bodyWidth())); }
    void addEndStamp(const ReportEndStampOptions& options = {}) { add(m_kit.endStamp(bodyWidth(), options)); }
    // A part of the report with a header of its own, from a new page on; the pages are counted
    // over the whole document.
    void startSection(const ReportHeaderInfo& header);

    // The pages with their footers; the pager is spent afterwards.
    ReportDocument finish();

private:
    void startPage();
    qreal bodyBottom() const { return m_setup.pageSize.height() - m_setup.footerMargin - m_footerHeight; }
    qreal footerWidth() const { return m_setup.pageSize.width() - 2 * m_setup.footerMargin; }
    void placeAt(const ReportBlock& block, qreal y);

    ReportKit m_kit;
    ReportPageSetup m_setup;
    ReportBlock m_header;
    qreal m_footerHeight = 0;
    QString m_title;
    QList<ReportPage> m_pages;
    qreal m_y = 0;
    bool m_pageEmpty = true;
};

} // namespace tv
