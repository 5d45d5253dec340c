/*
 * Lays out a one-page salary slip and supplies its detail lines and file name.
 * buildSalarySlipPdfDoc fills in the logo and the locale, then hands over to layOutSalarySlip,
 * which does no waiting. There SlipLayout builds each section as a ReportBlock with its own origin
 * at the top left and a measured size. The layout function adds up those sizes, settles the gaps
 * and moves the items to their place on the page. A section must therefore set its size correctly,
 * or the sections after it land in the wrong place.
 */
#include "salary_slip_pdf.h"

#include "core/app_context.h"
#include "core/documents/report_kit.h"
#include "core/documents/report_logo_cache.h"
#include "core/documents/report_theme.h"
#include "core/utils/file_names.h"
#include "core/utils/talvoro_logo.h"
#include "features/staff/services/salary_slip_amounts.h"
#include "features/staff/services/salary_slip_figures.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace tv {

namespace {

const QColor kLineGrey{0x75, 0x75, 0x75};
const QColor kCaptionGrey{0x9E, 0x9E, 0x9E};
const QColor kFrame{0xE0, 0xE0, 0xE0};
const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kBlue{0x21, 0x96, 0xF3};
const QColor kOrange{0xFF, 0x98, 0x00};

// Kept free on all four sides: the content width and the room for the height both lose it twice.
constexpr qreal kMargin = 30;

// English month names whatever the machine's locale; the words around them are translated.
QString englishDate(const QDate& date, const QString& pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, pattern);
}

QString initials(const QString& name)
{
    // Takes the first two characters of the name, not the first letter of each word: "Head Cook"
    // gives "HE". A blank name gives "ST", so the circle is not left empty.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("ST") : trimmed.left(2).toUpper();
}

// Builds the sections of one slip. It keeps references to the kit, the content and the locale, so
// all three must outlive it; it holds no other state, and its methods can be called in any order.
class SlipLayout {
public:
    SlipLayout(const ReportKit& kit, const SalarySlipDocContent& c, const AppLocale& locale) : kit(kit), c(c), locale(locale) {}

    QString words(const QString& text) const { return translate(locale, text); }

    // One line of text; its block is as wide as the line.
    ReportBlock line(const QString& text, ReportFontRole role, qreal points, const QColor& color, qreal maxWidth = 10000) const
    {
        // Callers with a fixed column pass maxWidth; the default of 10000 is there for short texts
        // whose own width is then used to align them.
        return kit.text(text, role, points, color, maxWidth);
    }

    ReportBlock heading(qreal width) const
    {
        ReportBlock row;
        const ReportBlock logo = kit.brandLogoRow(c.logo, c.businessName, std::nullopt, 32);
        row.place(logo, QPointF(0, 0));
        // The texts start 10 points right of the logo and get only the width that is left.
        const qreal x = logo.size.width() + 10;
        const ReportBlock name = line(c.businessName.toUpper(), ReportFontRole::bold, 18, kPdfDark, width - x);
        const ReportBlock sub = line(words(QStringLiteral("Salary & Payroll Statement")), ReportFontRole::regular, 11, kPdfGrey, width - x);
        const qreal texts = name.size.height() + sub.size.height();
        // The taller of logo and texts sets the height, and the two texts are centred in it as a
        // pair: with a height of 32 and 20 points of text they start at (32 - 20) / 2 = 6. When
        // the texts are the taller part, the offset is 0.
        const qreal height = std::max(logo.size.height(), texts);
        row.place(name, QPointF(x, (height - texts) / 2));
        row.place(sub, QPointF(x, (height - texts) / 2 + name.size.height()));
        row.size = QSizeF(width, height);
        return row;
    }

    // A filled bar with bold white text at the left and a ready block at the right, each centred
    // on the bar's height. The left text may take half the width; the right block is used at its
    // measured size, so the caller must keep it narrow enough.
    ReportBlock band(const QString& left, qreal leftPoints, const ReportBlock& right, qreal width, qreal padX, qreal padY,
                     qreal radius) const
    {
        const ReportBlock l = line(left, ReportFontRole::bold, leftPoints, Qt::white, width / 2);
        const qreal inner = std::max(l.size.height(), right.size.height());
        ReportBlock b;
        // The bar goes into the list ahead of the texts that sit on it. Its height follows the
        // taller side: 20 points of content with a padY of 12 make 44.
        b.add(ReportRect{QRectF(0, 0, width, inner + 2 * padY), kPdfPrimary, Qt::transparent, 0, radius});
        b.place(l, QPointF(padX, padY + (inner - l.size.height()) / 2));
        b.place(right, QPointF(width - padX - right.size.width(), padY + (inner - right.size.height()) / 2));
        b.size = QSizeF(width, inner + 2 * padY);
        return b;
    }

