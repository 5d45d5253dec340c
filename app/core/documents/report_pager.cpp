/*
 * Fills pages from top to bottom with ready-made blocks. startPage() copies the current header
 * onto a new page and sets m_y below it; the adding methods compare m_y plus a block's height with
 * bodyBottom() and break the page if needed, and placeAt() puts the items down and moves m_y on.
 * The header and the footer height must be set before the first page starts. Footers come last, in
 * finish(), because they carry the page count; it hands the pages over, so no block may be added
 * after it.
 */
#include "report_pager.h"

#include <algorithm>

namespace tv {

ReportPager::ReportPager(ReportKit kit, const ReportHeaderInfo& header, ReportPageSetup setup)
    : m_kit(std::move(kit)), m_setup(std::move(setup)), m_title(header.title)
{
    m_header = m_kit.header(header, m_setup.pageSize.width());
    // The footer's height does not depend on the numbers in it, so a stand-in measures it.
    m_footerHeight = m_kit.footer(1, 1, footerWidth(), m_setup.footerLabel, m_setup.footerPadding).size.height();
    startPage();
}

ReportPager::ReportPager(ReportKit kit, ReportBlock pageHeader, QString title, ReportPageSetup setup)
    : m_kit(std::move(kit)), m_setup(std::move(setup)), m_header(std::move(pageHeader)), m_title(std::move(title))
{
    m_footerHeight = m_kit.footer(1, 1, footerWidth(), m_setup.footerLabel, m_setup.footerPadding).size.height();
    startPage();
}

void ReportPager::startPage()
{
    // The header's items are copied into each page, so a header replaced later by startSection
    // leaves the earlier pages unchanged.
    ReportPage page;
    page.items = m_header.items;
    m_pages.append(std::move(page));
    m_y = m_header.size.height();
    m_pageEmpty = true;
}

void ReportPager::startSection(const ReportHeaderInfo& header)
{
    m_header = m_kit.header(header, m_setup.pageSize.width());
    startPage();
}

void ReportPager::add(const ReportBlock& block)
{
    // A block ending exactly at bodyBottom still fits: with the bottom at 800 and m_y at 700, 100
    // stays and 101 moves on. The empty-page test keeps an overtall block from leaving a blank
    // page behind.
    if (!m_pageEmpty && m_y + block.size.height() > bodyBottom())
        startPage();
    placeAt(block, m_y);
}

void ReportPager::placeAt(const ReportBlock& block, qreal y)
{
    ReportBlock placed;
    placed.place(block, QPointF(m_setup.bodyInset, y));
    m_pages.last().items.append(std::move(placed.items));
    m_y = y + block.size.height();
    m_pageEmpty = false;
}

void ReportPager::addRows(const ReportBlock& head, const QList<ReportBlock>& rows)
{
    // The head never stands alone at the foot of a page: it goes over with the first row.
    const qreal first = rows.isEmpty() ? 0 : rows.first().size.height();
    // With the bottom at 800, m_y at 740, a head of 20 and a first row of 50, the sum is 810, so
    // both go to a new page although the head alone would fit.
    if (!m_pageEmpty && m_y + head.size.height() + first > bodyBottom())
        startPage();
    add(head);
    for (const ReportBlock& row : rows) {
        if (!m_pageEmpty && m_y + row.size.height() > bodyBottom()) {
            startPage();
            add(head);
        }
        add(row);
    }
}

void ReportPager::addAtBottom(const ReportBlock& block)
{
    if (!m_pageEmpty && m_y + block.size.height() > bodyBottom())
        startPage();
    // The larger value wins: normally the block ends at bodyBottom, but it never moves up over
    // content already placed.
    placeAt(block, std::max(m_y, bodyBottom() - block.size.height()));
}

void ReportPager::addTable(const QStringList& titles, const QList<QStringList>& rows, const QList<int>& weights,
                           const QList<Qt::Alignment>& aligns, TableHeader repeat)
{
    const qreal width = bodyWidth();
    // Alignments given without weights still need the flex variants, so equal weights are filled
    // in for them.
    const QList<int> flex = weights.isEmpty() ? QList<int>(titles.size(), 1) : weights;
    const ReportBlock header = weights.isEmpty() && aligns.isEmpty() ? m_kit.tableHeader(titles, width)
                                                                     : m_kit.tableHeaderWithFlex(titles, flex, width, aligns);
    add(header);
    for (int i = 0; i < rows.size(); ++i) {
        // Shading follows the row's index in the table and not its place on the page, so the
        // alternation carries on over a page break.
        const bool shade = i % 2 == 1;
        const ReportBlock row = weights.isEmpty() && aligns.isEmpty() ? m_kit.tableRow(rows[i], width, shade)
                                                                      : m_kit.tableRowWithFlex(rows[i], flex, width, shade, aligns);
        // A row that no longer fits opens the next page under the table's header, so every page
        // of a long table says what its columns are.
        if (repeat == TableHeader::everyPage && !m_pageEmpty && m_y + row.size.height() > bodyBottom()) {
            startPage();
            add(header);
        }
        add(row);
    }
}

ReportDocument ReportPager::finish()
{
    ReportDocument doc;
    doc.pageSize = m_setup.pageSize;
    doc.theme = m_kit.theme();
    doc.title = m_title;
    const int count = int(m_pages.size());
    for (int i = 0; i < count; ++i) {
        const ReportBlock footer = m_kit.footer(i + 1, count, footerWidth(), m_setup.footerLabel, m_setup.footerPadding);
        ReportBlock placed;
        // The footer's lower edge stands footerMargin above the page's end, so its top meets
        // bodyBottom(). On a page 841.89 high with no margin, a footer 34 high starts at 807.89.
        placed.place(footer, QPointF(m_setup.footerMargin, m_setup.pageSize.height() - m_setup.footerMargin - footer.size.height()));
        m_pages[i].items.append(std::move(placed.items));
    }
    doc.pages = std::move(m_pages);
    m_pages.clear();
    return doc;
}

} // namespace tv
