/*
 * Serves the cash history to a Qt table view, one row for each day in m_days. show() swaps in the
 * days and the currency symbol together. data() then builds each cell on request through
 * dayText(), balanceText() and closingText(), so drawn cells and accessible text share their
 * wording. Dates, headings and colours are looked up at each call and never cached here.
 */
#include "cash_history_model.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/kit_theme.h"
#include "features/cashbook/screens/cash_book_entry_text.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QBrush>

namespace tv {

// Swaps the days and symbol inside one model reset, so an attached view drops its old indexes and
// never pairs new amounts with the old symbol.
void CashHistoryModel::show(QList<till_rows::Day> days, QString symbol)
{
    beginResetModel();
    m_days = std::move(days);
    m_symbol = std::move(symbol);
    endResetModel();
}

// Like the two methods below, this does not check the row; a direct caller must keep it from 0 to
// rowCount() - 1.
QString CashHistoryModel::dayText(int row) const
{
    return shownDate(localeProvider().state(), m_days[row].day, QStringLiteral("dd MMM yy"));
}

// Writes the net without its sign: -500 and 500 give the same text, and the cell's colour tells
// them apart.
QString CashHistoryModel::balanceText(int row) const
{
    return cash_book_text::withSymbol(m_symbol, m_days[row].net.abs());
}

QString CashHistoryModel::closingText(int row) const
{
    return cash_book_text::withSymbol(m_symbol, m_days[row].closing);
}

QVariant CashHistoryModel::data(const QModelIndex& index, int role) const
{
    // An index that outlived a shorter list gets an empty value here, before m_days is read.
    if (!index.isValid() || index.row() >= m_days.size())
        return {};
    const int row = index.row();
    const till_rows::Day& d = m_days[row];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // Amounts keep their own order inside a right-to-left row; dates read in the row's language.
        case dateColumn: return dayText(row);
        case balanceColumn: return bidi_text::leftToRight(balanceText(row));
        case closingColumn: return bidi_text::leftToRight(closingText(row));
        default: return QStringLiteral("\u203A");
        }
    case Qt::TextAlignmentRole:
        switch (index.column()) {
        case dateColumn: return int(Qt::AlignLeading | Qt::AlignVCenter);
        case balanceColumn: return int(Qt::AlignCenter);
        default: return int(Qt::AlignTrailing | Qt::AlignVCenter);
        }
    case Qt::ForegroundRole:
        switch (index.column()) {
        case balanceColumn: return QBrush(d.net.isPositive() ? cashInColour() : d.net.isNegative() ? cashOutColour() : cashZeroColour());
        case closingColumn: return QBrush(cashInColour());
        case chevronColumn: return QBrush(KitTheme::colors().bodyMedium);
        default: return {};
        }
    // The same full sentence for every column, so any cell of the row names the whole day.
    case Qt::AccessibleTextRole:
        return dayText(row) + QStringLiteral(", ") + balanceText(row) + QStringLiteral(", ") + closingText(row);
    default:
        return {};
    }
}

QVariant CashHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case dateColumn: return translate(QStringLiteral("Date"));
        case balanceColumn: return translate(QStringLiteral("Daily Balance"));
        case closingColumn: return translate(QStringLiteral("Cash In Hand"));
        // The chevron column has no heading; the empty string replaces the section number that
        // Qt's base class would give.
        default: return QString();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        switch (section) {
        case dateColumn: return int(Qt::AlignLeading | Qt::AlignVCenter);
        case balanceColumn: return int(Qt::AlignCenter);
        default: return int(Qt::AlignTrailing | Qt::AlignVCenter);
        }
    }
    return {};
}

} // namespace tv

#include "moc_cash_history_model.cpp"
