/*
 * Lays out a salary slip as a widget page, top to bottom, in one pass of the constructor. The
 * helpers in the unnamed namespace make the styled labels, icons and coloured bands, and the
 * constructor fills them from the slip content. Which salary lines appear, and in what order, is
 * decided by salarySlipLines(); here each one only gets an icon, a caption and an object name.
 * Nothing is kept for later updates, so changed content needs a new sheet.
 */
#include "salary_slip_sheet.h"

#include "core/utils/talvoro_logo.h"
#include "core/widgets/icons.h"
#include "features/staff/services/salary_slip_amounts.h"
#include "features/staff/services/salary_slip_figures.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Kept as text because they are pasted into style sheets; where an icon needs a real colour,
// QColor parses the same string.
constexpr const char* kAccent = "#5F5AF6";
constexpr const char* kDark = "#1E293B";
constexpr const char* kGrey = "#64748B";

// Base of the text on the page. Wrapping is on unless switched off, which is done for amounts,
// counts and tags that should stay on one line. The name is optional, and the label takes its own
// copy of it, so a temporary buffer is enough for the caller.
QLabel* label(const QString& text, const QString& style, QWidget* parent, const char* name = nullptr, bool wrap = true)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(style);
    l->setWordWrap(wrap);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// A wrapped label lays its text out by the text's own direction: an English name in an Urdu
