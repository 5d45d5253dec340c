/*
 * Lays out the building blocks of a report as lists of rectangles, lines, images and text runs,
 * each block at its own origin and none of them drawn here. Wrapped words go through text(), which
 * measures them and returns a block. The header, cell rows, aligned text and summary box are built
 * on it, while runAt makes single unwrapped runs whose width is needed before they are placed. A
 * composite piece measures its parts first, works out the shared height, then adds the background
 * before what lies on it. Each method sets the block's size itself at the end, and callers stack
 * and align by that size, so it has to include intended gaps.
 */
#include "report_kit.h"

#include "report_text_metrics.h"

#include "core/utils/talvoro_logo.h"
#include "core/utils/name_initial.h"

#include <algorithm>
#include <numeric>

namespace tv {

namespace {

const QColor kBrandTile{0x4F, 0x46, 0xE5};
const QColor kSubtitle{0xE2, 0xE8, 0xF0};
const QColor kRule{0xE0, 0xE0, 0xE0};
const QColor kStampFill{0xF8, 0xFA, 0xFC};
const QColor kStampLabel{0x47, 0x55, 0x69};

// One run that is exactly as wide as its text, for pieces that place it themselves.
ReportTextRun runAt(const ReportKit& kit, QPointF at, const QString& text, ReportFontRole role, qreal points,
                    const QColor& color, const QString& family = {})
{
    // The theme picks the font with the text in hand, so the measured size holds for this text
    // only; a run whose text changes has to be measured again.
    QFont font = kit.theme().font(role, points, text);
    // The family override is applied before measuring and also stored in the run, so that the box
    // belongs to the same face the run names.
    if (!family.isEmpty())
        font.setFamilies({family});
    // The box is one line high and never wrapped. Callers in this file pass an empty point and
    // move the box once they know the size of the row around it.
    const QSizeF size(ReportTextMetrics::width(font, text), ReportTextMetrics::lineHeight(font));
    return ReportTextRun{QRectF(at, size), text, role, points, color, family};
}

} // namespace

std::optional<QImage> ReportKit::decodeImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    return image;
}

QString ReportKit::displayName(const QString& businessName)
{
    // A name made only of spaces counts as missing, because the test for emptiness comes after
    // trimming.
    const QString trimmed = businessName.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("TALVORO") : trimmed;
}

ReportBlock ReportKit::text(const QString& text, ReportFontRole role, qreal points, const QColor& color, qreal maxWidth,
                            const QString& family) const
{
    QFont font = m_theme.font(role, points, text);
    if (!family.isEmpty())
        font.setFamilies({family});
    // One line height, taken from the font for the whole text, serves every line. The spacing
    // stays even when single lines pick other faces below.
    const qreal lineHeight = ReportTextMetrics::lineHeight(font);
    ReportBlock block;
    qreal y = 0;
    qreal widest = 0;
    // Most texts (table cells, labels) fit on one line: measured once, that width is the line's.
    const qreal whole = text.contains(QLatin1Char('\n')) ? -1 : ReportTextMetrics::width(font, text);
    // The -1 marks a text with a line break, which has to go through wrap() even when it is short.
    // A text that fits gives exactly one run, one line high.
    const bool fits = whole >= 0 && whole <= maxWidth;
    for (const QString& line : fits ? QStringList{text} : ReportTextMetrics::wrap(font, text, maxWidth)) {
        qreal w = whole;
        if (!fits) {
            // Measured as the painter will draw it: each line picks its faces by its own letters.
            QFont lineFont = m_theme.font(role, points, line);
            if (!family.isEmpty())
                lineFont.setFamilies({family});
            w = ReportTextMetrics::width(lineFont, line);
        }
        widest = std::max(widest, w);
        block.add(ReportTextRun{QRectF(0, y, w, lineHeight), line, role, points, color, family});
        y += lineHeight;
    }
    block.size = QSizeF(std::min(widest, maxWidth), y);
    return block;
}

