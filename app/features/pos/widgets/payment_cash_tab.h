#pragma once
// The "Cash" tab: the amount handed over in large type, the change to return or the amount still
// short, the keypad and the quick amounts. It reads and writes the payment screen's PaymentDraft;
// the physical keyboard types on it through PaymentCashKeys.
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;

namespace tv {

class PaymentDraft;

class PaymentCashTab : public QWidget {
    Q_OBJECT
public:
    PaymentCashTab(PaymentDraft* draft, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildKeypad();
    QWidget* buildQuickAmounts();
    QPushButton* addKey(const QString& label, const char* objectName, QWidget* parent);
    void tap(QChar key);
    void refresh();
    void fitAmount();
    void restyle();

    PaymentDraft* m_draft;
    QLabel* m_amount;
    QWidget* m_strip;
    QLabel* m_stripLabel;
    QLabel* m_stripAmount;
    QPushButton* m_backspace = nullptr;
};

} // namespace tv
