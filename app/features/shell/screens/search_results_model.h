#pragma once
// The rows of the search's answer: a heading per group, then its customers or entries. Rows are
// made as the list shows them, so an answer of thousands of entries costs no more per keystroke
// than its positions.
#include "features/shell/models/search_records.h"
#include "features/shell/services/search_index.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtGui/QColor>

#include <optional>

namespace tv {

struct SearchRow {
    enum class Kind { heading, customer, entry };
    Kind kind = Kind::heading;
    QString title{};
    QString subtitle{};
    QString trailing{};     // an entry's signed amount
    QColor colour{};        // an entry's red or green
    bool up = false;        // an entry that raises what the customer owes
    std::optional<QString> customerId{}; // where a tap goes
};

class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { RowRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    // The lists the matches point into; kept until the next call.
    void setSources(const std::optional<QList<SearchCustomer>>* customers, const std::optional<QList<SearchEntry>>* entries);
    void setMatches(SearchIndex::Matches matches, QString currencySymbol);

    SearchRow rowAt(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const std::optional<QList<SearchCustomer>>* m_customers = nullptr;
    const std::optional<QList<SearchEntry>>* m_entries = nullptr;
    QHash<QString, QString> m_names; // customer id -> name
    SearchIndex::Matches m_matches;
    QString m_symbol;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::SearchRow)