ReportBlock ReportKit::brandLogoRow(const std::optional<QImage>& logo, const QString& name,
                                    const std::optional<QImage>& partyPhoto, qreal size) const
{
    ReportBlock row;
    const QRectF tile(0, 0, size, size);
    if (logo && !logo->isNull()) {
        // The white tile lies under the logo, so transparent parts of the image show white and not
        // the band behind it.
        row.add(ReportRect{tile, Qt::white, Qt::transparent, 0, 6});
        row.add(ReportImage{tile, *logo, 6, false, true});
    } else {
        row.add(ReportRect{tile, kBrandTile, Qt::transparent, 0, 6});
        const QString first = nameInitial(name);
        // "B" stands in when the name yields no initial, so the tile is never left blank.
        const QString initial = first.isEmpty() ? QStringLiteral("B") : first;
        // The letter scales with the tile: a size of 30 gives 14.4 points. It is made at the
        // origin and then centred by its measured box.
        ReportTextRun letter = runAt(*this, {}, initial, ReportFontRole::bold, 0.48 * size, Qt::white);
        letter.box.moveCenter(tile.center());
        row.add(letter);
    }
    // The width grows only when there is a photo: at size 30 the row is 30 wide without one and 30
    // + 6 + 30 = 66 with one. The header starts its titles after this width.
    qreal width = size;
    if (partyPhoto && !partyPhoto->isNull()) {
        const QRectF photo(size + 6, 0, size, size);
        row.add(ReportRect{photo, Qt::white, Qt::white, 1.2, 15});
        row.add(ReportImage{photo, *partyPhoto, size / 2, true, true});
        width += 6 + size;
    }
    row.size = QSizeF(width, size);
    return row;
}

ReportBlock ReportKit::header(const ReportHeaderInfo& info, qreal width) const
{
    const QString name = displayName(info.businessName);
    const QString range = formatReportDate(info.start.date()) + QStringLiteral(" - ") + formatReportDate(info.end.date());

    // The band: tile and the two title lines on the left, the date range on the right.
    const ReportBlock tile = brandLogoRow(info.businessLogo, name, info.partyPhoto, 30);
    // The date range is measured before the titles because it stays on one line; the titles wrap
    // in whatever width it leaves.
    ReportTextRun rangeRun = runAt(*this, {}, range, ReportFontRole::regular, 11, Qt::white);
    const qreal titleX = 16 + tile.size.width() + 10;
    // Taken off the page width are both 16 margins, the range, an 8 gap, the tile and its 10 gap.
    // With a width of 595.28, a 30 tile and a range 120 wide, titleX is 56 and the titles get
    // 395.28. The floor of 40 keeps the wrapping width positive on a narrow page.
    const qreal titleWidth = std::max<qreal>(40, width - 16 - rangeRun.box.width() - 8 - titleX);
    const ReportBlock title = text(name + QStringLiteral(" - ") + info.title, ReportFontRole::bold, 15, Qt::white, titleWidth);
    const ReportBlock subtitle = text(QStringLiteral("Business Statement"), ReportFontRole::regular, 10, kSubtitle, titleWidth);
    const qreal titlesHeight = title.size.height() + 3 + subtitle.size.height();
    // The tallest of the three parts sets the band, and each part is then centred in it on its
    // own. With a 30 tile, titles 32 high and a lower range, inner is 32, the band is 56 and the
    // tile starts at 12 + 1 = 13.
    const qreal inner = std::max({tile.size.height(), titlesHeight, rangeRun.box.height()});
    const qreal bandHeight = 12 + inner + 12;

    ReportBlock block;
    block.add(ReportRect{QRectF(0, 0, width, bandHeight), kPdfPrimary});
    block.place(tile, QPointF(16, 12 + (inner - tile.size.height()) / 2));
    const qreal titlesTop = 12 + (inner - titlesHeight) / 2;
    block.place(title, QPointF(titleX, titlesTop));
    block.place(subtitle, QPointF(titleX, titlesTop + title.size.height() + 3));
    // Only now is the band height known, so the range can be moved to its place, ending 16 from
    // the right edge.
    rangeRun.box.moveTopLeft(QPointF(width - 16 - rangeRun.box.width(), 12 + (inner - rangeRun.box.height()) / 2));
    block.add(rangeRun);

    // The period strip under the band.
    const QString period = QStringLiteral("Period: ") + formatReportDate(info.start.date()) + QStringLiteral(" to ")
        + formatReportDate(info.end.date()) + QStringLiteral("   |   Generated: ") + formatReportDateTime(info.generatedAt);
    const ReportBlock strip = text(period, ReportFontRole::regular, 8, Qt::white, width - 32);
    const qreal stripHeight = 6 + strip.size.height() + 6;
    block.add(ReportRect{QRectF(0, bandHeight, width, stripHeight), kPdfDark});
    block.place(strip, QPointF(16, bandHeight + 6));

    // The last 10 is empty space below the strip. It belongs to the header's height, so whatever
    // is placed right after the header keeps that distance.
    block.size = QSizeF(width, bandHeight + stripHeight + 10);
    return block;
}

