/*
 * Shows one cashier of the hub as a card that can be refilled. The constructor builds the widgets
 * once, show() stores a view and sets texts and visibility from it, and restyle() derives the
 * colours from that stored view and the theme. The click handlers read the stored view too, so
 * their signals concern the cashier last shown. A view with an entry is a roster cashier; one
 * without stands for a name with billing records only, and offers fewer actions.
 */
#include "cashier_hub_card.h"

#include "core/utils/bidi_text.h"

#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/cashiers/services/cashier_hub_names.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

const QColor kCardGreen(0x2E, 0x7D, 0x32);
const QColor kCardRed(0xC6, 0x28, 0x28);
const QColor kCardOrange(0xEF, 0x6C, 0x00);
const QColor kCardBlue(0x15, 0x65, 0xC0);

// Returns a label without text or style; show() and restyle() supply those.
QLabel* cardPill(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

KitButton* miniButton(const char* name, IconKind icon, QWidget* parent)
{
    auto* b = new KitButton(QString(), ButtonKind::outlined, icon, parent);
    b->setObjectName(QLatin1String(name));
    // An explicit minimum replaces the one from the button's size hint, so the buttons can shrink
    // on a narrow card.
    b->setMinimumWidth(1);
    b->setCursor(Qt::PointingHandCursor);
    // Every card of the list has one height, whichever actions it offers.
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    // sizePolicy() returned a copy, so the change takes effect only when it is set back.
    b->setSizePolicy(policy);
    return b;
}

// One colour gives all three parts: full strength for the text, 0.45 for the border and 0.08 for
// the ground.
void tint(KitButton* b, const QColor& colour)
{
    b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; background: %3; border-radius: 8px; padding: 2px 5px;"
                                    " font-size: 11px; }")
                         .arg(colour.name(), KitTheme::rgba(colour, 0.45), KitTheme::rgba(colour, 0.08)));
}

} // namespace

QString cashierPinSetText(const CashierAllocationModel& entry)
{
    if (!entry.pinGeneratedAt)
        return translate(QStringLiteral("No PIN yet"));
    // The date is taken after converting to local time, because the day can differ: 20:30 UTC is
    // already 01:30 on the next day at UTC+5.
    return translate(QStringLiteral("PIN set %1"))
        .arg(shownDate(localeProvider().state(), entry.pinGeneratedAt->toLocalTime().date(), QStringLiteral("dd MMM yyyy")));
}

