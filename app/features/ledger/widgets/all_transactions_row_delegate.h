#pragma once
// Draws one row of the all-entries list: the date and time, then the party with its badge, the
// user's note and the balance chip, and the amount under "You Gave" or "You Got" (5 : 3 : 3).
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class AllTransactionsRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 88;

    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's date line: "Wed, 05 Mar 25 • 03:07 PM".
    static QString dateLine(const QDateTime& moment);
    // The balance chip: "Bal. Rs.1,200" (the symbol without a blank), "Bal. -Rs.1,200" below zero;
    // the figure kept left to right inside Urdu text.
    static QString balanceChip(const QString& symbol, qint64 paisas);
};

} // namespace tv
