#pragma once
// The "Bank / Digital" tab: the method chips, the reference, the chosen account and the business's accounts with their search and the add-bank dialog.
// It reads and writes the payment screen's PaymentDraft.
#include <QtWidgets/QWidget>

namespace tv {

class PaymentDraft;

class PaymentBankTab : public QWidget {
    Q_OBJECT
public:
    PaymentBankTab(PaymentDraft* draft, QWidget* parent = nullptr);

private:
    PaymentDraft* m_draft;
};

} // namespace tv
