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

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

// The note on one line, cut with an ellipsis to the width it has; the whole note is its text.
class NoteLine : public QLabel {
public:
    explicit NoteLine(QWidget* parent) : QLabel(parent)
    {
        // As wide as the note where there is room, narrower (cut) where there is not.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWordWrap(false);
    }
    void setNote(const QString& note)
    {
        m_note = note;
        setToolTip(note);
        updateGeometry();
        fit();
    }
    const QString& note() const { return m_note; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }
    // A pixel or two over the advance: elidedText cuts a text that only just fits.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_note) + 2, fontMetrics().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    // At the start of the reading direction, an English note in a right-to-left window too.
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            updateGeometry();
            fit();
        }
        if (event->type() == QEvent::LayoutDirectionChange)
            setAlignment(Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }

private:
    void fit() { setText(fontMetrics().elidedText(m_note, Qt::ElideRight, std::max(0, width()))); }
    QString m_note;
};

} // namespace

ExpenseEntryCard::ExpenseEntryCard(ExpenseEntryModel entry, const QString& symbol, Rights rights, QWidget* parent)
    : ExpenseEntryCard(symbol, rights, parent)
{
    bind(entry);
}

ExpenseEntryCard::ExpenseEntryCard(QString symbol, Rights rights, QWidget* parent) : QFrame(parent), m_symbol(std::move(symbol))
{
    setObjectName("expenseEntryCard");
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 8, 10);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_amount = textLabel(QString(), "bodyLarge", this);
    m_amount->setObjectName("expenseEntryAmount");
    m_amount->setWordWrap(false);
    m_amount->setLayoutDirection(Qt::LeftToRight);
    titleRow->addWidget(m_amount);
    m_direction = new QLabel(this);
    m_direction->setObjectName("expenseEntryDirection");
    titleRow->addWidget(m_direction);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);

    m_date = textLabel(QString(), "bodyMedium", this);
    m_date->setObjectName("expenseEntryDate");
    m_date->setWordWrap(false);
    texts->addWidget(m_date);
    // What the user typed, without the party, category and direction tags, and the party it names.
    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    auto* note = new NoteLine(this);
    note->setProperty("tvText", "bodyMedium");
    note->setAlignment(Qt::AlignAbsolute | (note->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    note->ensurePolished();
    note->setObjectName("expenseEntryNote");
    note->setProperty("tvData", true);
    m_note = note;
    noteRow->addWidget(m_note);
    m_partyHolder = new QWidget(this);
    m_partyHolder->setObjectName("expenseEntryPartyHolder");
    auto* holderRow = new QHBoxLayout(m_partyHolder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    noteRow->addWidget(m_partyHolder, 0, Qt::AlignVCenter);
    noteRow->addStretch(1);
    // One height whatever the entry holds: the line keeps the room of a party badge.
    const LinkedPartyInfo probe{LinkedPartyInfo::kCustomer, std::nullopt, QStringLiteral("Ag")};
    const int line = std::max(note->minimumSizeHint().height(), LinkedPartyBadge(probe, false, 11).sizeHint().height());
    note->setFixedHeight(line);
    m_partyHolder->setFixedHeight(line);
    texts->addLayout(noteRow);
    row->addLayout(texts, 1);

    m_clip = new QLabel(this);
    m_clip->setObjectName("expenseEntryAttachment");
    m_clip->setFixedSize(18, 18);
    m_clip->setToolTip(translate(QStringLiteral("Attachment")));
    row->addWidget(m_clip, 0, Qt::AlignVCenter);
    m_menu = new QToolButton(this);
    m_menu->setObjectName("expenseEntryMenu");
    m_menu->setAutoRaise(true);
    m_menu->setToolTip(translate(QStringLiteral("More")));
    m_menu->setAccessibleName(m_menu->toolTip());
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    setRights(rights);
    row->addWidget(m_menu, 0, Qt::AlignTop);

    cashFollowTheme(this, [this] {
        const ThemeColors& c = KitTheme::colors();
        setStyleSheet(QStringLiteral("#expenseEntryCard { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                     "#expenseEntryCard:focus { border-color: %3; }")
                          .arg(c.card.name(), c.fieldBorder.name(), c.primary.name()));
        m_clip->setPixmap(makeIcon(IconKind::document, c.bodyMedium, 18).pixmap(18, 18));
        m_menu->setIcon(makeIcon(IconKind::more, c.bodyMedium, 20));
        if (m_bound) {
            m_bound = false;
            bind(ExpenseEntryModel(m_entry));
        }
    });
}

void ExpenseEntryCard::setRights(Rights rights)
{
    if (m_menuMade && rights.edit == m_rights.edit && rights.remove == m_rights.remove)
        return;
    m_menuMade = true;
    m_rights = rights;
    if (QMenu* old = m_menu->menu()) {
        m_menu->setMenu(nullptr);
        old->deleteLater();
    }
    // Without either right the menu holds nothing and opens nothing.
    if (!rights.edit && !rights.remove)
        return;
    auto* menu = new QMenu(m_menu);
    menu->setObjectName("expenseEntryMenuItems");
    if (rights.edit)
        connect(menu->addAction(translate(QStringLiteral("Edit Entry"))), &QAction::triggered, this, &ExpenseEntryCard::editRequested);
    if (rights.remove)
        connect(menu->addAction(translate(QStringLiteral("Delete Entry"))), &QAction::triggered, this, &ExpenseEntryCard::deleteRequested);
    m_menu->setMenu(menu);
}

void ExpenseEntryCard::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
}

void ExpenseEntryCard::bind(const ExpenseEntryModel& entry)
{
    // A list binds the cards in sight on every scroll: one that shows this already stays as it is.
    if (m_bound && entry == m_entry && m_symbol == m_boundSymbol)
        return;
    m_bound = true;
    m_boundSymbol = m_symbol;
    m_entry = entry;
    m_cashIn = ExpenseEntryHelper::isCashIn(m_entry);
    const QColor colour = m_cashIn ? expense_text::kMoneyIn : expense_text::kMoneyOut;
    m_amount->setText(expense_text::signedText(m_symbol, m_entry.amount, m_cashIn));
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 16px;").arg(colour.name()));
    m_direction->setText(translate(m_cashIn ? QStringLiteral("Cash In") : QStringLiteral("Cash Out")));
    m_direction->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; padding: 2px 6px; font-size: 11px; font-weight: bold;")
                                   .arg(colour.name(), KitTheme::rgba(colour, 0.12)));
    const QDateTime when = m_entry.expenseDate.toLocalTime();
    const AppLocale& locale = localeProvider().state();
    m_date->setText(shownDate(locale, when.date(), QStringLiteral("dd MMM yyyy")) + QStringLiteral(", ") + shownClockTime(locale, when.time()));
    static_cast<NoteLine*>(m_note)->setNote(ExpenseEntryHelper::stripTypeTag(PartyLinkHelper::stripPartyTag(m_entry.description)));
    delete m_party;
    m_party = nullptr;
    if (const std::optional<LinkedPartyInfo> party = PartyLinkHelper::parsePartyFromNotes(m_entry.description)) {
        m_party = new LinkedPartyBadge(*party, KitTheme::isDark(), 11, {}, m_partyHolder);
        m_party->setObjectName("expenseEntryParty");
        m_partyHolder->layout()->addWidget(m_party);
    }
    m_partyHolder->setVisible(m_party != nullptr);
    m_clip->setVisible(m_entry.attachmentUrl && !m_entry.attachmentUrl->isEmpty());
    setAccessibleName(m_amount->text() + QStringLiteral(", ") + m_direction->text());
}

QString ExpenseEntryCard::amountText() const
{
    return m_amount->text();
}

QString ExpenseEntryCard::noteText() const
{
    return static_cast<const NoteLine*>(m_note)->note();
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