    ReportBlock titleBand(qreal width) const
    {
        // The label is handed over untranslated because labelled translates it; the month is
        // already final text such as "Mar 2024".
        const ReportBlock period = labelled(QStringLiteral("PERIOD: "), englishDate(c.month, QStringLiteral("MMM yyyy")), ReportFontRole::bold, 12, Qt::white);
        return band(words(QStringLiteral("SALARY SLIP")), 16, period, width, 20, 12, 0);
    }

    ReportBlock employee(qreal width) const
    {
        ReportBlock row;
        // A square of 50 with a corner radius of 25 is a circle; both numbers must change
        // together, along with the 50s used for centring below.
        row.add(ReportRect{QRectF(0, 0, 50, 50), kPdfPrimary, Qt::transparent, 0, 25});
        ReportBlock letters = line(initials(c.staff.name), ReportFontRole::bold, 18, Qt::white);
        row.place(letters, QPointF((50 - letters.size.width()) / 2, (50 - letters.size.height()) / 2));
        // The circle's 50 points and a gap of 15.
        const qreal x = 65;
        const ReportBlock name = line(c.staff.name, ReportFontRole::bold, 16, kPdfDark, width - x);
        // Only the first eight characters of the id are printed.
        const ReportBlock id = labelled(QStringLiteral("ID: "), c.staff.id.left(8), ReportFontRole::regular, 10, kPdfGrey);
        const ReportBlock type = labelled(QStringLiteral("Type: "), words(c.staff.salaryType), ReportFontRole::regular, 10, kPdfGrey);
        const qreal texts = name.size.height() + 5 + id.size.height();
        // Centres the name and the line under it on the circle. Texts taller than 50 start at 0
        // instead of above the row, and the row grows with them.
        const qreal top = std::max<qreal>(0, (50 - texts) / 2);
        row.place(name, QPointF(x, top));
        row.place(id, QPointF(x, top + name.size.height() + 5));
        row.place(type, QPointF(x + id.size.width() + 10, top + name.size.height() + 5));
        row.size = QSizeF(width, std::max<qreal>(50, texts));
        return row;
    }

    // A label and its value as two runs side by side, so a right-to-left label never reorders
    // the value (an id, a date) it stands before.
    ReportBlock labelled(const QString& label, const QString& value, ReportFontRole role, qreal points, const QColor& color) const
    {
        // The text is translated with its trailing space, as the callers write it, and trimmed
        // afterwards; the space between the runs comes from gap, 3 points at a size of 10.
        const ReportBlock l = line(words(label).trimmed(), role, points, color);
        const ReportBlock v = line(value, role, points, color);
        const qreal gap = points * 0.3;
        ReportBlock row;
        row.place(l, QPointF(0, 0));
        row.place(v, QPointF(l.size.width() + gap, 0));
        row.size = QSizeF(l.size.width() + gap + v.size.width(), std::max(l.size.height(), v.size.height()));
        return row;
    }

    ReportBlock caption(const QString& text, qreal points, const QColor& color) const
    {
        return line(words(text), ReportFontRole::bold, points, color);
    }

