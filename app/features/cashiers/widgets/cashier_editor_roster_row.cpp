/*
 * Builds one cashier's row from an entry and turns clicks on it into signals. Texts, colours and
 * badge are fixed in the constructor, so a changed entry needs a new row; later only the renew
 * button's enabled state and the direction of the body layout change. The signals carry no data,
 * so a receiver takes the cashier from entryId(). Stopped access outranks being this counter's
 * cashier in both colours and badge, while being on duty affects the badge alone.
 */
#include "cashier_editor_roster_row.h"

#include "features/cashiers/widgets/cashier_editor_access.h"

#include "core/widgets/entity_avatar.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace roster_row_parts {

const QColor kRed(0xEF, 0x44, 0x44);
const QColor kGreen(0x10, 0xB9, 0x81);
const QColor kAmber(0xF5, 0x9E, 0x0B);
const QColor kOrange(0xF9, 0x73, 0x16);
// Row width in pixels below which resizeEvent() stacks the actions under the texts.
constexpr int kOneLineWidth = 560;

QLabel* pill(const QString& text, const QColor& fill, const QColor& ink, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // The fill is written with its alpha, because the PIN pill passes a nearly transparent colour;
    // the ink is written without one.
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; font-size: 11px; font-weight: 700; }")
                             .arg(fill.name(QColor::HexArgb), ink.name()));
    return label;
}