ReportBlock ReportKit::footer(int page, int pageCount, qreal width, const QString& leftLabel, bool withHorizontalPadding) const
{
    // Without padding the footer fills the given width edge to edge, for a page whose margins the
    // caller has already taken off.
    const qreal inset = withHorizontalPadding ? 16 : 0;
    const qreal top = withHorizontalPadding ? 4 : 0;
    const qreal bottom = withHorizontalPadding ? 10 : 0;
    const qreal inner = width - 2 * inset;

    ReportBlock block;
    block.add(ReportLine{QPointF(inset, top + 0.5), QPointF(inset + inner, top + 0.5), kRule, 0.5});
    // One point is kept for the rule and five for the gap under it. With padding the rule lies at
    // 4.5 and the row starts at 10.
    const qreal rowTop = top + 1 + 5;
    ReportTextRun label = runAt(*this, {}, leftLabel, ReportFontRole::regular, 8.5, kPdfGrey);
    ReportTextRun pages = runAt(*this, {}, QStringLiteral("Page %1 of %2").arg(page).arg(pageCount), ReportFontRole::regular,
                                8.5, kPdfGrey);
    // The row is at least as high as the 14 point logo. Its height depends on the label and not on
    // the page numbers; the pager relies on this when it measures the footer before the page count
    // is known.
    const qreal rowHeight = std::max<qreal>(14, label.box.height());
    block.add(ReportImage{QRectF(inset, rowTop + (rowHeight - 14) / 2, 14, 14), talvoroLogo(), 0, false, false});
    label.box.moveTopLeft(QPointF(inset + 14 + 6, rowTop + (rowHeight - label.box.height()) / 2));
    pages.box.moveTopLeft(QPointF(inset + inner - pages.box.width(), rowTop + (rowHeight - pages.box.height()) / 2));
    block.add(label);
    block.add(pages);
    block.size = QSizeF(width, rowTop + rowHeight + bottom);
    return block;
}

ReportBlock ReportKit::endStamp(qreal width, const ReportEndStampOptions& options) const
{
    ReportTextRun label = runAt(*this, {}, options.label, ReportFontRole::bold, 9, kStampLabel, options.boldFamily);
    const qreal rowHeight = std::max<qreal>(15, label.box.height());
    // Logo, gap and label are centred as one group, so the label starts 15 + 6 = 21 after the
    // group's left edge.
    const qreal rowWidth = 15 + 6 + label.box.width();
    // The spacing above the stamp is part of the block, so callers add no gap of their own. With
    // the default 14 and a label no higher than 15, the box runs from 14 to 45 and the block is 45
    // high.
    const QRectF box(0, options.topSpacing, width, 8 + rowHeight + 8);
    const qreal left = (width - rowWidth) / 2;
    const qreal rowTop = box.top() + 8;

    ReportBlock block;
    block.add(ReportRect{box, kStampFill, kRule, 0.6, 6});
    block.add(ReportImage{QRectF(left, rowTop + (rowHeight - 15) / 2, 15, 15), talvoroLogo(), 0, false, false});
    label.box.moveTopLeft(QPointF(left + 21, rowTop + (rowHeight - label.box.height()) / 2));
    block.add(label);
    block.size = QSizeF(width, box.bottom());
    return block;
}

