#pragma once
// The payment screen's amount header: "Net Amount" with the bill's total in large type, and
// under the caption the "Tap to equal Total" link on the Cash tab or the bill total on the others.
#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;

namespace tv {

class PaymentDraft;

class PaymentFrameHeader : public QFrame {
    Q_OBJECT
public:
    PaymentFrameHeader(PaymentDraft* draft, QWidget* parent = nullptr);

private:
    void refresh();
    void restyle();

    PaymentDraft* m_draft;
    QLabel* m_total;
    QLabel* m_billTotal;
    QPushButton* m_exact;
};

} // namespace tv
