/*
 * Lays out one cash entry as a row: a round direction mark, the title with its lines, and the
 * signed amount above its day. The constructor does all the building from the tile's own copies of
 * the entry and the party. A left click or an activating key ends in tapped(), and whoever listens
 * to that signal decides what follows.
 */
#include "cash_book_entry_tile.h"

#include "core/ledger/party_link_helper.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/cashbook/screens/cash_book_entry_text.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

CashBookEntryTile::CashBookEntryTile(const CashEntryModel& entry, std::optional<LinkedPartyInfo> party, const QString& symbol, QWidget* parent)
    : QFrame(parent), m_entry(entry), m_party(std::move(party))
{
    setObjectName("cashBookEntryTile");
    setAttribute(Qt::WA_StyledBackground);
    // Strong focus lets the tile be reached by Tab as well as by click; keyPressEvent and the
    // :focus border below depend on it.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The cleaned note feeds the title, the choice whether to translate it, and the lines below,
    // so all three work from the same text.
    const QString notes = PartyLinkHelper::cleanUserNotes(entry.description);
    const QColor colour = entry.isCashIn() ? cashInColour() : cashOutColour();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* mark = new QLabel(this);
    mark->setFixedSize(36, 36);
    mark->setAlignment(Qt::AlignCenter);
    mark->setPixmap(makeIcon(entry.isCashIn() ? IconKind::arrowDown : IconKind::arrowUp, colour, 20).pixmap(20, 20));
    // The radius is half of the mark's 36-pixel side, which makes it a circle; the two numbers
    // must change together.
    mark->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(KitTheme::rgba(colour, 0.12)));
    row->addWidget(mark, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    // The party argument was moved into m_party by the initialiser list, so the body reads only
    // the member.
    const QString title = cash_book_text::tileTitle(entry, m_party, notes);
    // The direction's own name speaks the user's language; names and notes stay as written.
    const bool named = (m_party && !m_party->name.isEmpty()) || !notes.isEmpty();
    auto* titleLabel = new ElidedLabel(named ? title : translate(title), "bodyLarge", 1, this);
    titleLabel->setObjectName("cashTileTitle");
    QFont f = titleLabel->font();
    f.setBold(true);
    titleLabel->setFont(f);
    m_title = titleLabel;
    titleRow->addWidget(titleLabel, 1);
    if (m_party) {
        auto* badge = new LinkedPartyBadge(*m_party, KitTheme::isDark(), 11, {}, this);
        badge->setObjectName("cashTileBadge");
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    texts->addLayout(titleRow);
    for (const QString& line : cash_book_text::tileLines(entry, m_party, notes)) {
        auto* l = new ElidedLabel(line, "bodyMedium", 1, this);
        l->setObjectName("cashTileLine");
        texts->addWidget(l);
    }
    // The texts take all the spare width, so long ones are cut there while the amount column keeps
    // the width it needs.
    row->addLayout(texts, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    // The sign comes from the direction alone, not from the number: "+" for cash in, "-" for
    // anything else.
    m_amount = textLabel((entry.isCashIn() ? QStringLiteral("+") : QStringLiteral("-")) + cash_book_text::withSymbol(symbol, entry.amount),
                         "bodyLarge", this, Qt::AlignTrailing);
    m_amount->setObjectName("cashTileAmount");
    m_amount->setWordWrap(false);
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
    // An amount reads left to right in Urdu too.
    m_amount->setLayoutDirection(Qt::LeftToRight);
    right->addWidget(m_amount);
    // The day the till counts the entry on: a date stored with its zone shows in local time.
    QLabel* day = textLabel(shownDate(localeProvider().state(), entry.entryDate.toLocalTime().date(), QStringLiteral("dd MMM")), "bodyMedium", this, Qt::AlignTrailing);
    day->setObjectName("cashTileDay");
    day->setWordWrap(false);
    right->addWidget(day);
    row->addLayout(right);
    setAccessibleName(title + QStringLiteral(", ") + m_amount->text());

    cashFollowTheme(this, [this] {
        const ThemeColors& c = KitTheme::colors();
        // The selector uses the object name set at the top, which keeps the border and background
        // off the labels inside. Renaming the tile without changing this text would lose the
        // style.
        setStyleSheet(QStringLiteral("#cashBookEntryTile { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                     "#cashBookEntryTile:focus { border-color: %3; }")
                          .arg(c.card.name(), c.fieldBorder.name(), c.primary.name()));
    });
}

QString CashBookEntryTile::titleText() const
{
    // The label may show a shortened title; this returns the uncut one.
    return m_title->fullText();
}

QString CashBookEntryTile::amountText() const
{
    return m_amount->text();
}

void CashBookEntryTile::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // The position is tested on release, so a press that is dragged off the tile before the button
    // is let go emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void CashBookEntryTile::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys and Space count as a tap and stop here; other keys go on to the base class,
    // which lets a parent widget handle them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tv

#include "moc_cash_book_entry_tile.cpp"