QList<qreal> ReportKit::cellWidths(int cellCount, const QList<int>& weights, qreal width)
{
    QList<qreal> shares;
    // A cell beyond the weights counts as 1, a negative weight as 0, and surplus weights are
    // ignored. Four cells with weights 2, 1, -1 in a width of 400 have shares 2, 1, 0, 1 and
    // become 200, 100, 0 and 100 wide.
    for (int i = 0; i < cellCount; ++i)
        shares.append(i < weights.size() ? std::max(0, weights[i]) : 1);
    const qreal total = std::accumulate(shares.begin(), shares.end(), qreal(0));
    // When all the weights are zero the cells share the width equally, which avoids dividing by a
    // zero total. With no cells the loop does not run, so cellCount is never a zero divisor.
    for (qreal& share : shares)
        share = total > 0 ? width * share / total : width / cellCount;
    return shares;
}

ReportBlock ReportKit::cellsRow(const QStringList& cells, const QList<qreal>& widths, const QColor& background,
                                qreal padX, qreal padY, ReportFontRole role, qreal points, const QColor& color,
                                const QList<Qt::Alignment>& aligns) const
{
    // Two passes are needed: every cell has to be wrapped before the tallest is known, and only
    // then can the others be centred against it. widths must hold an entry for each cell, as it is
    // indexed directly; the callers get it from cellWidths with the same count.
    QList<ReportBlock> texts;
    qreal tallest = 0;
    for (int i = 0; i < cells.size(); ++i) {
        // The floor of 1 keeps the wrapping width positive for a cell narrower than its padding,
        // such as one with weight 0.
        texts.append(text(cells[i], role, points, color, std::max<qreal>(1, widths[i] - 2 * padX)));
        tallest = std::max(tallest, texts.last().size.height());
    }
    const qreal width = std::accumulate(widths.begin(), widths.end(), qreal(0));
    ReportBlock row;
    row.add(ReportRect{QRectF(0, 0, width, tallest + 2 * padY), background});
    qreal x = 0;
    for (int i = 0; i < texts.size(); ++i) {
        // A missing alignment reads as left, and only the right flag is looked at, so a centred
        // cell is set left in these rows.
        const bool right = aligns.value(i, Qt::AlignLeft).testFlag(Qt::AlignRight);
        // The cell's text moves as one block, so wrapped lines keep a common left edge even in a
        // right-aligned cell. A text 40 wide in a 100 wide cell at x 200 with padX 8 starts at
        // 252.
        const qreal left = right ? x + widths[i] - padX - texts[i].size.width() : x + padX;
        row.place(texts[i], QPointF(left, padY + (tallest - texts[i].size.height()) / 2));
        x += widths[i];
    }
    row.size = QSizeF(width, tallest + 2 * padY);
    return row;
}

ReportBlock ReportKit::tableHeader(const QStringList& titles, qreal width) const
{
    // Header and rows line up because both take their widths from cellWidths and use the same side
    // padding of 8; a change to one has to be made to the other.
    return cellsRow(titles, cellWidths(titles.size(), {}, width), kPdfPrimary, 8, 6, ReportFontRole::bold, 9, Qt::white);
}

ReportBlock ReportKit::tableHeaderWithFlex(const QStringList& titles, const QList<int>& weights, qreal width,
                                           const QList<Qt::Alignment>& aligns) const
{
    return cellsRow(titles, cellWidths(titles.size(), weights, width), kPdfPrimary, 8, 6, ReportFontRole::bold, 8.5,
                    Qt::white, aligns);
}

ReportBlock ReportKit::tableRow(const QStringList& cells, qreal width, bool shade) const
{
    // The widths follow from the number of cells in this row, so a row lines up with its header
    // only when it has as many cells as there are titles.
    return cellsRow(cells, cellWidths(cells.size(), {}, width), shade ? kPdfShade : QColor(Qt::white), 8, 5,
                    ReportFontRole::regular, 8, Qt::black);
}

ReportBlock ReportKit::tableRowWithFlex(const QStringList& cells, const QList<int>& weights, qreal width, bool shade,
                                        const QList<Qt::Alignment>& aligns) const
{
    return cellsRow(cells, cellWidths(cells.size(), weights, width), shade ? kPdfShade : QColor(Qt::white), 8, 5,
                    ReportFontRole::regular, 8, Qt::black, aligns);
}

