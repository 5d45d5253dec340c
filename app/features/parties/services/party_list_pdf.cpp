/*
 * Lays out a party table as pages of drawing items, turns it into PDF bytes and hands these to the
 * print dialog. generateAndPrint calls render, which gathers the logo and photos first and then
 * runs layout and painting in the background on data it has moved into the job. Inside layout,
 * small builders return blocks placed relative to their own top left corner, and a running y
 * position puts them on the current page. Footers are added last, when the number of pages is
 * known.
 */
#include "party_list_pdf.h"
#include "l10n/translate.h"

#include "core/documents/report_background.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_painter.h"
#include "core/documents/report_text_metrics.h"
#include "core/utils/notice_log.h"
#include "core/utils/talvoro_logo.h"
#include "features/reports/services/party_photo_fetcher.h"
#include "core/services/report_print_dialog.h"
#include "core/utils/name_initial.h"

#include <QtCore/QLocale>

#include <cmath>
#include <exception>

namespace tv {

namespace {

const QColor kCellRule(224, 224, 224);
const QColor kBrand(95, 90, 246);
const QColor kSubtitle(97, 97, 97);
const QColor kPageNumber(117, 117, 117);
const QColor kHeaderFill(55, 71, 79);
const QColor kShade(245, 245, 245);
const QColor kAvatarFill(207, 216, 220);
// The photo column has a fixed width and the picture is centred in it, leaving (38 - 24) / 2 = 7
// on each side. kPad surrounds the text of a cell, kPhotoPad is the least space above and below a
// picture.
constexpr qreal kPhotoColumn = 38;
constexpr qreal kPhoto = 24;
constexpr qreal kPad = 6;
constexpr qreal kPhotoPad = 4;
constexpr qreal kFooterGap = 10;

// Measures the text with the same font it will be drawn in and returns a box at the origin; the
// caller has to move the box to its place.
ReportTextRun run(const ReportKit& kit, const QString& text, ReportFontRole role, qreal points, const QColor& color)
{
    const QFont font = kit.theme().font(role, points, text);
    return ReportTextRun{QRectF(0, 0, ReportTextMetrics::width(font, text), ReportTextMetrics::lineHeight(font)), text, role, points, color};
}

// The widths of Photo, Name, Type, Phone and Balance.
QList<qreal> columnWidths(qreal width)
{
    const qreal rest = width - kPhotoColumn;
    // The four text columns share what the photo column leaves, in parts of 3, 1.5, 2 and 2.2.
    // With a width of 473, rest is 435 and one unit 50, which gives 38, 150, 75, 100 and 110,
    // again 473 in all.
    const qreal unit = rest / (3 + 1.5 + 2 + 2.2);
    return {kPhotoColumn, 3 * unit, 1.5 * unit, 2 * unit, 2.2 * unit};
}

void outlineCells(ReportBlock& row, const QList<qreal>& widths, qreal height)
{
    qreal x = 0;
    for (qreal w : widths) {
        row.add(ReportRect{QRectF(x, 0, w, height), Qt::transparent, kCellRule, 0.5, 0});
        x += w;
    }
}

ReportBlock heading(const ReportKit& kit, const PartyListPdfInput& in, qreal width)
{
    // The tile stays at the top left, while the name and title as one group, and the date, are
    // centred on the height of the taller of tile and texts.
    ReportBlock block;
    const QRectF tile(0, 0, 38, 38);
    if (in.businessLogo && !in.businessLogo->isNull()) {
        block.add(ReportImage{tile, *in.businessLogo, 8, false, true});
        block.add(ReportRect{tile, Qt::transparent, kCellRule, 0.6, 8});
    } else {
        block.add(ReportRect{tile, kBrand, Qt::transparent, 0, 8});
        ReportTextRun letter = run(kit, PartyPdfGenerator::businessLetter(in.businessName), ReportFontRole::bold, 16, Qt::white);
        letter.box.moveCenter(tile.center());
        block.add(letter);
    }
    ReportTextRun date = run(kit, formatReportDate(in.today), ReportFontRole::regular, 12, Qt::black);
    const qreal textLeft = tile.right() + 12;
    // The name and title get what remains between the tile and the date, with a gap of 12 on
    // either side, so the date has to be measured first. The floor of 40 keeps the width positive
    // when the date takes nearly all the room.
    const qreal textWidth = std::max<qreal>(40, width - textLeft - date.box.width() - 12);
    const ReportBlock name = kit.text(in.businessName, ReportFontRole::bold, 18, Qt::black, textWidth);
    const ReportBlock title = kit.text(in.title, ReportFontRole::regular, 11, kSubtitle, textWidth);
    const qreal textHeight = name.size.height() + 2 + title.size.height();
    const qreal height = std::max<qreal>(tile.height(), textHeight);
    block.place(name, QPointF(textLeft, (height - textHeight) / 2));
    block.place(title, QPointF(textLeft, (height - textHeight) / 2 + name.size.height() + 2));
    date.box.moveTopLeft(QPointF(width - date.box.width(), (height - date.box.height()) / 2));
    block.add(date);
    block.size = QSizeF(width, height);
    return block;
}

ReportBlock headerRow(const ReportKit& kit, const QList<qreal>& widths, qreal width)
{
    const QStringList titles{translate(QStringLiteral("Photo")), translate(QStringLiteral("Name")), translate(QStringLiteral("Type")),
                             translate(QStringLiteral("Phone")), translate(QStringLiteral("Balance"))};
    // Works in two passes, since the fill and the vertical size depend on the tallest title, which
    // is known only after all of them have been wrapped.
    QList<ReportBlock> cells;
    qreal tallest = 0;
    for (int i = 0; i < titles.size(); ++i) {
        // The narrow photo column's title stays on one line, centred.
        const qreal room = i == 0 ? widths[0] : std::max<qreal>(1, widths[i] - 2 * kPad);
        cells.append(kit.text(titles[i], ReportFontRole::bold, 10, Qt::white, room));
        tallest = std::max(tallest, cells.last().size.height());
    }
    const qreal height = tallest + 2 * kPad;
    ReportBlock row;
    row.add(ReportRect{QRectF(0, 0, width, height), kHeaderFill});
    qreal x = 0;
    for (int i = 0; i < cells.size(); ++i) {
        const qreal left = i == 0 ? (widths[0] - cells[0].size.width()) / 2 : kPad;
        row.place(cells[i], QPointF(x + left, kPad));
        x += widths[i];
    }
    outlineCells(row, widths, height);
    row.size = QSizeF(width, height);
    return row;
}

ReportBlock partyRow(const ReportKit& kit, const PartyListPdfInput& in, const UnifiedPartyItem& party, const QList<qreal>& widths, qreal width,
                     bool shade)
{
    const QColor ink(0x21, 0x21, 0x21);
    // These are the four text cells without the photo, so cell i belongs to column i + 1 in
    // widths; the placing loop further down relies on that shift.
    QList<ReportBlock> cells{
        kit.text(party.name, ReportFontRole::regular, 10, ink, widths[1] - 2 * kPad),
        kit.text(translate(party.typeText()), ReportFontRole::regular, 10, ink, widths[2] - 2 * kPad),
        kit.text(party.phone, ReportFontRole::regular, 10, ink, widths[3] - 2 * kPad),
        kit.text(PartyPdfGenerator::balanceText(party, in.currency), ReportFontRole::bold, 10, ink, widths[4] - 2 * kPad),
    };
    // A row is at least 24 + 2 * 4 = 32 high for the picture and grows with its tallest text cell,
    // for example when a long name wraps.
    qreal height = kPhoto + 2 * kPhotoPad;
    for (const ReportBlock& c : cells)
        height = std::max(height, c.size.height() + 2 * kPad);

    ReportBlock row;
    // The page is white already; the column rules are drawn once per page by the layout.
    if (shade)
        row.add(ReportRect{QRectF(0, 0, width, height), kShade});
    const QRectF photo((kPhotoColumn - kPhoto) / 2, (height - kPhoto) / 2, kPhoto, kPhoto);
    // The key takes typeText() as it is, not the translated word shown in the cell, because render
    // asks for the photos with that same untranslated text. Translating it here would make the
    // lookup miss.
    if (const auto it = in.photos.constFind(PartyPhotoFetcher::keyOf(party.typeText(), party.id)); it != in.photos.constEnd()) {
        row.add(ReportImage{photo, *it, kPhoto / 2, true, true});
    } else {
        row.add(ReportRect{photo, kAvatarFill, Qt::transparent, 0, kPhoto / 2});
        const QString initial = nameInitial(party.name);
        ReportTextRun letter = run(kit, initial.isEmpty() ? QStringLiteral("?") : initial, ReportFontRole::bold, 10, ink);
        letter.box.moveCenter(photo.center());
        row.add(letter);
    }
    qreal x = widths[0];
    for (int i = 0; i < cells.size(); ++i) {
        row.place(cells[i], QPointF(x + kPad, (height - cells[i].size.height()) / 2));
        x += widths[i + 1];
    }
    // Only the bottom edge is drawn here, as the upper edge is the line of the row or header
    // above.
    row.add(ReportLine{QPointF(0, height), QPointF(width, height), kCellRule, 0.5});
    row.size = QSizeF(width, height);
    return row;
}

// The label and page number are each centred on the footer's height, which is at least the 14 of
// the logo. Translations of the page text must keep both %1 and %2.
ReportBlock footer(const ReportKit& kit, int page, int count, qreal width)
{
    ReportBlock block;
    ReportTextRun label = run(kit, translate(kPoweredByLabel), ReportFontRole::regular, 8.5, kSubtitle);
    ReportTextRun pages = run(kit, translate(QStringLiteral("Page %1 of %2")).arg(page).arg(count), ReportFontRole::regular, 8.5, kPageNumber);
    const qreal height = std::max<qreal>(14, label.box.height());
    block.add(ReportImage{QRectF(0, (height - 14) / 2, 14, 14), talvoroLogo(), 0, false, false});
    label.box.moveTopLeft(QPointF(14 + 6, (height - label.box.height()) / 2));
    pages.box.moveTopLeft(QPointF(width - pages.box.width(), (height - pages.box.height()) / 2));
    block.add(label);
    block.add(pages);
    block.size = QSizeF(width, height);
    return block;
}

} // namespace

QList<UnifiedPartyItem> PartyPdfGenerator::printable(const QList<UnifiedPartyItem>& parties)
{
    // The list is the chosen filter's: a settled party is one of them, printed with its zero.
    return parties;
}

QString PartyPdfGenerator::jobName(const QString& title)
{
    // The title is copied because replace() changes the string it is called on.
    return QStringLiteral("Talvoro_") + QString(title).replace(u' ', u'_') + QStringLiteral(".pdf");
}

QString PartyPdfGenerator::balanceText(const UnifiedPartyItem& party, const QString& currency)
{
    // The sign is dropped from the figure, so the direction rests on the word added below. That
    // word is chosen by the party itself and not by the rounded number; a party that is neither
    // receivable nor payable gets the bare amount.
    const qint64 units = qint64(std::llround(std::abs(party.balance.toDouble())));
    QString text = currency + u' ' + QLocale(QLocale::English).toString(units);
    if (party.isReceivable())
        return translate(QStringLiteral("%1 (Get)")).arg(text);
    if (party.isPayable())
        return translate(QStringLiteral("%1 (Give)")).arg(text);
    return text;
}

QString PartyPdfGenerator::businessLetter(const QString& businessName)
{
    const QString initial = nameInitial(businessName);
    return initial.isEmpty() ? QStringLiteral("B") : initial;
}

ReportDocument PartyPdfGenerator::layout(const ReportKit& kit, const PartyListPdfInput& in, const Progress& progress)
{
    ReportDocument doc;
    doc.theme = kit.theme();
    doc.title = in.title;
    const qreal width = doc.pageSize.width() - 2 * kMargin;
    const qreal footerHeight = footer(kit, 1, 1, width).size.height();
    // The lowest y the body may reach; the footer and the gap above it fit between here and the
    // bottom margin.
    const qreal bottom = doc.pageSize.height() - kMargin - footerHeight - kFooterGap;

    qreal y = kMargin;
    bool pageEmpty = true;
    const auto newPage = [&] {
        doc.pages.append(ReportPage{});
        y = kMargin;
        pageEmpty = true;
    };
    // Blocks are never split. The pageEmpty test lets a block taller than a page go onto a fresh
    // one, where otherwise a blank page would be left before it.
    const auto add = [&](const ReportBlock& block) {
        if (!pageEmpty && y + block.size.height() > bottom)
            newPage();
        ReportBlock placed;
        placed.place(block, QPointF(kMargin, y));
        doc.pages.last().items.append(std::move(placed.items));
        y += block.size.height();
        pageEmpty = false;
    };
    newPage();
    const ReportBlock head = heading(kit, in, width);
    add(head);
    y += 16;
    const QList<qreal> widths = columnWidths(width);
    const ReportBlock header = headerRow(kit, widths, width);
    add(header);
    // The body's column rules: one line per column edge and page, from below the header row to
    // the last row on that page, rather than a box around every cell.
    qreal bodyTop = y;
    // Draws on the last page from bodyTop to the current y, so it must run before newPage() adds a
    // page and resets y. Five columns give six lines, counting both outer edges; with no rows
    // below the header nothing is drawn.
    const auto ruleColumns = [&] {
        if (y <= bodyTop)
            return;
        qreal x = kMargin;
        for (int c = 0; c <= widths.size(); ++c) {
            doc.pages.last().items.append(ReportLine{QPointF(x, bodyTop), QPointF(x, y), kCellRule, 0.5});
            if (c < widths.size())
                x += widths[c];
        }
    };
    const int total = int(in.parties.size());
    for (int i = 0; i < total; ++i) {
        // Shading goes by the index in the whole list, so the alternation carries on across a page
        // break.
        const ReportBlock row = partyRow(kit, in, in.parties[i], widths, width, i % 2 == 1);
        // A table that runs onto the next page repeats its header row there.
        if (!pageEmpty && y + row.size.height() > bottom) {
            ruleColumns();
            newPage();
            add(header);
            bodyTop = y;
        }
        add(row);
        // Reports after every 500 rows and after the last one: 1200 rows give calls at 500, 1000
        // and 1200. An empty list gives no call.
        if (progress && (i % 500 == 499 || i == total - 1))
            progress(i + 1, total);
    }
    // Has to come before the end stamp, since adding that moves y and may open another page; the
    // rules would then run on past the last row.
    ruleColumns();
    add(kit.endStamp(width, {.label = translate(kPoweredByLabel)}));

    // The stamp may have added a page, so the count is taken only now and each footer can show the
    // true total.
    const int count = doc.pageCount();
    for (int i = 0; i < count; ++i) {
        ReportBlock placed;
        placed.place(footer(kit, i + 1, count, width), QPointF(kMargin, bottom + kFooterGap));
        doc.pages[i].items.append(std::move(placed.items));
    }
    return doc;
}

// The parameters are taken by value because the coroutine is suspended while its caller goes on;
// references could outlive what they point to.
QCoro::Task<QByteArray> PartyPdfGenerator::render(QString businessName, QString currency, QList<UnifiedPartyItem> parties, QString title,
                                                  Progress progress)
{
    PartyListPdfInput in;
    in.businessName = std::move(businessName);
    in.currency = std::move(currency);
    in.title = std::move(title);
    in.parties = printable(parties);
    // Fixed before the first wait, so the date printed is the one on which the list was asked for,
    // even if the work passes midnight.
    in.today = QDate::currentDate();
    // Best effort: without a logo the heading shows the business's initial.
    try {
        std::optional<QByteArray> noBytes;
        QCoro::Task<std::optional<QByteArray>> lookup = ReportLogoCache::instance().prepareActiveBusinessLogo(noBytes);
        const std::optional<QByteArray> logo = co_await std::move(lookup);
        if (logo)
            in.businessLogo = ReportKit::decodeImage(*logo);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Party list logo error: "), QString::fromUtf8(e.what()));
    }
    QList<PartyPhotoRequest> requests;
    // Only the first parties in list order, up to kMaxPhotos, are asked for; later rows find no
    // photo under their key and show their initial.
    const int asked = std::min<int>(PartyPhotoFetcher::kMaxPhotos, int(in.parties.size()));
    for (int i = 0; i < asked; ++i)
        requests.append({in.parties[i].typeText(), in.parties[i].id, in.parties[i].photoUrl});
    QCoro::Task<QHash<QString, QImage>> photos = PartyPhotoFetcher::instance().fetch(std::move(requests));
    in.photos = co_await std::move(photos);

    const ReportKit kit(reportTheme());
    // The job owns its data: the kit is copied and the input and callback are moved in, so in is
    // not to be used after this line.
    auto work = [kit, in = std::move(in), progress = std::move(progress)] { return ReportPainter::toPdf(layout(kit, in, progress)); };
    QByteArray pdf = co_await runInBackground(std::move(work));
    co_return pdf;
}

QCoro::Task<> PartyPdfGenerator::generateAndPrint(QString businessName, QString currency, QList<UnifiedPartyItem> parties, QString title,
                                                  Progress progress)
{
    // Worked out before title is moved into render, which leaves it unspecified.
    const QString job = jobName(title);
    try {
        QCoro::Task<QByteArray> rendering = render(std::move(businessName), std::move(currency), std::move(parties), std::move(title),
                                                   std::move(progress));
        QByteArray pdf = co_await std::move(rendering);
        // Both waits stand inside the try block, so a failure while rendering or printing ends in
        // a notice and does not reach the caller.
        co_await printPdfWithDialog(std::move(pdf), job);
    } catch (const std::exception& e) {
        notice(QStringLiteral("Party list PDF error: "), QString::fromUtf8(e.what()));
    }
}

} // namespace tv
