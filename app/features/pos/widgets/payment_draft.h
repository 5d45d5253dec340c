#pragma once
// The payment screen's one state, shared by its four tabs: how the bill is being settled
// (PaymentChoice) with the screen's grand total, the tax the bill carries and the moment it
// opened, which becomes the bill's date. Switching tabs keeps everything. Every change is
// signalled, so the tabs, the header and the proceed button redraw from it.
#include "features/pos/services/payment_bill.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <functional>

namespace tv {

class PaymentDraft : public QObject {
    Q_OBJECT
public:
    PaymentDraft(Money grandTotal, QObject* parent = nullptr);
    PaymentDraft(Money grandTotal, Money tax, QObject* parent = nullptr);

    const PaymentChoice& choice() const { return m_choice; }
    Money grandTotal() const { return m_choice.grandTotal; }
    // Part of the total, fixed by the basket; the way of paying never changes it.
    Money tax() const { return m_tax; }
    const QDateTime& billDate() const { return m_billDate; }

    // Changes the choice and signals it; a change that leaves it as it was signals nothing.
    void change(const std::function<void(PaymentChoice&)>& edit);

signals:
    void changed();

private:
    PaymentChoice m_choice;
    Money m_tax;
    QDateTime m_billDate;
};

} // namespace tv