ReportBlock ReportKit::alignedText(const QString& words, ReportFontRole role, qreal points, const QColor& color, qreal width,
                                   Qt::Alignment align) const
{
    ReportBlock block = text(words, role, points, color, std::max<qreal>(1, width));
    // Each line is shifted by its own width, unlike in cellsRow, so wrapped lines end at a common
    // right edge or are centred one by one. In a width of 100 a run of 60 moves to 40 on the
    // right, or to 20 in the centre.
    for (ReportItem& item : block.items) {
        auto* run = std::get_if<ReportTextRun>(&item);
        if (!run)
            continue;
        if (align & Qt::AlignRight)
            run->box.moveLeft(width - run->box.width());
        else if (align & Qt::AlignHCenter)
            run->box.moveLeft((width - run->box.width()) / 2);
    }
    // The block claims the full width, whatever its lines need, because the runs already hold
    // their side offsets; callers place it at the left edge.
    block.size.setWidth(width);
    return block;
}

ReportBlock ReportKit::gridRow(const QList<ReportCell>& cells, const QList<qreal>& widths, const ReportGridStyle& style) const
{
    QList<ReportBlock> texts;
    qreal tallest = 0;
    for (int i = 0; i < cells.size(); ++i) {
        // widths.value() reads a missing width as 0 where direct indexing would go out of range.
        const qreal inner = widths.value(i) - 2 * style.padX;
        texts.append(alignedText(cells[i].text, cells[i].role, style.points, style.color, inner, cells[i].align));
        tallest = std::max(tallest, texts.last().size.height());
    }
    const qreal height = tallest + 2 * style.padY;
    ReportBlock row;
    qreal x = 0;
    for (int i = 0; i < cells.size(); ++i) {
        // Each cell gets its own outline at the full row height, so the borders meet whatever the
        // length of the texts. The texts start at the top padding and are not centred vertically
        // as in cellsRow.
        row.add(ReportRect{QRectF(x, 0, widths.value(i), height), style.fill, style.border, style.borderWidth, 0});
        row.place(texts[i], QPointF(x + style.padX, style.padY));
        x += widths.value(i);
    }
    row.size = QSizeF(x, height);
    return row;
}

ReportBlock ReportKit::summaryBox(const QList<ReportSummaryItem>& items, qreal width) const
{
    const qreal top = 12;
    const qreal pad = 10;
    const qreal inner = width - 2 * pad;
    // The items are laid out in a separate block first, since the frame's height is known only
    // after the last one has wrapped.
    ReportBlock content;
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    for (const ReportSummaryItem& item : items) {
        const ReportBlock label = text(item.label, ReportFontRole::regular, 8, kPdfGrey, inner);
        const ReportBlock value = text(item.value, ReportFontRole::bold, 11, kPdfPrimary, inner);
        // An item is as wide as the wider of its label and value, which stand one above the other.
        const QSizeF size(std::max(label.size.width(), value.size.width()), label.size.height() + value.size.height());
        // Items flow left to right and wrap to a new line when the next one no longer fits.
        if (x > 0 && x + size.width() > inner) {
            x = 0;
            y += lineHeight + 6;
            lineHeight = 0;
        }
        content.place(label, QPointF(x, y));
        content.place(value, QPointF(x, y + label.size.height()));
        // The 30 gap follows an item but is not counted when testing whether that item fits. With
        // an inner width of 300 and items 100 wide, x goes 0, 130, 260; the third would end at
        // 360, so it opens a new line.
        x += size.width() + 30;
        lineHeight = std::max(lineHeight, size.height());
    }
    // With no items the frame is still drawn, 20 high from its padding alone.
    const qreal contentHeight = items.isEmpty() ? 0 : y + lineHeight;
    ReportBlock box;
    box.add(ReportRect{QRectF(0, top, width, pad + contentHeight + pad), Qt::transparent, kPdfPrimary, 1, 6});
    box.place(content, QPointF(pad, top + pad));
    // The 12 above the frame is part of the height, so an empty box takes 32 in the column.
    box.size = QSizeF(width, top + pad + contentHeight + pad);
    return box;
}

} // namespace tv
