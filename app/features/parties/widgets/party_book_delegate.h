#pragma once
// Paints one row of a customer or supplier list: the round initial, the name with the phone (and
// the CNIC when there is one) under it, and the balance with what it means, in green, red or
// grey; a thin divider under it. Mirrors itself for right-to-left languages.
#include "core/utils/money.h"

#include <QtWidgets/QStyledItemDelegate>

namespace tv {

class PartyBookDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // fallbackInitial: the letter shown for a party without a name ("C", "S").
    PartyBookDelegate(QString fallbackInitial, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QColor standingColour(Money owed);

private:
    QString m_fallback;
};

} // namespace tv
