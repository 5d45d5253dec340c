/*
 * Lays out the head that the printed statements share and gives the page setup and body width that
 * go with it. The head measures its texts before placing them, because the top row and the band
 * take their heights from the tallest block they hold. Page setup, body width and head all build
 * on kStatementMargin, so a change to it moves them together.
 */
#include "statement_page_head.h"

#include "core/documents/report_theme.h"

#include <algorithm>

namespace tv {

namespace {

constexpr qreal kStatementBrandSize = 30;

// The block moved so its lines stand centred in a box of the height.
void statementPlaceCentred(ReportBlock& into, const ReportBlock& block, qreal x, qreal top, qreal height)
{
    // Half of the spare height goes above the block: one 20 high in a box of 30 stands 5 below the
    // top.
    into.place(block, QPointF(x, top + (height - block.size.height()) / 2));
}

} // namespace

qreal statementBodyWidth()
{
    return ReportPageSetup{}.pageSize.width() - 2 * kStatementMargin;
}

ReportPageSetup statementPageSetup(const QString& footerLabel)
{
    ReportPageSetup setup;
    setup.bodyInset = kStatementMargin;
    setup.footerLabel = footerLabel;
    setup.footerPadding = false;
    setup.footerMargin = kStatementMargin;
    return setup;
}

ReportBlock statementPageHead(const ReportKit& kit, const StatementPageHead& head)
{
    const qreal width = statementBodyWidth();
    const ReportBlock brand = kit.brandLogoRow(head.logo, head.businessName, {}, kStatementBrandSize);
    const ReportBlock generated =
        kit.text(QStringLiteral("Generated: ") + formatReportDate(head.generatedOn), ReportFontRole::regular, 9, kPdfGrey, width / 2);
    // The brand and the date keep their measured widths and the names get what is left, less gaps
    // of 10 and 8. The floor of 1 keeps that width positive when nothing is left.
    const qreal namesLeft = brand.size.width() + 10;
    const qreal namesWidth = std::max<qreal>(1, width - namesLeft - generated.size.width() - 8);
    ReportColumn names(namesWidth);
    names.add(kit.text(head.businessName.toUpper(), ReportFontRole::bold, 18, kPdfDark, namesWidth));
    names.add(kit.text(head.kind, ReportFontRole::regular, 10, kPdfGrey, namesWidth));
    const ReportBlock namesBlock = names.done();
    const qreal rowHeight = std::max(brand.size.height(), namesBlock.size.height());

    ReportBlock body;
    statementPlaceCentred(body, brand, 0, 0, rowHeight);
    statementPlaceCentred(body, namesBlock, namesLeft, 0, rowHeight);
    statementPlaceCentred(body, generated, width - generated.size.width(), 0, rowHeight);

    const qreal bandTop = rowHeight + 12;
    const qreal inner = width - 32;
    // Laid out before the title, which gets the width this text leaves.
    const ReportBlock right = head.bandRight.isEmpty()
                                  ? ReportBlock{}
                                  : kit.text(head.bandRight, ReportFontRole::regular, 10, Qt::white, inner / 2);
    const ReportBlock title =
        kit.text(head.bandTitle, ReportFontRole::bold, 14, Qt::white, std::max<qreal>(1, inner - right.size.width() - 8));
    const qreal lines = std::max(title.size.height(), right.size.height());
    body.add(ReportRect{QRectF(0, bandTop, width, lines + 20), kPdfPrimary});
    statementPlaceCentred(body, title, 16, bandTop + 10, lines);
    statementPlaceCentred(body, right, 16 + inner - right.size.width(), bandTop + 10, lines);

    ReportBlock page;
    page.place(body, QPointF(kStatementMargin, kStatementMargin));
    // The height counts the top margin and the gap below the band. With a row of 30, lines of 17
    // and a gap of 20, the band starts at 42 and the head is 30 + 42 + 17 + 20 + 20 = 129 high.
    page.size = QSizeF(ReportPageSetup{}.pageSize.width(), kStatementMargin + bandTop + lines + 20 + head.gapAfter);
    return page;
}

} // namespace tv