// page is put on the page's reading side explicitly.
void toReadingSide(QLabel* label)
{
    // AlignAbsolute stops Qt from swapping left and right in a right-to-left layout. The side is
    // already chosen from the application's direction here, and a second swap would put the name
    // on the wrong edge.
    label->setAlignment(Qt::AlignAbsolute | (qApp->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QString textStyle(int px, const char* colour, bool bold = false)
{
    // For 16, kDark and bold this gives "font-size: 16px; color: #1E293B; font-weight: 700;
    // background: transparent;". The transparent background lets the band or cell behind the text
    // show through.
    return QStringLiteral("font-size: %1px; color: %2;%3 background: transparent;").arg(px).arg(QLatin1String(colour)).arg(bold ? QStringLiteral(" font-weight: 700;") : QString());
}

QString englishDate(const QDate& date, const QString& pattern)
{
    // Month names come from a fixed English locale, whatever the language of the app: 1 January
    // 2025 with "MMM yyyy" reads "Jan 2025".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, pattern);
}

QLabel* iconLabel(IconKind kind, const QColor& colour, int size, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(makeIcon(kind, colour, size).pixmap(size, size));
    l->setFixedSize(size, size);
    l->setStyleSheet(QStringLiteral("background: transparent;"));
    return l;
}

// A coloured band: an icon and a title at the start, a caption over a value at the end.
QFrame* band(IconKind icon, const QString& title, const QString& caption, const QString& value, int valuePx, const char* name,
             QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    // The rule is tied to the object name because QLabel is itself a QFrame: a plain QFrame rule
    // would give the labels inside the band its background and rounded corners too. The name must
    // therefore be valid as a style sheet id.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; }").arg(QLatin1String(name), QLatin1String(kAccent)));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    row->addWidget(iconLabel(icon, Qt::white, 22, frame));
    // The stretch of 1 gives the title all spare width, which pushes the caption and value to the
    // end of the band.
    row->addWidget(label(title, textStyle(15, "white", true), frame, nullptr), 1);
    auto* end = new QVBoxLayout;
    end->setSpacing(2);
    QLabel* cap = label(caption, textStyle(11, "#E0E7FF"), frame);
    cap->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The value is named after its band, so "salarySlipTotal" gives "salarySlipTotalValue". The
    // joined byte array is a temporary that lives until the end of this statement, long enough for
    // label() to copy the name.
    QLabel* val = label(value, textStyle(valuePx, "white", true), frame, (QByteArray(name) + "Value").constData(), false);
    val->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    end->addWidget(cap);
    end->addWidget(val);
    row->addLayout(end);
    return frame;
}

QString sectionStyle()
{
    return QStringLiteral("font-size: 12px; font-weight: 700; color: %1; letter-spacing: 1px; background: transparent;").arg(QLatin1String(kAccent));
}

} // namespace

// Reads the content, phone and address during construction only and keeps no reference to them, so
// the caller may drop them afterwards. The child widgets have the sheet or one of its frames as
// parent and are deleted with it.
SalarySlipSheet::SalarySlipSheet(const SalarySlipDocContent& c, const QString& phone, const QString& address, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("salarySlipSheet"));
    setStyleSheet(QStringLiteral("QFrame#salarySlipSheet { background: white; border-radius: 14px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    // Heading: the app's mark and the business, its phone and address at the end.
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* logo = new QLabel(this);
    // Scaled to fit within 40 by 40 with its proportions kept, so a picture that is not square is
    // smaller on one side.
    logo->setPixmap(QPixmap::fromImage(talvoroLogo().scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    logo->setFixedSize(40, 40);
    head->addWidget(logo, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    // Both names go through toReadingSide(), since either may be written in a script that runs
    // against the direction of the page. Neither is translated.
    for (QLabel* l : {label(QStringLiteral("Talvoro"), textStyle(16, kDark, true), this, "salarySlipAppName"),
                      label(c.businessName, textStyle(13, kGrey), this, "salarySlipBusiness")}) {
        toReadingSide(l);
        names->addWidget(l);
    }
    head->addLayout(names, 1);
    auto* contact = new QVBoxLayout;
    contact->setSpacing(2);
    for (const auto& [text, name] : {std::pair{phone, "salarySlipPhone"}, std::pair{address, "salarySlipAddress"}}) {
        QLabel* l = label(text, textStyle(11, kGrey), this, name);
        l->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
        // The width limit makes a long address wrap instead of taking the room of the names beside
        // it. An empty phone or address still adds its label, just without text.
        l->setMaximumWidth(180);
        contact->addWidget(l);
    }
    head->addLayout(contact);
    column->addLayout(head);

    column->addWidget(band(IconKind::document, translate(QStringLiteral("SALARY SLIP")), translate(QStringLiteral("PERIOD")),
                           englishDate(c.month, QStringLiteral("MMM yyyy")), 14, "salarySlipPeriodBand", this));

    // The member.
    auto* member = new QHBoxLayout;
    member->setSpacing(12);
    const QString trimmed = c.staff.name.trimmed();
    // Takes the first two characters of the trimmed name, not the initials: "Ali Khan" shows "AL".
    // A name that is empty or only spaces shows "ST".
    QLabel* avatar = label(trimmed.isEmpty() ? QStringLiteral("ST") : trimmed.left(2).toUpper(),
                           QStringLiteral("background: %1; color: white; font-size: 16px; font-weight: 700; border-radius: 24px;").arg(QLatin1String(kAccent)),
                           this, "salarySlipAvatar", false);
    // The 24 px corner radius in the style is half of this size, which makes the square a circle;
    // change both together.
    avatar->setFixedSize(48, 48);
    avatar->setAlignment(Qt::AlignCenter);
    member->addWidget(avatar);
    auto* who = new QVBoxLayout;
    who->setSpacing(4);
    QLabel* staffName = label(c.staff.name, textStyle(16, kDark, true), this, "salarySlipStaffName");
    toReadingSide(staffName);
    who->addWidget(staffName);
    auto* tags = new QHBoxLayout;
    tags->setSpacing(6);
    const QString tagStyle = QStringLiteral("background: #EEF2FF; color: #4338CA; font-size: 11px; border-radius: 6px; padding: 2px 6px;");
    // Only the first eight characters of the ID are shown, and a shorter ID appears whole. Two IDs
    // that share those eight characters look the same here.
    tags->addWidget(label(translate(QStringLiteral("ID: ")) + c.staff.id.left(8), tagStyle, this, "salarySlipStaffId", false));
    tags->addWidget(label(translate(QStringLiteral("Type: ")) + translate(c.staff.salaryType), tagStyle, this, "salarySlipStaffType", false));
    // Takes up the spare width, so the tags keep their natural size at the start of the row.
    tags->addStretch(1);
    who->addLayout(tags);
    member->addLayout(who, 1);
    column->addLayout(member);

    // The month's counts; the half days under their own name.
    column->addWidget(label(translate(QStringLiteral("ATTENDANCE SUMMARY")), sectionStyle(), this));
    auto* counts = new QFrame(this);
    counts->setObjectName(QStringLiteral("salarySlipCounts"));
    counts->setStyleSheet(QStringLiteral("QFrame#salarySlipCounts { border: 1px solid #E2E8F0; border-radius: 10px; background: white; }"));
    auto* grid = new QHBoxLayout(counts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // One cell of the counts. The label is the English text that is handed to translate() when the
    // cell is built, and the name becomes the object name of the number.
    struct Count {
        const char* label;
        int value;
        const char* colour;
        const char* name;
    };
    const Count boxes[] = {{"PRESENT", c.present, "#10B981", "salarySlipPresent"},
                           {"ABSENT", c.absent, "#EF4444", "salarySlipAbsent"},
                           {"HALF DAY", c.halfDays, "#3B82F6", "salarySlipHalfDay"},
                           {"UNMARKED", c.unmarked, "#F97316", "salarySlipUnmarked"}};
    // The bound is written out and has to match the number of entries in boxes; an added entry is
    // not drawn until it is raised.
    for (int i = 0; i < 4; ++i) {
        // A thin rule between two cells; the row mirrors it in a right-to-left layout.
        if (i > 0) {
            auto* rule = new QFrame(counts);
            rule->setFixedWidth(1);
            rule->setStyleSheet(QStringLiteral("background: #E2E8F0; border: none;"));
            grid->addWidget(rule);
        }
        // The cells share one object name, so the same style rule fits each of them; the number
        // inside is told apart by its own name.
        auto* cell = new QFrame(counts);
        cell->setObjectName(QStringLiteral("salarySlipCountCell"));
        cell->setStyleSheet(QStringLiteral("QFrame#salarySlipCountCell { border: none; background: transparent; }"));
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(4, 10, 4, 10);
        stack->setSpacing(2);
        QLabel* value = label(QString::number(boxes[i].value), textStyle(20, boxes[i].colour, true), cell, boxes[i].name, false);
        value->setAlignment(Qt::AlignCenter);
        // The caption takes the number's name with "Label" added, as in "salarySlipAbsentLabel".
        // Unlike the number it may wrap, which leaves room for a longer translation in a narrow
        // cell.
        QLabel* caption = label(translate(QString::fromLatin1(boxes[i].label)), textStyle(10, "#94A3B8", true), cell,
                                (QByteArray(boxes[i].name) + "Label").constData());
        caption->setAlignment(Qt::AlignCenter);
        stack->addWidget(value);
        stack->addWidget(caption);
        // Equal stretch keeps the four cells the same width, whatever their captions; the rules
        // between them stay one pixel wide.
        grid->addWidget(cell, 1);
    }
    column->addWidget(counts);

    // The salary lines.
    column->addWidget(label(translate(QStringLiteral("SALARY DETAILS")), sectionStyle(), this));
    auto* details = new QFrame(this);
    details->setObjectName(QStringLiteral("salarySlipDetails"));
    details->setStyleSheet(QStringLiteral("QFrame#salarySlipDetails { border: 1px solid #E2E8F0; border-radius: 10px; background: white; }"));
    auto* lines = new QVBoxLayout(details);
    lines->setContentsMargins(14, 6, 14, 6);
    lines->setSpacing(0);
    // What a row needs once its kind is settled. The text is still untranslated here and passes
    // through translate() when the row is built. The colour and name are bare pointers, which is
    // fine because they point at string constants.
    struct Line {
        IconKind icon;
        QString text;
        Money amount;
        const char* colour;
        const char* name;
    };
    // The same lines as the printed slip, each amount with its own sign.
    QList<Line> shown;
    // The rows keep the order in which salarySlipLines() returns them, and a line it leaves out
    // gets no row.
    for (const SalarySlipLine& l : salarySlipLines(c)) {
        const char* colour = l.green ? "#16A34A" : kDark;
        // There is no default case: a new SalarySlipLineKind adds no row to the sheet until it
        // gets a case here.
        switch (l.kind) {
        case SalarySlipLineKind::salary:
            // The only caption that depends on the member: slipSalaryLine() picks it from the
            // salary type, while the other kinds have fixed texts.
            shown.append({IconKind::wallet, slipSalaryLine(c.staff.salaryType), l.amount, colour, "salarySlipSalaryLine"});
            break;
        case SalarySlipLineKind::bonus:
            shown.append({IconKind::add, QStringLiteral("Bonus Added"), l.amount, colour, "salarySlipBonusLine"});
            break;
        case SalarySlipLineKind::deductions:
            shown.append({IconKind::remove, QStringLiteral("Deductions"), l.amount, colour, "salarySlipDeductionsLine"});
            break;
        case SalarySlipLineKind::payment:
            shown.append({IconKind::payments, QStringLiteral("Payment Made"), l.amount, colour, "salarySlipPaymentLine"});
            break;
        case SalarySlipLineKind::previousBalance:
            shown.append({IconKind::history, QStringLiteral("Previous Month Balance"), l.amount, colour, "salarySlipPreviousLine"});
            break;
        }
    }
    for (int i = 0; i < shown.size(); ++i) {
        // A rule goes before each row except the first, so three lines get two rules and none at
        // the top or bottom edge.
        if (i > 0) {
            auto* rule = new QFrame(details);
            rule->setFixedHeight(1);
            rule->setStyleSheet(QStringLiteral("background: #E2E8F0; border: none;"));
            lines->addWidget(rule);
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        row->setSpacing(8);
        row->addWidget(iconLabel(shown[i].icon, QColor(kGrey), 18, details));
        row->addWidget(label(translate(shown[i].text), textStyle(13, kGrey), details, (QByteArray(shown[i].name) + "Label").constData()), 1);
        // The amount does not wrap and has no stretch; the caption beside it takes the remaining
        // width and wraps when the two do not fit.
        QLabel* amount = label(slipAmountText(shown[i].amount), textStyle(13, shown[i].colour, true), details, shown[i].name, false);
        amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        row->addWidget(amount);
        lines->addLayout(row);
    }
    column->addWidget(details);

    // The total comes from the content's own totalBalance() and is not added up from the rows
    // above, so a change to the rows does not alter it.
    column->addWidget(band(IconKind::wallet, translate(QStringLiteral("TOTAL BALANCE")), translate(QStringLiteral("Net Payable")),
                           slipAmountText(c.totalBalance()), 20, "salarySlipTotal", this));

    // Signatures.
    column->addSpacing(6);
    column->addWidget(label(translate(QStringLiteral("AUTHORIZED SIGNATURES")), textStyle(11, kGrey, true), this));
    auto* signs = new QHBoxLayout;
    signs->setSpacing(24);
    // Each caption is paired with the name printed under it: the member for the employee, the
    // business for the signatory. The caption is translated, the name is shown as stored.
    for (const auto& [caption, name] : {std::pair{QStringLiteral("EMPLOYEE SIGNATURE"), c.staff.name},
                                        std::pair{QStringLiteral("AUTHORIZED SIGNATORY"), c.businessName}}) {
        auto* block = new QVBoxLayout;
        block->setSpacing(4);
        auto* rule = new QFrame(this);
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: #CBD5E1; border: none;"));
        // The empty space above the rule is the room for the signature.
        block->addSpacing(24);
        block->addWidget(rule);
        QLabel* cap = label(translate(caption), textStyle(10, kGrey), this);
        cap->setAlignment(Qt::AlignCenter);
        QLabel* who2 = label(name, textStyle(12, kDark, true), this);
        who2->setAlignment(Qt::AlignCenter);
        block->addWidget(cap);
        block->addWidget(who2);
        signs->addLayout(block, 1);
    }
    column->addLayout(signs);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(8);
    foot->addWidget(label(translate(QStringLiteral("Computer generated - no stamp required")), textStyle(10, "#94A3B8"), this), 1);
    // The date is taken from the content and not from the clock, so showing the same content on a
    // later day leaves it unchanged.
    QLabel* generated = label(translate(QStringLiteral("Generated: ")) + englishDate(c.generatedOn, QStringLiteral("dd MMM yyyy")),
                              textStyle(10, "#94A3B8"), this, "salarySlipGenerated", false);
    generated->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    foot->addWidget(generated);
    column->addLayout(foot);
}

} // namespace tv

#include "moc_salary_slip_sheet.cpp"