    // Four equal cells in one frame. The first loop builds and measures the texts, the second
    // places them, because the frame and the dividers need the height of the tallest cell.
    ReportBlock attendance(qreal width) const
    {
        struct Cell {
            const char* label;
            int value;
            QColor color;
        };
        const Cell cells[] = {{"PRESENT", c.present, kGreen}, {"ABSENT", c.absent, kRed}, {"HALF DAY", c.halfDays, kBlue},
                              {"UNMARKED", c.unmarked, kOrange}};
        // The 4 here and in the placing loop must match the number of entries in cells.
        const qreal cell = width / 4;
        ReportBlock box;
        qreal height = 0;
        QList<ReportBlock> values;
        QList<ReportBlock> labels;
        for (const Cell& one : cells) {
            values.append(line(QString::number(one.value), ReportFontRole::bold, 18, one.color));
            // Four points less than the cell, so a label at its widest still keeps 2 points from
            // each divider.
            labels.append(line(words(QString::fromLatin1(one.label)), ReportFontRole::regular, 8, kCaptionGrey, cell - 4));
            // Padding, number, gap, label, padding: a number 22 high over a label 10 high gives 12
            // + 22 + 4 + 10 + 12 = 60.
            height = std::max(height, 12 + values.last().size.height() + 4 + labels.last().size.height() + 12);
        }
        box.add(ReportRect{QRectF(0, 0, width, height), Qt::transparent, kFrame, 1, 8});
        for (int i = 0; i < 4; ++i) {
            const qreal x = cell * i;
            if (i > 0)
                box.add(ReportLine{QPointF(x, 0), QPointF(x, height), kFrame, 1});
            box.place(values[i], QPointF(x + (cell - values[i].size.width()) / 2, 12));
            box.place(labels[i], QPointF(x + (cell - labels[i].size.width()) / 2, 12 + values[i].size.height() + 4));
        }
        box.size = QSizeF(width, height);
        return box;
    }

    ReportBlock detailRow(const QString& label, Money amount, bool green, qreal width) const
    {
        // The amount is measured first and keeps its full width; the label gets what remains after
        // a gap of 12, so a long translation cannot run into the figure.
        const ReportBlock value = line(slipAmountText(amount), ReportFontRole::bold, 12, green ? kGreen : kPdfDark);
        const ReportBlock text = line(words(label), ReportFontRole::regular, 12, kLineGrey, width - value.size.width() - 12);
        const qreal inner = std::max(text.size.height(), value.size.height());
        ReportBlock row;
        row.place(text, QPointF(0, 4 + (inner - text.size.height()) / 2));
        row.place(value, QPointF(width - value.size.width(), 4 + (inner - value.size.height()) / 2));
        // The 8 is the 4 points above the texts and the same below.
        row.size = QSizeF(width, inner + 8);
        return row;
    }

