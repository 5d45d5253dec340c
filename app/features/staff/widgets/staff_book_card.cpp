/*
 * Shows one staff member as a card with the day's status chips, the month's figures and a row of
 * actions. The constructor builds the widgets without data; show() fills them from a view and
 * keeps that view in m_view. The chips, buttons and the card itself change no data: they emit
 * signals with the staff ID from m_view, and a chip looks marked only once show() brings the new
 * status. Styling is kept apart in restyle() and restyleChips(), which also run for a theme
 * change.
 */
#include "staff_book_card.h"

#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/staff/widgets/staff_status_meta.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Colour of the due text when view.due is false; otherwise the theme's primary colour is used.
const QColor kCardDueGreen(0x10, 0xB9, 0x81);

KitButton* cardActionButton(const QString& text, IconKind icon, const char* name, QWidget* parent)
{
    auto* b = new KitButton(text, ButtonKind::outlined, icon, parent);
    b->setObjectName(QLatin1String(name));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// The order here is the order of the chips on the card, and m_chips is filled in step with it.
// chip() and restyleChips() use the same index for both lists, so the chips must not be added or
// sorted in any other way.
const QStringList& StaffBookCard::chipStatuses()
{
    static const QStringList statuses{QStringLiteral("present"), QStringLiteral("half"), QStringLiteral("leave"), QStringLiteral("absent")};
    return statuses;
}

StaffBookCard::StaffBookCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("staffBookCard");
    // Makes sure the background from the style sheet is painted for this subclass of QFrame.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    // Avatar, name and badge with the terms below; the day's chips at the trailing end.
    auto* head = new QWidget(this);
    // A plain QBoxLayout, because resizeEvent() switches its direction between side by side and
    // stacked.
    m_head = new QBoxLayout(QBoxLayout::LeftToRight, head);
    m_head->setContentsMargins(0, 0, 0, 0);
    m_head->setSpacing(8);
    auto* who = new QWidget(head);
    who->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* whoRow = new QHBoxLayout(who);
    whoRow->setContentsMargins(0, 0, 0, 0);
    whoRow->setSpacing(10);
    m_avatar = new QLabel(who);
    m_avatar->setObjectName("staffBookCardAvatar");
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(38, 38);
    whoRow->addWidget(m_avatar, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    m_name = new ElidedLabel(QString(), "bodyLarge", 1, who);
    m_name->setObjectName("staffBookCardName");
    m_name->setTextFormat(Qt::PlainText);
    // The member's own words: shown as typed in every language.
    m_name->setProperty("tvData", true);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    nameRow->addWidget(m_name, 1);
    m_badge = new QLabel(who);
    m_badge->setObjectName("staffBookCardBadge");
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setProperty("tvData", true);
    nameRow->addWidget(m_badge);
    names->addLayout(nameRow);
    m_line = new ElidedLabel(QString(), "bodyMedium", 1, who);
    m_line->setObjectName("staffBookCardLine");
    m_line->setTextFormat(Qt::PlainText);
    m_line->setProperty("tvData", true);
    names->addWidget(m_line);
    whoRow->addLayout(names, 1);
    m_head->addWidget(who, 1);

    auto* chips = new QWidget(head);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    for (const QString& status : chipStatuses()) {
        // Only the letter and label are used here, so the dark flag can be fixed to false;
        // restyleChips() asks again with the real theme for the colours.
        const StaffStatusMeta meta = StaffStatusMeta::fromStatus(status, false);
        auto* chip = new KitButton(meta.letter, ButtonKind::outlined, chips);
        chip->setObjectName(QStringLiteral("staffBookChip_") + status);
        chip->setFixedSize(36, 32);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAccessibleName(translate(meta.label));
        chipRow->addWidget(chip);
        m_chips << chip;
        // The status is fixed for the chip, but the staff ID is read from m_view at the moment of
        // the click. A card that is given another member by show() therefore reports the right one
        // without new connections.
        connect(chip, &QPushButton::clicked, this, [this, status] { emit chipTapped(m_view.staffId, status); });
    }
    m_head->addWidget(chips, 0, Qt::AlignTop | Qt::AlignTrailing);
    column->addWidget(head);

    // The month's figures.
    auto* box = new QFrame(this);
    box->setObjectName("staffBookCardFigures");
    box->setAttribute(Qt::WA_StyledBackground);
    auto* boxFlow = new FlowLayout(box, 14, 4);
    boxFlow->setContentsMargins(10, 6, 10, 6);
    m_figures = textLabel(QString(), "bodyMedium", box);
    m_figures->setObjectName("staffBookCardMonth");
    // Each figure stays on one line; the flow layout places the four texts as whole blocks.
    m_figures->setWordWrap(false);
    boxFlow->addWidget(m_figures);
    m_net = textLabel(QString(), "bodyMedium", box);
    m_net->setObjectName("staffBookCardNet");
    m_net->setWordWrap(false);
    boxFlow->addWidget(m_net);
    m_paid = textLabel(QString(), "bodyMedium", box);
    m_paid->setObjectName("staffBookCardPaid");
    m_paid->setWordWrap(false);
    boxFlow->addWidget(m_paid);
    m_due = textLabel(QString(), "bodyMedium", box);
    m_due->setObjectName("staffBookCardDue");
    m_due->setWordWrap(false);
    boxFlow->addWidget(m_due);
    column->addWidget(box);

    auto* actions = new QWidget(this);
    auto* actionFlow = new FlowLayout(actions, 6, 6);
    actionFlow->setContentsMargins(0, 0, 0, 0);
    m_history = cardActionButton(translate(QStringLiteral("View History")), IconKind::history, "staffBookCardHistory", actions);
    m_pay = cardActionButton(translate(QStringLiteral("Pay Salary")), IconKind::payments, "staffBookCardPay", actions);
    m_advance = cardActionButton(translate(QStringLiteral("Advance")), IconKind::wallet, "staffBookCardAdvance", actions);
    m_bonus = cardActionButton(translate(QStringLiteral("Bonus")), IconKind::star, "staffBookCardBonus", actions);
    m_slip = cardActionButton(translate(QStringLiteral("Salary Slip")), IconKind::receiptLong, "staffBookCardSlip", actions);
    for (KitButton* b : {m_history, m_pay, m_advance, m_bonus, m_slip})
        actionFlow->addWidget(b);
    column->addWidget(actions);

    connect(m_history, &QPushButton::clicked, this, [this] { emit openRequested(m_view.staffId); });
    // The three pay buttons share one signal and differ only in the word they send: "salary",
    // "advance" or "bonus".
    connect(m_pay, &QPushButton::clicked, this, [this] { emit payRequested(m_view.staffId, QStringLiteral("salary")); });
    connect(m_advance, &QPushButton::clicked, this, [this] { emit payRequested(m_view.staffId, QStringLiteral("advance")); });
    connect(m_bonus, &QPushButton::clicked, this, [this] { emit payRequested(m_view.staffId, QStringLiteral("bonus")); });
    connect(m_slip, &QPushButton::clicked, this, [this] { emit slipRequested(m_view.staffId); });
    KitTheme::follow(this, [this] { restyle(); });
    // Has to come after the widgets are built, because restyle() looks up the figures box by name
    // and uses it without a null check, and it also styles the labels and chips.
    restyle();
}

// Returns null for a status that is not in chipStatuses(), including an empty one.
KitButton* StaffBookCard::chip(const QString& status) const
{
    const qsizetype at = chipStatuses().indexOf(status);
    return at < 0 ? nullptr : m_chips[at];
}

void StaffBookCard::show(const StaffBookCardView& view)
{
    // Showing the same view again costs nothing. An empty staff ID is never skipped, so the first
    // call on a new card fills the labels even if its view equals the empty default.
    if (view == m_view && !view.staffId.isEmpty())
        return;
    // Both comparisons need the old view, so they are made before m_view is replaced. The empty ID
    // test treats a card that has shown no member yet as changed.
    const bool statusChanged = view.status != m_view.status || m_view.staffId.isEmpty();
    const bool dueChanged = view.due != m_view.due || m_view.staffId.isEmpty();
    // Assigned before the chips are restyled, since restyleChips() reads the status from m_view
    // and not from the argument.
    m_view = view;
    // The first character in upper case, so "sara" gives "S"; a member without a name gets a
    // question mark.
    m_avatar->setText(view.name.isEmpty() ? QStringLiteral("?") : view.name.left(1).toUpper());
    m_name->setFullText(view.name);
    m_badge->setText(view.badge);
    m_line->setFullText(view.line);
    m_figures->setText(view.monthLine);
    m_net->setText(view.netText);
    m_paid->setText(view.paidText);
    m_due->setText(view.dueText);
    // Style sheets are parsed anew on each set: only what changed is restyled.
    if (statusChanged)
        restyleChips();
    // Only view.due decides the colour. A new amount with the same flag changes the text above and
    // leaves the style sheet alone.
    if (dueChanged)
        m_due->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg((view.due ? KitTheme::colors().primary : kCardDueGreen).name()));
}

void StaffBookCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // On a phone the day's chips go under the name, which then keeps the whole width.
    const QBoxLayout::Direction direction = width() >= kChipsBesideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The direction is set only when it differs, so resizing within one arrangement does not redo
    // the layout.
    if (m_head->direction() != direction)
        m_head->setDirection(direction);
}

void StaffBookCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // A release counts only with the left button and inside the card, so dragging off the card
    // before letting go cancels it. Enabled chips and action buttons take their own left clicks,
    // which is why using them does not open the member as well.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit openRequested(m_view.staffId);
}

// Sets every colour of the card from the current theme. It reads m_view for the due text and the
// chips, so a theme change keeps the state on show.
void StaffBookCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The rule names the card's id so that the border and background do not spread to the labels
    // and frames inside it.
    setStyleSheet(QStringLiteral("#staffBookCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(c.card.name(), c.fieldBorder.name()));
    // The 19 px radius is half of the avatar's fixed size of 38, which makes it round.
    m_avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 19px; font-weight: bold; font-size: 16px;")
                                .arg(KitTheme::rgba(c.primary, 0.15), c.primary.name()));
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 1px 6px; font-size: 10px; font-weight: bold;")
                               .arg(KitTheme::rgba(c.primary, 0.12), c.primary.name()));
    findChild<QFrame*>("staffBookCardFigures")
        ->setStyleSheet(QStringLiteral("#staffBookCardFigures { background: %1; border-radius: 8px; }").arg(KitTheme::rgba(c.primary, 0.05)));
    // The same choice as in show(), repeated because the primary colour itself may have changed
    // while view.due did not.
    m_due->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg((m_view.due ? c.primary : kCardDueGreen).name()));
    restyleChips();
}

