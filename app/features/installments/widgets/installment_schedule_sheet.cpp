/*
 * Lists a plan's installments as rows in a bottom sheet, with sharing in the header and a pay
 * button on unpaid rows. The constructor builds the header and then the rows from the plan copied
 * into the parameters, so the rows show that copy and are not refreshed while the sheet is open.
 * lookOf() decides an item's state in one place, and both the rows and stateOf() draw on it.
 * Paying and sharing are callbacks given by the caller: sharing leaves the sheet open, while
 * paying closes it first.
 */
#include "installment_schedule_sheet.h"

#include "features/installments/widgets/installment_sheet_parts.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {

using namespace installment_sheet;

namespace {

// The label is the untranslated text: stateOf() returns it as it is and row() translates it for
// display. The border has its own QColor because it carries an alpha value.
struct StateLook {
    const char* label;
    QRgb colour;
    QColor border;
};

// The order of the tests matters: paid is asked first, so a settled item is shown as paid whatever
// its due date. What is neither paid nor overdue counts as upcoming.
StateLook lookOf(const InstallmentScheduleItem& item)
{
    if (item.isPaid)
        return {"PAID", kGreen, QColor(16, 185, 129, 77)};
    if (item.isOverdue())
        return {"OVERDUE", kRed, QColor(239, 68, 68, 102)};
    return {"UPCOMING", kBlue, QColor(kDivider)};
}

// Writes the alpha out as a number from 0 to 255, which QColor::name() leaves out by default.
// QColor(16, 185, 129, 77) becomes "rgba(16, 185, 129, 77)", about 30% opaque.
QString rgbaText(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

QString InstallmentScheduleSheet::stateOf(const InstallmentScheduleItem& item)
{
    return QString::fromUtf8(lookOf(item).label);
}

// The parent is the screen's window, while m_screen tracks the screen itself for the callbacks and
// turns null if it is destroyed. The header is added before the scrolling rows, which puts it
// above them and keeps it in place while they scroll.
InstallmentScheduleSheet::InstallmentScheduleSheet(Params params, QWidget* screen)
    : BottomSheet(screen ? screen->window() : nullptr), m_params(std::move(params)), m_screen(screen)
{
    setObjectName("installmentScheduleSheet");
    setAlwaysDark(true);
    buildHeader();
    m_rows = buildRows();
    addScrollingBody(m_rows, QStringLiteral("scheduleRows"));
}

// Returns while the sheet is still showing. Closing deletes it, so the returned pointer must not
// be used after that. QDialog::open() is named in full because this static function hides it.
InstallmentScheduleSheet* InstallmentScheduleSheet::open(Params params, QWidget* screen)
{
    auto* sheet = new InstallmentScheduleSheet(std::move(params), screen);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->QDialog::open();
    return sheet;
}

// Anchors the panel to the bottom centre and fits its height to the rows, at least 160 but no more
// than 85% of the overlay. On an overlay 1000 high, content of 100 gives 160, and content of 2000
// gives 850 starting at y = 150. The upper limit is applied last, so it wins where the overlay is
// too short for 160.
QRect InstallmentScheduleSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), kMaxWidth);
    int wanted = int(overlay.height() * 0.85);
    // Before both parts are built there is nothing to measure, and the upper limit is used as the
    // height.
    if (m_header && m_rows) {
        const QMargins m = contentLayout()->contentsMargins();
        wanted = m.top() + m.bottom() + m_header->sizeHint().height() + contentLayout()->spacing() + m_rows->sizeHint().height() + 8;
    }
    const int h = std::min(std::max(wanted, 160), int(overlay.height() * 0.85));
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

void InstallmentScheduleSheet::paintPanel(QPainter& p, const QRectF& box)
{
    paintSheet(p, box, QColor(kSurface), QColor(kDivider));
}

void InstallmentScheduleSheet::buildHeader()
{
    const InstallmentModel& plan = m_params.plan;
    m_header = new QWidget(panel());
    auto* column = new QVBoxLayout(m_header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel(m_header);
    icon->setPixmap(makeIcon(IconKind::calendar, QColor(kIndigo)).pixmap(26, 26));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = sheetLabel(translate(QStringLiteral("Schedule — %1")).arg(planName(plan.customerName)), 0xFFFFFF, 17, true, m_header);
    title->setObjectName("scheduleTitle");
    titles->addWidget(title);
    // One arg() call fills all three markers in a single pass, so a percent sign and digit inside
    // the item name are not mistaken for a marker.
    QLabel* progress = sheetLabel(translate(QStringLiteral("%1 • %2 of %3 Paid"))
                                      .arg(planName(plan.itemName), QString::number(plan.paidCount), QString::number(plan.installmentCount)),
                                  kDim, 12, false, m_header);
    progress->setObjectName("scheduleProgress");
    titles->addWidget(progress);
    header->addLayout(titles, 1);
    QToolButton* share = headerButton(IconKind::share, kIndigo, translate(QStringLiteral("Share Statement")), "scheduleShare", m_header);
    // Sharing does not close the sheet. The sheet stands in as the widget to share from if the
    // screen has been destroyed, and without a callback the click does nothing.
    connect(share, &QToolButton::clicked, this, [this] {
        if (m_params.share)
            m_params.share(m_screen ? m_screen.data() : this, m_params.plan);
    });
    header->addWidget(share, 0, Qt::AlignTop);
    QToolButton* close = headerButton(IconKind::close, kDim, translate(QStringLiteral("Close")), "scheduleClose", m_header);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    auto* divider = new QFrame(m_header);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(kDivider).name()));
    column->addWidget(divider);
    contentLayout()->addWidget(m_header);
}

