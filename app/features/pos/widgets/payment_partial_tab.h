#pragma once
// The "Partial" tab: the part paid now, where it goes (cash in hand or a bank account), the customer who owes the rest, the split and its posting.
// It reads and writes the payment screen's PaymentDraft.
#include <QtWidgets/QWidget>

namespace tv {

class PaymentDraft;

class PaymentPartialTab : public QWidget {
    Q_OBJECT
public:
    PaymentPartialTab(PaymentDraft* draft, QWidget* parent = nullptr);

private:
    PaymentDraft* m_draft;
};

} // namespace tv
