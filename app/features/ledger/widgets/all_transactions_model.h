#pragma once
// The listed rows of the all-entries ledger as an item model: one row per entry, newest first,
// read straight from the ledger so a list of half a million entries holds no copies.
#include "features/ledger/services/all_entries_ledger.h"

#include <QtCore/QAbstractListModel>

namespace tv {

class AllTransactionsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The colours that carry the direction of money.
    static inline const QColor kGot{0x16, 0xA3, 0x4A};
    static inline const QColor kGave{0xDC, 0x26, 0x26};

    explicit AllTransactionsModel(const AllEntriesLedger& ledger, QObject* parent = nullptr);

    const AllEntriesLedger& ledger() const { return m_ledger; }
    // The selected currency's symbol, shown in the rows' balance chips.
    const QString& currencySymbol() const { return m_symbol; }
    void setCurrencySymbol(const QString& symbol) { m_symbol = symbol; }
    // Called after the ledger's rows changed.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    // The party name as display text; everything else the delegate reads from the ledger.
    QVariant data(const QModelIndex& index, int role) const override;

    // An amount in whole units with thousands separators ("1,500"), its sign dropped.
    static QString wholeAmount(Money amount);

private:
    const AllEntriesLedger& m_ledger;
    QString m_symbol = QStringLiteral("Rs.");
};

} // namespace tv
