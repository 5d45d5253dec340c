/*
 * Draws one statement line and turns mouse and keyboard input into three signals: open, ask for
 * actions, and party tapped. The constructor lays out date, party badge, note and balance on the
 * left and the two amount columns beside them. A single timer tells a click from a long press: it
 * starts on a left press, asks for the actions if it runs out, and a release opens the entry only
 * while it is still running.
 */
#include "bank_statement_row.h"

#include "core/ledger/party_link_helper.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "features/banks/models/bank_amount_text.h"
#include "features/banks/widgets/bank_colours.h"
#include "features/parties/widgets/linked_party_badge.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

namespace {


// Both columns are built through this, one of them with empty text. The empty cell stays in the
// layout, so amounts line up from row to row.
QLabel* amountCell(const QString& text, const QColor& colour, const char* name, QWidget* parent)
{
    auto* cell = new QLabel(text, parent);
    cell->setObjectName(QLatin1String(name));
    cell->setAlignment(Qt::AlignCenter);
    // An amount reads left to right in Urdu too.
    cell->setLayoutDirection(Qt::LeftToRight);
    QColor fill = colour;
    // An empty cell gets a fully transparent fill, a filled one a 10 percent tint of its text
    // colour.
    fill.setAlphaF(text.isEmpty() ? 0.0 : 0.10);
    cell->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px; font-weight: bold; padding: 6px 4px;")
                            .arg(colour.name(), KitTheme::rgba(fill, fill.alphaF())));
    cell->setMinimumWidth(60);
    return cell;
}

} // namespace

// The time is turned into local time first, so midnight is judged by the user's own clock. An
// entry at 14:05 on 5 March 2024 reads "Tue, 05 Mar 24 • 02:05 PM"; one at exactly 00:00 reads
// "Tue, 05 Mar 24".
QString BankStatementRow::dateText(const QDateTime& at)
{
    const QLocale english(QLocale::English);
    const QDateTime local = at.toLocalTime();
    const QString day = english.toString(local.date(), QStringLiteral("ddd, dd MMM yy"));
    if (local.time() == QTime(0, 0))
        return day;
    return day + QStringLiteral(" \u2022 ") + english.toString(local.time(), QStringLiteral("hh:mm AP"));
}

// The first mark opens a left-to-right isolate and the last one closes it; the two must stay
// paired, or the direction would carry on into text placed after the chip.
QString BankStatementRow::balanceChip(const QString& symbol, Money balance)
{
    // Kept left to right as one run inside a right-to-left row.
    return QChar(0x2066) + QStringLiteral("Bal. ") + symbol + bankAmountText(balance) + QChar(0x2069);
}

BankStatementRow::BankStatementRow(BankStatementLine line, std::optional<LinkedPartyInfo> party, const QString& symbol, QWidget* parent)
    : QFrame(parent), m_line(std::move(line)), m_party(std::move(party))
{
    setObjectName("bankStatementRow");
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
    const ThemeColors& c = KitTheme::colors();
    // The rule names this row's object name, so the background and bottom line are not passed on
    // to the labels inside. Changing the object name would lose the style.
    setStyleSheet(QStringLiteral("#bankStatementRow { background: %1; border-bottom: 1px solid %2; }").arg(c.card.name(), c.fieldBorder.name()));
    m_hold.setSingleShot(true);
    m_hold.setInterval(500);
    // Runs when the button has been held for 500 ms. The actions are asked for while the button is
    // still down, and the single-shot timer is then inactive.
    connect(&m_hold, &QTimer::timeout, this, [this] {
        m_held = true;
        emit actionsRequested();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    auto* date = new QLabel(dateText(m_line.entry.entryDate), this);
    date->setObjectName("bankRowDate");
    date->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(c.bodyMedium.name()));
    left->addWidget(date, 0, Qt::AlignLeading);
    if (m_party) {
        auto* badge = new LinkedPartyBadge(*m_party, KitTheme::isDark(), 11, [this] { emit partyTapped(); }, this);
        badge->setObjectName("bankRowBadge");
        left->addWidget(badge, 0, Qt::AlignLeading);
    }
    const CashEntryModel& e = m_line.entry;
    // The category stands in only when the entry has no description at all. The cleaned note is
    // also used in the accessible name below.
    const QString note = PartyLinkHelper::cleanUserNotes(e.description ? e.description : e.category);
    if (!note.isEmpty() && note != u"-") {
        auto* noteLabel = new ElidedLabel(note, "bodyMedium", 1, this);
        noteLabel->setObjectName("bankRowNote");
        left->addWidget(noteLabel);
    }
    // A balance of exactly zero counts as not negative and takes the money-in colour.
    const bool up = !m_line.runningBalance.isNegative();
    auto* chip = new QLabel(balanceChip(symbol, m_line.runningBalance), this);
    chip->setObjectName("bankRowBalance");
    const QColor tone = up ? kBankIn : kBankOut;
    chip->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 1px 6px; font-size: 11px;")
                            .arg(tone.name(), KitTheme::rgba(tone, 0.10)));
    left->addWidget(chip, 0, Qt::AlignLeading);
    // The left part has twice the stretch of each amount column, so it gets about half the width
    // and the columns about a quarter each.
    row->addLayout(left, 2);
    const QString amount = bankAmountText(e.amount);
    // The out column comes first. Exactly one of the two cells receives the amount, and the other
    // gets an empty string.
    row->addWidget(amountCell(e.isCashIn() ? QString() : amount, kBankOut, "bankRowOut", this), 1);
    row->addWidget(amountCell(e.isCashIn() ? amount : QString(), kBankIn, "bankRowIn", this), 1);
    setAccessibleName(date->text() + u' ' + note + u' ' + amount);
}

// Only the left button starts the hold; other buttons go straight to the base class.
void BankStatementRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_held = false;
        m_hold.start();
    }
    QFrame::mousePressEvent(event);
}

void BankStatementRow::mouseReleaseEvent(QMouseEvent* event)
{
    // After a long press the timer has already stopped, so the release does not open the entry as
    // well. Letting go outside the row stops the hold without opening anything, which lets the
    // user back out of a click.
    if (event->button() == Qt::LeftButton && m_hold.isActive()) {
        m_hold.stop();
        if (rect().contains(event->position().toPoint()))
            emit opened();
    }
    QFrame::mouseReleaseEvent(event);
}

void BankStatementRow::contextMenuEvent(QContextMenuEvent* event)
{
    // Without this, a hold still running would ask for the actions a second time.
    m_hold.stop();
    emit actionsRequested();
    event->accept();
}

// Gives keyboard users the same two actions: Return, Enter or Space opens the entry, and the Menu
// key asks for the actions. Handled keys return early; the rest go to the base class.
void BankStatementRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit opened();
        return;
    }
    if (event->key() == Qt::Key_Menu) {
        emit actionsRequested();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tv

#include "moc_bank_statement_row.cpp"