CashierHubCard::CashierHubCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("cashierHubCard");
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    // Avatar, name and badge, net; below the name the counter and slot, and the share.
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    m_avatar = cardPill("cashierHubCardAvatar", this);
    // The side of 38 goes with the 19px corner radius in restyle(), which makes the avatar a
    // circle; change both together.
    m_avatar->setFixedSize(38, 38);
    top->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    m_name = new ElidedLabel(QString(), "bodyLarge", 1, this);
    m_name->setObjectName("cashierHubCardName");
    // Plain text shows a name containing markup such as "<b>" as it was typed.
    m_name->setTextFormat(Qt::PlainText);
    nameRow->addWidget(m_name, 1);
    m_badge = cardPill("cashierHubCardBadge", this);
    nameRow->addWidget(m_badge);
    rows->addLayout(nameRow, 0, 0);
    m_net = textLabel(QString(), "bodyLarge", this, Qt::AlignTrailing | Qt::AlignVCenter);
    m_net->setObjectName("cashierHubCardNet");
    m_net->setWordWrap(false);
    rows->addWidget(m_net, 0, 1);
    m_line = new ElidedLabel(QString(), "bodyMedium", 1, this);
    m_line->setObjectName("cashierHubCardLine");
    m_line->setTextFormat(Qt::PlainText);
    rows->addWidget(m_line, 1, 0);
    m_share = textLabel(QString(), "bodyMedium", this, Qt::AlignTrailing | Qt::AlignVCenter);
    m_share->setObjectName("cashierHubCardShare");
    m_share->setWordWrap(false);
    rows->addWidget(m_share, 1, 1);
    // The left column takes the spare width, so the net amount and share keep theirs and the name
    // and slot line are elided first.
    rows->setColumnStretch(0, 1);
    top->addLayout(rows, 1);
    column->addLayout(top);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName("cashierHubCardBar");
    // A thousand steps let the bar move by a tenth of a percent.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    column->addWidget(m_bar);

    // When the PIN was set (never its digits) and the last bill.
    auto* third = new QHBoxLayout;
    third->setSpacing(8);
    m_pin = cardPill("cashierHubCardPin", this);
    QSizePolicy pinPolicy = m_pin->sizePolicy();
    // The hidden pill keeps its room, so the last-bill text starts at the same place with or
    // without a roster entry.
    pinPolicy.setRetainSizeWhenHidden(true);
    m_pin->setSizePolicy(pinPolicy);
    third->addWidget(m_pin);
    m_last = new ElidedLabel(QString(), "bodyMedium", 1, this);
    m_last->setObjectName("cashierHubCardLast");
    m_last->setTextFormat(Qt::PlainText);
    third->addWidget(m_last, 1);
    column->addLayout(third);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    m_newPin = miniButton("cashierHubCardNewPin", IconKind::lockReset, this);
    m_access = miniButton("cashierHubCardAccess", IconKind::block, this);
    m_remove = miniButton("cashierHubCardRemove", IconKind::bin, this);
    actions->addWidget(m_newPin);
    actions->addWidget(m_access);
    actions->addWidget(m_remove);
    actions->addStretch(1);
    column->addLayout(actions);

    // The handlers test the entry because dereferencing an empty optional is undefined behaviour,
    // and a view may have none.
    connect(m_newPin, &QPushButton::clicked, this, [this] {
        if (m_view.entry)
            emit newPinRequested(*m_view.entry);
    });
    connect(m_access, &QPushButton::clicked, this, [this] {
        if (m_view.entry)
            emit accessToggleRequested(*m_view.entry);
    });
    // A roster cashier is removed by entry; a cashier known only from bills has no entry, so the
    // name is sent instead.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_view.entry)
            emit removeRequested(*m_view.entry);
        else
            emit removeHistoricalRequested(m_view.name);
    });
    // Comes last in the constructor, since restyle() touches the labels, bar and buttons created
    // above.
    KitTheme::follow(this, [this] { restyle(); });
}