QToolButton* action(IconKind icon, const QColor& color, const QString& tip, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(makeIcon(icon, color, 20));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    // The button shows only an icon, so the tooltip text also serves as the name a screen reader
    // speaks.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace roster_row_parts

using namespace roster_row_parts;

CashierEditorRosterRow::CashierEditorRosterRow(const CashierAllocationModel& entry, bool counterActive, bool onDuty, QWidget* parent)
    : QFrame(parent), m_id(entry.id), m_stopped(!entry.isActive)
{
    setObjectName("cashierRosterRow");
    // The id is also a dynamic property, readable through a plain QObject pointer without knowing
    // this class.
    setProperty("entryId", entry.id);
    const ThemeColors& c = KitTheme::colors();
    QColor fill = c.card;
    QColor border = c.fieldBorder;
    double width = 1;
    if (m_stopped) {
        fill = kRed;
        // Alpha runs to 255: 40 is about 16 percent red over a dark theme, 18 about 7 percent over
        // a light one, so the texts stay readable on the tint.
        fill.setAlpha(c.dark ? 40 : 18);
        border = kRed;
    } else if (counterActive) {
        fill = c.primary;
        fill.setAlpha(c.dark ? 46 : 20);
        border = c.primary;
        width = 1.5;
    }
    // The selector uses the object name set above. A bare QFrame selector would also match the
    // labels inside, since QLabel derives from QFrame, and would draw a border around each.
    setStyleSheet(QStringLiteral("QFrame#cashierRosterRow { background: %1; border: %2px solid %3; border-radius: 12px; }")
                      .arg(fill.name(QColor::HexArgb))
                      .arg(width)
                      .arg(border.name()));
    // The hand cursor matches mouseReleaseEvent(), which ignores clicks on a stopped row.
    if (!m_stopped)
        setCursor(Qt::PointingHandCursor);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 8, 6, 8);
    line->setSpacing(10);
    auto* avatar = new EntityAvatar(this);
    // Trimming comes first, so " ali" gives "A" and not a blank.
    avatar->setName(entry.cashierName.trimmed().left(1).toUpper());
    avatar->setRadius(18);
    avatar->setFixedSize(36, 36);
    line->addWidget(avatar, 0, Qt::AlignTop);

    // A plain QBoxLayout rather than a QHBoxLayout, kept as a member, because resizeEvent()
    // switches its direction.
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* headBox = new QWidget(this);
    // Name, PIN state and badge wrap under each other on a phone.
    auto* head = new FlowLayout(headBox, 6, 4);
    head->setContentsMargins(0, 0, 0, 0);
    QLabel* name = textLabel(entry.cashierName, "bodyLarge", this);
    name->setObjectName("cashierRowName");
    QFont font = name->font();
    font.setStrikeOut(m_stopped);
    font.setBold(true);
    name->setFont(font);
    head->addWidget(name);
    QColor pinFill = c.primary;
    pinFill.setAlpha(28);
    head->addWidget(pill(cashierPinStatusText(entry), pinFill, c.primary, "cashierRowPin", this));
    // The order of the tests is the rule: a stopped cashier who is also on duty shows only the
    // stopped badge. With none of the three true, no pill is added and m_badge stays none.
    if (m_stopped) {
        m_badge = Badge::stopped;
        head->addWidget(pill(translate(QStringLiteral("ACCESS STOPPED")), kRed, Qt::white, "cashierRowBadge", this));
    } else if (counterActive) {
        m_badge = Badge::counterActive;
        head->addWidget(pill(translate(QStringLiteral("ACTIVE")), kGreen, Qt::white, "cashierRowBadge", this));
    } else if (onDuty) {
        m_badge = Badge::onDuty;
        head->addWidget(pill(translate(QStringLiteral("ON DUTY NOW")), kAmber, Qt::white, "cashierRowBadge", this));
    }
    texts->addWidget(headBox);
    // Counter and slot are always shown; the phone joins them only when it holds more than spaces.
    QString detail = entry.counterName + QStringLiteral(" • ") + entry.slotDisplay();
    if (entry.phone && !entry.phone->trimmed().isEmpty())
        detail += QStringLiteral(" • ") + *entry.phone;
    QLabel* sub = textLabel(detail, "bodyMedium", this);
    sub->setObjectName("cashierRowDetail");
    texts->addWidget(sub);
    // The stretch gives spare width to the texts, while the buttons keep their natural size.
    m_body->addLayout(texts, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(0);
    const QColor muted = c.bodyMedium;
    // Only the renew button is kept as a member, because setRenewing() must reach it after
    // construction.
    QToolButton* renew = m_renew = action(IconKind::lockReset, c.primary, translate(QStringLiteral("Forgot PIN / Generate New PIN")), "cashierRowRenew", this);
    // Both forms share one object name and one signal. The signal does not say whether access is
    // to be stopped or restored, so the receiver decides that from the entry.
    QToolButton* toggle = m_stopped ? action(IconKind::checkCircle, kGreen, translate(QStringLiteral("Restore Access")), "cashierRowToggle", this)
                                    : action(IconKind::block, kOrange, translate(QStringLiteral("Stop Access Anytime")), "cashierRowToggle", this);
    QToolButton* report = action(IconKind::barChart, muted, translate(QStringLiteral("View %1 Sales Report")).arg(entry.cashierName), "cashierRowReport", this);
    QToolButton* edit = action(IconKind::edit, muted, translate(QStringLiteral("Edit Slot")), "cashierRowEdit", this);
    QToolButton* remove = action(IconKind::bin, kRed, translate(QStringLiteral("Remove Cashier & Revoke PIN")), "cashierRowRemove", this);
    for (QToolButton* b : {renew, toggle, report, edit, remove})
        actions->addWidget(b);
    m_body->addLayout(actions);
    line->addLayout(m_body, 1);
    // Signals are chained to signals; the checked flag of clicked() is dropped because the row's
    // signals take no arguments.
    connect(renew, &QToolButton::clicked, this, &CashierEditorRosterRow::renewPinRequested);
    connect(toggle, &QToolButton::clicked, this, &CashierEditorRosterRow::toggleAccessRequested);
    connect(report, &QToolButton::clicked, this, &CashierEditorRosterRow::salesReportRequested);
    connect(edit, &QToolButton::clicked, this, &CashierEditorRosterRow::editRequested);
    connect(remove, &QToolButton::clicked, this, &CashierEditorRosterRow::removeRequested);
}

// The caller must pass false once the renewal ends, also when it failed, or the button stays
// disabled.
void CashierEditorRosterRow::setRenewing(bool renewing)
{
    m_renew->setEnabled(!renewing);
}

void CashierEditorRosterRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The actions go under the texts where one line leaves the texts too little room.
    const auto direction = width() < kOneLineWidth ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // At 559 pixels the actions go below, at 560 they stand beside the texts. The direction is
    // touched only when it changes, so other resizes leave it alone.
    if (m_body->direction() != direction)
        m_body->setDirection(direction);
}

void CashierEditorRosterRow::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A press that is dragged off the row and released outside it does not choose the cashier.
    if (event->button() == Qt::LeftButton && !m_stopped && rect().contains(event->position().toPoint()))
        emit chosen();
}

} // namespace tv

#include "moc_cashier_editor_roster_row.cpp"
