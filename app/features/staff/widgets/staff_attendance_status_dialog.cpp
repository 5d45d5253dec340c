/*
 * Asks for the attendance mark of one day in a dialog with one row per choice, and returns the
 * answer from a coroutine. The table kChoices drives the rows, from their code and texts to their
 * colour and icon, and each row paints its own background and outline. A click stores the row's
 * code in a shared slot and accepts the dialog; the coroutine then resumes and returns the slot,
 * or none if the dialog was not accepted.
 */
#include "staff_attendance_status_dialog.h"

#include "core/widgets/app_dialog.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// The code is a reference to a string constant, not a copy, so an entry must be built from a
// string that lives as long as the table.
struct AttendanceChoice {
    const QString& code;
    const char* label;
    const char* explanation;
    QColor color;
    IconKind icon;
};

const QString kPresent = QStringLiteral("present");
const QString kHalf = QStringLiteral("half");
const QString kLeave = QStringLiteral("leave");
const QString kAbsent = QStringLiteral("absent");

// The rows appear in the order of this table. The colours are given as 0xRRGGBB; QColor ignores
// the alpha part of such a number and makes them opaque.
const AttendanceChoice kChoices[] = {
    {kPresent, "Present (P)", "Full working day credited", QColor(0x10B981), IconKind::checkCircle},
    {kHalf, "Half Day (H)", "0.5 day credited / 50% deduction", QColor(0xF59E0B), IconKind::timelapse},
    {kLeave, "Paid Leave (L)", "Excused leave without pay cut", QColor(0x3B82F6), IconKind::eventAvailable},
    {kAbsent, "Absent (A)", "Deducts 1 full day rate", QColor(0xEF4444), IconKind::cancel},
    {kClearAttendance, "Clear / Unmarked (-)", "Reset day to blank (nothing marked)", QColor(0x64748B), IconKind::backspace},
};

// One choice: the status's icon, label and what it does to the pay, tinted when it is the day's mark.
class AttendanceChoiceRow : public QAbstractButton {
public:
    AttendanceChoiceRow(const AttendanceChoice& choice, bool highlighted, QWidget* parent) : QAbstractButton(parent), m_color(choice.color)
    {
        setObjectName(QStringLiteral("staffAttendanceRow_") + choice.code);
        // Stored as a property, which paintEvent() reads back on each paint. The check mark below
        // is set only once, so changing the property later would alter the tint but not the mark.
        setProperty("highlighted", highlighted);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        const QString label = translate(QString::fromUtf8(choice.label));
        // The button has no text of its own, as its words sit in child labels, so a screen reader
        // needs the name set here.
        setAccessibleName(label);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto* icon = new QLabel(this);
        icon->setPixmap(makeIcon(choice.icon, choice.color, 24).pixmap(24, 24));
        icon->setFixedSize(24, 24);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new QLabel(label, this);
        title->setObjectName(QStringLiteral("staffAttendanceLabel"));
        title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px; color: %1;").arg(choice.color.name()));
        auto* note = new QLabel(translate(QString::fromUtf8(choice.explanation)), this);
        note->setObjectName(QStringLiteral("staffAttendanceNote"));
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(KitTheme::colors().bodyMedium.name()));
        texts->addWidget(title);
        texts->addWidget(note);
        row->addLayout(texts, 1);
        auto* check = new QLabel(this);
        check->setObjectName(QStringLiteral("staffAttendanceCheck"));
        check->setPixmap(makeIcon(IconKind::check, choice.color, 20).pixmap(20, 20));
        check->setFixedSize(20, 20);
        check->setVisible(highlighted);
        row->addWidget(check, 0, Qt::AlignVCenter);
        // The labels cover most of the row. Being transparent to the mouse, they let hover and
        // clicks reach the button itself.
        for (QLabel* l : {icon, title, note, check})
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // QAbstractButton draws nothing by itself, so the fill and outline are made here, beneath the
    // child labels.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool highlighted = property("highlighted").toBool();
        QColor fill = m_color;
        // Alpha runs from 0 to 255: the marked row gets about 14 percent of its colour, a hovered
        // one about 6 percent, and the others no fill. The mark wins over hover.
        fill.setAlpha(highlighted ? 36 : (underMouse() ? 16 : 0));
        QColor edge = highlighted ? m_color : KitTheme::colors().fieldBorder;
        // The ring of a row reached by the keyboard; the first row gets the focus as the dialog opens,
        // and must not look lit by it.
        const bool ring = hasFocus() && m_keyboardFocus;
        if (ring)
            edge = m_color.darker(130);
        // The keyboard ring comes first, then the mark, then the plain outline, so a marked row
        // reached by Tab shows the dashed ring.
        p.setPen(QPen(edge, ring ? 2.4 : highlighted ? 1.6 : 1.0, ring ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(fill);
        // Pulled in by a pixel because the pen is centred on the edge of the rectangle and would
        // otherwise be cut at the widget's border.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // Only Tab and Shift+Tab count as the keyboard here; focus from a click or from the window
        // opening leaves the ring off.
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QAbstractButton::focusInEvent(event);
    }
    void enterEvent(QEnterEvent* event) override
    {
        QAbstractButton::enterEvent(event);
        // paintEvent() tints by underMouse(), so the row has to be repainted when the pointer
        // enters, and again when it leaves.
        update();
    }
    void leaveEvent(QEvent* event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    QColor m_color;
    bool m_keyboardFocus = false;
};

} // namespace

// The arguments are taken by value because the coroutine goes on after the caller's own variables
// may be gone. The context is used only before the wait, to find the parent window.
QCoro::Task<std::optional<QString>> showStaffAttendanceStatusDialog(QWidget* context, std::optional<QString> currentStatus, QDate date,
                                                                     QString staffName)
{
    // An unmarked day (no code, or one the calculator does not read) has the clear row lit.
    const QString current = StaffPayrollCalculator::normalizeStatus(currentStatus).value_or(kClearAttendance);
    QPointer<AppDialog> dialog = new AppDialog(staffName, context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("staffAttendanceDialog"));
    dialog->setFixedCardWidth(340);
    dialog->titleLabel()->setStyleSheet(QStringLiteral("font-weight: 700;"));
    // The member's name, as the shop wrote it, in any language.
    dialog->titleLabel()->setProperty("tvData", true);
    auto* day = new QLabel(shownDate(localeProvider().state(), date, QStringLiteral("dddd, dd MMM yyyy")));
    day->setObjectName(QStringLiteral("staffAttendanceDate"));
    day->setProperty("tvText", "bodyMedium");
    dialog->contentLayout()->addWidget(day);
    // Shared by the click handlers and this coroutine, so the slot stays valid whichever of them
    // is released last.
    auto chosen = std::make_shared<std::optional<QString>>();
    for (const AttendanceChoice& choice : kChoices) {
        auto* row = new AttendanceChoiceRow(choice, choice.code == current, dialog->panel());
        dialog->contentLayout()->addWidget(row);
        // The code is copied into the handler, and it is stored before accept() so that it is in
        // place when the wait ends.
        QObject::connect(row, &QAbstractButton::clicked, dialog, [dialog, chosen, code = choice.code] {
            *chosen = code;
            dialog->accept();
        });
    }
    KitButton* close = dialog->addAction(translate(QStringLiteral("Close")));
    close->setObjectName(QStringLiteral("staffAttendanceClose"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    const bool accepted = co_await openAndAwaitAccepted(dialog);
    // A tap on the clear row returns kClearAttendance, while closing returns none. Callers must
    // keep the two apart: the first clears the day, the second leaves it as it is.
    co_return accepted ? *chosen : std::nullopt;
}

} // namespace tv
