#pragma once
// The History's day rows: the day, its balance over the entries that pass the filters, and the
// cash in hand at its end, each amount in the business's currency.
#include "features/cashbook/data/till_rows.h"

#include <QtCore/QAbstractTableModel>

namespace tv {

class CashHistoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { dateColumn, balanceColumn, closingColumn, chevronColumn, columnCount_ };

    using QAbstractTableModel::QAbstractTableModel;

    void show(QList<till_rows::Day> days, QString symbol);
    const QList<till_rows::Day>& days() const { return m_days; }
    const till_rows::Day& day(int row) const { return m_days[row]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_days.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columnCount_; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row's texts as drawn, for the tests and the accessible names.
    QString dayText(int row) const;
    QString balanceText(int row) const;
    QString closingText(int row) const;

private:
    QList<till_rows::Day> m_days;
    QString m_symbol;
};

} // namespace tv