// At most one chip is filled, the one whose status equals m_view.status. For an unmarked day, or a
// status without a chip, all of them are outlined.
void StaffBookCard::restyleChips()
{
    const ThemeColors& c = KitTheme::colors();
    for (int i = 0; i < m_chips.size(); ++i) {
        const QString& status = chipStatuses()[i];
        const StaffStatusMeta meta = StaffStatusMeta::fromStatus(status, c.dark);
        const bool filled = m_view.status == status;
        KitButton* chip = m_chips[i];
        // The tip follows the fill: the marked chip says that another tap clears the day, the
        // others say which letter they set.
        chip->setToolTip(filled ? translate(QStringLiteral("Tap again to clear (blank)")) : translate(QStringLiteral("Mark %1")).arg(meta.letter));
        // In the filled style a single arg() call fills both places marked %1, so the background
        // and border share the colour. The outlined style takes two values: the full colour for
        // the letter and a 60 percent one for the border.
        chip->setStyleSheet(filled ? QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 8px;"
                                                    " font-weight: bold; padding: 0; }")
                                         .arg(meta.color.name())
                                   : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                                    " border-radius: 8px; font-weight: bold; padding: 0; }")
                                         .arg(meta.color.name(), KitTheme::rgba(meta.color, 0.6)));
    }
}

} // namespace tv

#include "moc_staff_book_card.cpp"