QWidget* InstallmentScheduleSheet::buildRows()
{
    auto* body = new QWidget;
    body->setObjectName("scheduleBody");
    // Only the body itself: a rule without a selector would reach every button and field in it.
    body->setStyleSheet(QStringLiteral("QWidget#scheduleBody { background: transparent; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(8);
    for (const InstallmentScheduleItem& item : m_params.plan.effectiveSchedule())
        column->addWidget(row(item, body));
    // Takes up the spare height, so a short schedule stays at the top with its rows at their
    // natural size.
    column->addStretch(1);
    return body;
}

// Builds one installment's line from left to right: number badge, amount with its date below,
// state, and a pay button if it is unpaid. The badge, the state text and the border take their
// colours from a single lookOf() result, so they agree.
QWidget* InstallmentScheduleSheet::row(const InstallmentScheduleItem& item, QWidget* parent)
{
    const StateLook look = lookOf(item);
    const QString number = QString::number(item.installmentNumber);
    auto* frame = new QFrame(parent);
    // The installment number makes the name match the selector in the style sheet below. Naming
    // the frame there keeps the border off the labels, which are QFrames as well.
    frame->setObjectName(QStringLiteral("scheduleRow_") + number);
    frame->setStyleSheet(QStringLiteral("QFrame#scheduleRow_%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(number, QColor(kField).name(), rgbaText(look.border)));
    auto* line = new QHBoxLayout(frame);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);

    // A faint version of the state colour, 45 of 255 or about 18% opaque, so the number in the
    // full colour stays readable on it.
    QColor badgeFill(look.colour);
    badgeFill.setAlpha(45);
    auto* badge = new QLabel(u'#' + number, frame);
    badge->setObjectName("scheduleBadge");
    badge->setAlignment(Qt::AlignCenter);
    // The fixed 40 by 40 size goes with the 20px radius below, half the side, which makes the
    // badge a circle.
    badge->setFixedSize(40, 40);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 20px; font-size: 12px; font-weight: bold;")
                             .arg(rgbaText(badgeFill), QColor(look.colour).name()));
    line->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* amount = sheetLabel(moneyText(m_params.symbol, item.amount), 0xFFFFFF, 14, true, frame);
    amount->setObjectName("scheduleAmount");
    texts->addWidget(amount);
    QString when;
    // Both the flag and the date are needed for the paid text; a paid item without a paid date
    // shows its due date, still in green. A missing or empty method reads as CASH.
    if (item.isPaid && item.paidDate) {
        // The method's code in capitals, in the interface language where it is one of the four.
        const QString method = translate(item.paymentMethod && !item.paymentMethod->isEmpty() ? item.paymentMethod->toUpper() : QStringLiteral("CASH"));
        when = translate(QStringLiteral("Paid on %1 (%2)")).arg(dateText(item.paidDate->date()), method);
    } else {
        when = translate(QStringLiteral("Due: %1")).arg(dateText(item.dueDate.date()));
    }
    QLabel* whenLabel = sheetLabel(when, item.isPaid ? kGreen : kDim, 12, false, frame);
    whenLabel->setObjectName("scheduleWhen");
    texts->addWidget(whenLabel);
    line->addLayout(texts, 1);

    QLabel* state = sheetLabel(translate(QString::fromUtf8(look.label)), look.colour, 11, true, frame);
    state->setObjectName("scheduleState");
    // Keeps the state on one line; the texts to its left have the stretch and take up the
    // remaining width.
    state->setWordWrap(false);
    line->addWidget(state);
    if (!item.isPaid) {
        auto* pay = new QPushButton(translate(QStringLiteral("Pay")), frame);
        pay->setObjectName("schedulePay");
        pay->setCursor(Qt::PointingHandCursor);
        pay->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 6px 14px;"
                                          " font-size: 12px; font-weight: bold; }")
                               .arg(QColor(kGreen).name()));
        connect(pay, &QPushButton::clicked, this, [this] {
            // The payment sheet takes this one's place; it is not tied to the row.
            QPointer<QWidget> screen = m_screen;
            // The plan and the callback are copied before accept(), because the sheet is deleted
            // after it closes and the steps that follow should not depend on its members.
            const InstallmentModel plan = m_params.plan;
            const PlanAction payAction = m_params.pay;
            accept();
            // The callback runs only after this sheet has closed, so the two sheets are not
            // stacked. If the screen is gone or no callback was set, the click just closes the
            // sheet.
            if (screen && payAction)
                payAction(screen, plan);
        });
        line->addWidget(pay);
    }
    return frame;
}

} // namespace tv

#include "moc_installment_schedule_sheet.cpp"