    ReportBlock details(qreal width) const
    {
        // The box has 15 points of padding at each side.
        const qreal inner = width - 30;
        QList<ReportBlock> rows;
        // With a monthly rate the first line is called a salary; with the other pay bases it is
        // called the month's pay.
        const bool rate = slipPayBasis(c.staff.salaryType) == SlipPayBasis::monthlyRate;
        // salarySlipLines decides which lines appear and in what order; this loop only gives them
        // their words. A new kind needs a case here, or its row has an empty label.
        for (const SalarySlipLine& l : salarySlipLines(c)) {
            QString label;
            switch (l.kind) {
            case SalarySlipLineKind::salary:
                label = rate ? QStringLiteral("Current Month Salary") : QStringLiteral("Month's Pay");
                break;
            case SalarySlipLineKind::bonus:
                label = QStringLiteral("Bonus Added");
                break;
            case SalarySlipLineKind::deductions:
                label = QStringLiteral("Deductions");
                break;
            case SalarySlipLineKind::payment:
                label = QStringLiteral("Payment Made");
                break;
            case SalarySlipLineKind::previousBalance:
                label = QStringLiteral("Previous Month Balance");
                break;
            }
            rows.append(detailRow(label, l.amount, l.green, inner));
        }
        ReportBlock box;
        // y runs down the box: two rows of 20 points give 15 + 20 + 16 + 20 + 15 = 86.
        qreal y = 15;
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0) {
                // A divider of the writer's usual 16 points, its line in the middle.
                box.add(ReportLine{QPointF(15, y + 8), QPointF(15 + inner, y + 8), kFrame, 1});
                y += 16;
            }
            box.place(rows[i], QPointF(15, y));
            y += rows[i].size.height();
        }
        y += 15;
        // The frame can only be made now that the height is known, yet it belongs ahead of the
        // rows, so it is put at the front of the list.
        box.items.prepend(ReportRect{QRectF(0, 0, width, y), Qt::transparent, kFrame, 1, 8});
        box.size = QSizeF(width, y);
        return box;
    }

    ReportBlock total(qreal width) const
    {
        ReportBlock right;
        const ReportBlock caption = line(words(QStringLiteral("Net Payable")), ReportFontRole::regular, 10, Qt::white);
        const ReportBlock amount = line(slipAmountText(c.totalBalance()), ReportFontRole::bold, 18, Qt::white);
        // Both texts end at the right edge of a block as wide as the wider one, which band then
        // sets against its right padding.
        const qreal w = std::max(caption.size.width(), amount.size.width());
        right.place(caption, QPointF(w - caption.size.width(), 0));
        right.place(amount, QPointF(w - amount.size.width(), caption.size.height()));
        right.size = QSizeF(w, caption.size.height() + amount.size.height());
        return band(words(QStringLiteral("TOTAL BALANCE")), 14, right, width, 20, 15, 8);
    }

    ReportBlock signatures(qreal width) const
    {
        // Two columns with 40 points between them: a width of 500 gives columns of 230, the second
        // starting at 270.
        const qreal column = (width - 40) / 2;
        ReportBlock row;
        qreal height = 0;
        const std::pair<QString, QString> blocks[] = {{QStringLiteral("EMPLOYEE SIGNATURE"), c.staff.name},
                                                      {QStringLiteral("AUTHORIZED SIGNATORY"), c.businessName}};
        for (int i = 0; i < 2; ++i) {
            const qreal x = i * (column + 40);
            // The line to sign on is a filled rectangle one point high; the texts start at 9,
            // below it.
            row.add(ReportRect{QRectF(x, 0, column, 1), kFrame});
            const ReportBlock cap = line(words(blocks[i].first), ReportFontRole::regular, 8, kPdfGrey, column);
            const ReportBlock name = line(blocks[i].second, ReportFontRole::bold, 10, kPdfDark, column);
            row.place(cap, QPointF(x + (column - cap.size.width()) / 2, 9));
            row.place(name, QPointF(x + (column - name.size.width()) / 2, 9 + cap.size.height()));
            height = std::max(height, 9 + cap.size.height() + name.size.height());
        }
        row.size = QSizeF(width, height);
        return row;
    }

    ReportBlock footer(qreal width) const
    {
        ReportBlock row;
        row.add(ReportImage{QRectF(0, 0, 14, 14), talvoroLogo(), 0, false, false});
        // Built before the text at the left, because its width limits that text: the 20 points at
        // the start and a gap of 10 are taken off as well.
        const ReportBlock generated =
            labelled(QStringLiteral("Generated: "), englishDate(c.generatedOn, QStringLiteral("dd MMM yyyy")), ReportFontRole::regular, 8, kPdfGrey);
        const ReportBlock powered = line(words(QStringLiteral("Powered by: Talvoro \u00B7 No stamp required")), ReportFontRole::regular, 8.5,
                                         kPdfGrey, width - 20 - generated.size.width() - 10);
        // The logo's 14 points and a gap of 6.
        row.place(powered, QPointF(20, (14 - powered.size.height()) / 2));
        row.place(generated, QPointF(width - generated.size.width(), (14 - generated.size.height()) / 2));
        row.size = QSizeF(width, std::max<qreal>(14, std::max(powered.size.height(), generated.size.height())));
        return row;
    }

    const ReportKit& kit;
    const SalarySlipDocContent& c;
    const AppLocale& locale;
};

} // namespace

