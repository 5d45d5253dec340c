#pragma once
// The "Credit" tab: the business's customers and suppliers with their filter and search, and the quick add of either.
// It reads and writes the payment screen's PaymentDraft.
#include <QtWidgets/QWidget>

namespace tv {

class PaymentDraft;

class PaymentCreditTab : public QWidget {
    Q_OBJECT
public:
    PaymentCreditTab(PaymentDraft* draft, QWidget* parent = nullptr);

private:
    PaymentDraft* m_draft;
};

} // namespace tv
