#include "expense_entry_card.h"

#include "core/ledger/party_link_helper.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "core/widgets/text_label.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/widgets/expense_amount_text.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

ExpenseEntryCard::ExpenseEntryCard(ExpenseEntryModel entry, const QString& symbol, Rights rights, QWidget* parent)
    : QFrame(parent), m_entry(std::move(entry)), m_cashIn(ExpenseEntryHelper::isCashIn(m_entry))
{
    setObjectName("expenseEntryCard");
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QColor colour = m_cashIn ? expense_text::kMoneyIn : expense_text::kMoneyOut;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_amount = textLabel(expense_text::signedText(symbol, m_entry.amount, m_cashIn), "bodyLarge", this);
    m_amount->setObjectName("expenseEntryAmount");
    m_amount->setWordWrap(false);
    m_amount->setLayoutDirection(Qt::LeftToRight);
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 16px;").arg(colour.name()));
    titleRow->addWidget(m_amount);
    auto* badge = new QLabel(translate(m_cashIn ? QStringLiteral("Cash In") : QStringLiteral("Cash Out")), this);
    badge->setObjectName("expenseEntryDirection");
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 2px 6px; font-size: 11px; font-weight: bold;")
                             .arg(colour.name(), KitTheme::rgba(colour, 0.12)));
    titleRow->addWidget(badge);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);

    const QDateTime when = m_entry.expenseDate.toLocalTime();
    const AppLocale& locale = localeProvider().state();
    QLabel* date = textLabel(shownDate(locale, when.date(), QStringLiteral("dd MMM yyyy")) + QStringLiteral(", ") + shownClockTime(locale, when.time()),
                             "bodyMedium", this);
    date->setObjectName("expenseEntryDate");
    texts->addWidget(date);
    // What the user typed, without the party, category and direction tags.
    const QString note = ExpenseEntryHelper::stripTypeTag(PartyLinkHelper::stripPartyTag(m_entry.description));
    if (!note.isEmpty()) {
        m_note = textLabel(note, "bodyMedium", this);
        m_note->setObjectName("expenseEntryNote");
        m_note->setProperty("tvData", true);
        texts->addWidget(m_note);
    }
    if (const std::optional<LinkedPartyInfo> party = PartyLinkHelper::parsePartyFromNotes(m_entry.description)) {
        auto* partyBadge = new LinkedPartyBadge(*party, KitTheme::isDark(), 11, {}, this);
        partyBadge->setObjectName("expenseEntryParty");
        texts->addWidget(partyBadge, 0, Qt::AlignLeading);
    }
    row->addLayout(texts, 1);

    if (m_entry.attachmentUrl && !m_entry.attachmentUrl->isEmpty()) {
        auto* clip = new QLabel(this);
        clip->setObjectName("expenseEntryAttachment");
        clip->setPixmap(makeIcon(IconKind::document, KitTheme::colors().bodyMedium, 18).pixmap(18, 18));
        clip->setToolTip(translate(QStringLiteral("Attachment")));
        row->addWidget(clip, 0, Qt::AlignVCenter);
    }
    m_menu = new QToolButton(this);
    m_menu->setObjectName("expenseEntryMenu");
    m_menu->setAutoRaise(true);
    m_menu->setIcon(makeIcon(IconKind::more, KitTheme::colors().bodyMedium, 20));
    m_menu->setToolTip(translate(QStringLiteral("More")));
    m_menu->setAccessibleName(m_menu->toolTip());
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // Without either right the menu holds nothing and opens nothing.
    if (rights.edit || rights.remove) {
        auto* menu = new QMenu(m_menu);
        menu->setObjectName("expenseEntryMenuItems");
        if (rights.edit)
            connect(menu->addAction(translate(QStringLiteral("Edit Entry"))), &QAction::triggered, this, &ExpenseEntryCard::editRequested);
        if (rights.remove)
            connect(menu->addAction(translate(QStringLiteral("Delete Entry"))), &QAction::triggered, this, &ExpenseEntryCard::deleteRequested);
        m_menu->setMenu(menu);
    }
    row->addWidget(m_menu, 0, Qt::AlignTop);
    setAccessibleName(m_amount->text() + QStringLiteral(", ") + badge->text());

    cashFollowTheme(this, [this] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("#expenseEntryCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                     "#expenseEntryCard:focus { border-color: %3; }")
                          .arg(c.card.name(), c.fieldBorder.name(), c.primary.name()));
    });
}

QString ExpenseEntryCard::amountText() const
{
    return m_amount->text();
}

QString ExpenseEntryCard::noteText() const
{
    return m_note ? m_note->text() : QString();
}

void ExpenseEntryCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void ExpenseEntryCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tv

#include "moc_expense_entry_card.cpp"