ReportDocument layOutSalarySlip(const ReportKit& kit, const SalarySlipDocContent& content, const AppLocale& locale)
{
    const SlipLayout slip(kit, content, locale);
    ReportDocument doc;
    doc.theme = kit.theme();
    // The title is the same name that salarySlipFileName gives, with its ".pdf" ending.
    doc.title = salarySlipFileName(content.staff, content.month);
    const qreal width = doc.pageSize.width() - 2 * kMargin;
    // Top to bottom with the gap before each; the signatures and the footer sit at the foot of
    // the page. Taller faces (Urdu) may leave less room than the gaps ask: the gaps then shrink
    // alike, so the slip stays one page.
    struct Placed {
        ReportBlock block;
        qreal gap;
    };
    // Each gap is the space above its block, so the first one is 0. The numbers are the wanted
    // gaps, before any shrinking.
    const QList<Placed> top{
        {slip.heading(width), 0},
        {slip.titleBand(width), 20},
        {slip.employee(width), 20},
        {slip.caption(QStringLiteral("ATTENDANCE SUMMARY"), 10, kPdfPrimary), 30},
        {slip.attendance(width), 8},
        {slip.caption(QStringLiteral("SALARY DETAILS"), 10, kPdfPrimary), 30},
        {slip.details(width), 8},
        {slip.total(width), 20},
    };
    const QList<Placed> foot{
        {slip.caption(QStringLiteral("AUTHORIZED SIGNATURES"), 9, kPdfGrey), 20},
        {slip.signatures(width), 40},
        {slip.footer(width), 20},
    };
    qreal blocks = 0;
    qreal gaps = 0;
    for (const QList<Placed>* part : {&top, &foot})
        for (const Placed& p : *part) {
            blocks += p.block.size.height();
            gaps += p.gap;
        }
    const qreal room = doc.pageSize.height() - 2 * kMargin;
    // Only the gaps give way, never the blocks. The gaps above add up to 216; with a room of 782
    // and blocks of 674 the factor is (782 - 674) / 216 = 0.5, and a gap of 30 becomes 15. When
    // the blocks alone fill the room or more, the factor is 0 and they follow each other without
    // gaps.
    const qreal shrink = gaps > 0 && blocks + gaps > room ? std::max<qreal>(0, room - blocks) / gaps : 1;
    ReportPage page;
    qreal y = kMargin;
    // Moves y past the gap, copies the block's items to that place on the page, then moves y past
    // the block. y is shared by reference, so the calls must come in the order from top to bottom.
    const auto put = [&page, &y, shrink](const Placed& p) {
        y += p.gap * shrink;
        // A copy on purpose: the block is const, and its items are still in the block's own
        // coordinates until translateItem moves them.
        for (ReportItem item : p.block.items) {
            translateItem(item, QPointF(kMargin, y));
            page.items.append(std::move(item));
        }
        y += p.block.size.height();
    };
    for (const Placed& p : top)
        put(p);
    qreal footHeight = 0;
    // Counts the foot's first gap too, because put adds it again before the first block.
    for (const Placed& p : foot)
        footHeight += p.gap * shrink + p.block.size.height();
    // Drops the foot to the bottom margin when there is space to spare. If the top part already
    // reaches further down, the foot simply follows it, so the two do not overlap.
    y = std::max(y, doc.pageSize.height() - kMargin - footHeight);
    for (const Placed& p : foot)
        put(p);
    doc.pages.append(std::move(page));
    return doc;
}

// The content is taken by value, so the coroutine owns it across the wait and the layout can refer
// to it.
QCoro::Task<ReportDocument> buildSalarySlipPdfDoc(SalarySlipDocContent content)
{
    // A logo given by the caller is kept. Otherwise the active business's logo is looked up, and
    // when there is none the slip is laid out without one.
    if (!content.logo) {
        QCoro::Task<std::optional<QByteArray>> lookup = ReportLogoCache::instance().prepareActiveBusinessLogo(std::nullopt);
        const std::optional<QByteArray> logo = co_await std::move(lookup);
        content.logo = logo ? ReportKit::decodeImage(*logo) : std::nullopt;
    }
    // Read after the wait, so a language changed in the meantime counts. Without an app context
    // the default locale is used.
    const AppLocale locale = AppContext::hasCurrent() ? localeProvider().state() : AppLocale{};
    co_return layOutSalarySlip(ReportKit(reportTheme()), content, locale);
}

// Salary and payment are listed even when zero; bonus, deductions and previous balance only when
// they are not. A salary of 30000 with deductions of 500, a payment of 10000 and nothing else
// gives three lines. The third value asks for green: a bonus or previous balance above zero gets
// it, a negative one does not.
QList<SalarySlipLine> salarySlipLines(const SalarySlipDocContent& c)
{
    QList<SalarySlipLine> lines{{SalarySlipLineKind::salary, c.currentSalary}};
    if (!c.bonus.isZero())
        lines.append({SalarySlipLineKind::bonus, c.bonus, c.bonus.isPositive()});
    if (!c.deductions.isZero())
        lines.append({SalarySlipLineKind::deductions, c.deductions});
    lines.append({SalarySlipLineKind::payment, c.paymentMade});
    if (!c.previousBalance.isZero())
        lines.append({SalarySlipLineKind::previousBalance, c.previousBalance, c.previousBalance.isPositive()});
    return lines;
}

QString salarySlipFileName(const StaffModel& staff, const QDate& month)
{
    // The name goes through safeFileNamePart first, and the month is English in every language: a
    // slip for March 2024 ends in "_Mar2024.pdf".
    return QStringLiteral("SalarySlip_") + safeFileNamePart(staff.name) + u'_' + englishDate(month, QStringLiteral("MMMyyyy")) + QStringLiteral(".pdf");
}

} // namespace tv
