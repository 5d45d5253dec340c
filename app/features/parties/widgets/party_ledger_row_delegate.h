#pragma once
// Paints one entry of a party's ledger in three columns: date, linked party, category and note
// with the balance after it; the amount under "You Gave"; the amount under "You Got". A click on
// the linked party's chip is its own action.
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class PartyLedgerRowsModel;

class PartyLedgerRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PartyLedgerRowDelegate(const PartyLedgerRowsModel& model, QObject* parent = nullptr);

    // "Rs." or the chosen currency's symbol, before the balance chip's figure.
    void setCurrencySymbol(const QString& symbol) { m_symbol = symbol; }
    // The entry date as the row shows it ("Wed, 16 Dec 26 • 09:05 AM").
    static QString dateText(const QDateTime& date);
    // "Bal. Rs.1500": the size of the running balance in whole units, "Bal. -Rs.1500" when the
    // shop owes the party; the figure kept left to right inside Urdu text.
    static QString balanceChipText(const QString& symbol, double runningBalance, bool owedToShop);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void badgeClicked(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    struct Layout;
    Layout layoutOf(const QStyleOptionViewItem& option, int row) const;

    const PartyLedgerRowsModel& m_model;
    QString m_symbol = QStringLiteral("Rs.");
};

} // namespace tv
