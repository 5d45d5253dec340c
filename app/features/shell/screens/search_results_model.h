#pragma once
// The rows of the search's answer: a heading per group, then its customers or entries.
#include <QtCore/QAbstractListModel>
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

    void setRows(QList<SearchRow> rows);
    const QList<SearchRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<SearchRow> m_rows;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::SearchRow)
