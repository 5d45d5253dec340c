#pragma once
// The listed rows of the all-entries list as an item model: one row per entry, newest first,
// read straight from the rows held so a list of half a million entries holds no copies.
#include "features/ledger/state/all_entries_listed.h"

#include <QtCore/QAbstractListModel>

namespace tv {

class AllTransactionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The colours that carry the direction of money.
    static inline const QColor kGot{0x16, 0xA3, 0x4A};
    static inline const QColor kGave{0xDC, 0x26, 0x26};

    explicit AllTransactionsModel(const AllEntriesRows& ledger, QObject* parent = nullptr);

    const AllEntriesRows& ledger() const { return m_ledger; }
    // The selected currency's symbol, shown in the rows' balance chips.
    const QString& currencySymbol() const { return m_symbol; }
    void setCurrencySymbol(const QString& symbol) { m_symbol = symbol; }
    // Called after the rows changed: a list of another length or other rows is reset, the same
    // rows with more of them held only repainted.
    void reload();
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    // The party name as display text; everything else the delegate reads from the ledger.
    QVariant data(const QModelIndex& index, int role) const override;

    // An amount in whole units with thousands separators ("1,500"), its sign dropped.
    static QString wholeAmount(Money amount);

private:
    const AllEntriesRows& m_ledger;
    QString m_symbol = QStringLiteral("Rs.");
};

} // namespace tv