void CashierHubCard::show(const CashierHubCardView& view)
{
    // Stored before anything else, because restyle() at the end and the click handlers read m_view
    // and not the argument.
    m_view = view;
    const bool roster = view.entry.has_value();
    const bool stopped = view.stopped();
    m_avatar->setText(view.name.isEmpty() ? QStringLiteral("?") : view.name.left(1).toUpper());
    m_name->setFullText(view.name);
    QFont nameFont = m_name->font();
    nameFont.setStrikeOut(stopped);
    nameFont.setBold(true);
    m_name->setFont(nameFont);

    m_pin->setVisible(roster);
    if (roster)
        m_pin->setText(cashierPinSetText(*view.entry));
    // Stopped wins when both are true. The text is set even when the badge is hidden, which does
    // no harm as the next call sets it again.
    m_badge->setVisible(stopped || view.counterActive);
    m_badge->setText(stopped ? translate(QStringLiteral("STOPPED")) : translate(QStringLiteral("COUNTER ACTIVE")));

    // Without an entry there is no counter or slot to name, so the number of bills takes their
    // place.
    m_line->setFullText(roster ? view.entry->counterName + QStringLiteral(" \u2022 ") + view.entry->slotDisplay()
                           : translate(QStringLiteral("Billing Record (%1 bills)")).arg(view.bills));
    m_net->setText(cashierHubIsolated(view.netText));
    // The percent is one run: in an Urdu line "0%" would otherwise read "%0".
    const QString percent = QString::number(std::lround(view.share * 100)) + u'%';
    // Both values go in through one arg() call, so the percent sign in the second is not taken for
    // a placeholder.
    m_share->setText(translate(QStringLiteral("%1 bills \u2022 %2 share"))
                         .arg(QString::number(view.bills), shownLocale().isRightToLeft() ? bidi_text::leftToRight(percent) : percent));
    // The share is a fraction from 0 to 1: 0.256 reads 26% above and sets the bar to 256.
    // QProgressBar ignores a value outside its range and would keep the previous one.
    m_bar->setValue(int(std::lround(view.share * 1000)));
    m_last->setFullText(view.lastActivity);

    // A new PIN and the access switch both act on an entry, so they need one as well as the
    // owner's device.
    m_newPin->setVisible(roster && view.ownerDevice);
    m_newPin->setText(translate(QStringLiteral("Generate New PIN")));
    m_access->setVisible(roster && view.ownerDevice);
    m_access->setText(stopped ? translate(QStringLiteral("Restore Access")) : translate(QStringLiteral("Stop Access")));
    m_access->setLeadingIcon(stopped ? IconKind::check : IconKind::block);
    // A card without an entry can still be removed, unless its name counts as the owner's main
    // counter.
    const bool removable = view.ownerDevice && (roster || !isOwnerMainCounterName(m_view.name));
    m_remove->setVisible(removable);
    m_remove->setText(roster ? translate(QStringLiteral("Remove")) : translate(QStringLiteral("Remove Cashier")));
    // Runs after every refill, because stopped or selected may have changed and the colours depend
    // on both.
    restyle();
}

void CashierHubCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const bool stopped = m_view.stopped();
    // Stopped outranks selected for edge and ground, but selection still widens the border: a
    // stopped, selected card has a red edge of 1.5px.
    const QColor edge = stopped ? kCardRed : m_view.selected ? c.primary : c.fieldBorder;
    // A dark theme lightens its own card colour, while a light one uses fixed pale tints.
    const QColor ground = stopped ? (c.dark ? c.card.lighter(115) : QColor(0xFF, 0xF1, 0xF1))
                                  : m_view.selected ? (c.dark ? c.card.lighter(125) : QColor(0xEE, 0xF0, 0xFF)) : c.card;
    setStyleSheet(QStringLiteral("#cashierHubCard { background: %1; border: %2px solid %3; border-radius: 12px; }")
                      .arg(ground.name(), m_view.selected ? QStringLiteral("1.5") : QStringLiteral("1"), edge.name()));
    m_avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 19px; font-weight: bold; font-size: 16px;")
                                .arg(KitTheme::rgba(stopped ? kCardRed : c.primary, 0.15), (stopped ? kCardRed : c.primary).name()));
    m_pin->setStyleSheet(QStringLiteral("color: %1; border: 1px solid %2; border-radius: 8px; padding: 1px 6px; font-size: 11px;")
                             .arg(c.bodyMedium.name(), c.fieldBorder.name()));
    // Two colours are enough, as show() hides the badge unless the cashier is stopped or active at
    // the counter.
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 6px; padding: 1px 6px; font-size: 10px; font-weight: bold;")
                               .arg((m_view.stopped() ? kCardRed : kCardGreen).name()));
    m_net->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kCardGreen.name()));
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                             .arg(c.fieldBorder.name(), (stopped ? kCardRed : c.primary).name()));
    tint(m_newPin, kCardBlue);
    // The colour follows what the button will do: green restores access, orange stops it.
    tint(m_access, stopped ? kCardGreen : kCardOrange);
    tint(m_remove, kCardRed);
}

void CashierHubCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Unlike the access button, a tap works for a stopped cashier too. It sends the name, which a
    // card without an entry also has.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped(m_view.name);
}

} // namespace tv

#include "moc_cashier_hub_card.cpp"
