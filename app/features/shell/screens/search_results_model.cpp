/*
 * Flattens two groups of search matches into one list of rows: a group that has members takes a
 * heading row followed by them, customers before entries. Matches are positions into lists the
 * caller owns and this model reaches by pointer, so a change of lists goes through setSources,
 * which drops the old matches, and setMatches has to follow. data() makes a SearchRow from those
 * positions each time it is asked.
 */
#include "search_results_model.h"

#include "l10n/translate.h"

namespace tv {

namespace {
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kGreen(0x22, 0xC5, 0x5E);
} // namespace

void SearchResultsModel::setSources(const std::optional<QList<SearchCustomer>>* customers, const std::optional<QList<SearchEntry>>* entries)
{
    beginResetModel();
    m_customers = customers;
    m_entries = entries;
    // Old positions could point past the new lists, so no row is left until setMatches is called.
    m_matches = {};
    m_names.clear();
    if (customers && *customers)
        for (const SearchCustomer& c : **customers)
            m_names.insert(c.id, c.name);
    endResetModel();
}

void SearchResultsModel::setMatches(SearchIndex::Matches matches, QString currencySymbol)
{
    beginResetModel();
    m_matches = std::move(matches);
    m_symbol = std::move(currencySymbol);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Three customers and two entries make (3 + 1) + (2 + 1) = 7 rows; an empty group has no
    // heading either.
    const auto group = [](const QVector<int>& v) { return v.isEmpty() ? 0 : int(v.size()) + 1; };
    return group(m_matches.customers) + group(m_matches.entries);
}

SearchRow SearchResultsModel::rowAt(int row) const
{
    if (!m_matches.customers.isEmpty()) {
        if (row == 0)
            return {SearchRow::Kind::heading, translate(QStringLiteral("Customers"))};
        if (row <= m_matches.customers.size()) {
            const SearchCustomer& c = (**m_customers)[m_matches.customers[row - 1]];
            return {SearchRow::Kind::customer, c.name, c.phoneNumber, {}, {}, false, c.id};
        }
        // With three customers, row 5 becomes 5 - 4 = 1, the first entry, and row 4 becomes 0, the
        // second heading.
        row -= int(m_matches.customers.size()) + 1;
    }
    if (row == 0)
        return {SearchRow::Kind::heading, translate(QStringLiteral("Transactions"))};
    const SearchEntry& e = (**m_entries)[m_matches.entries[row - 1]];
    const bool up = e.isPositive();
    SearchRow r{SearchRow::Kind::entry};
    // An entry without a customer id, or whose id is not in the customer list, is titled
    // "Unknown".
    r.title = e.customerId ? m_names.value(*e.customerId, translate(QStringLiteral("Unknown"))) : translate(QStringLiteral("Unknown"));
    r.subtitle = e.notes ? *e.notes : e.transactionDate.toString(QStringLiteral("dd/MM/yy"));
    r.trailing = (up ? QStringLiteral("+") : QStringLiteral("-")) + m_symbol + QLatin1Char(' ') + e.wholeAmountText();
    r.colour = up ? kRed : kGreen;
    r.up = up;
    r.customerId = e.customerId;
    return r;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    // rowAt indexes the lists without checking, so a row past the end has to stop here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return rowAt(index.row()).title;
    if (role == RowRole)
        return QVariant::fromValue(rowAt(index.row()));
    return {};
}

} // namespace tv

#include "moc_search_results_model.cpp"
