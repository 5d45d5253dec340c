#pragma once
// The "Wallet" tab: it announces the wallet and payments service still to come, for the active
// business, and leads on to the home, the reports, the counter and the More tab. No money moves
// here and nothing is stored or sent.
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace tv {

class MobileTabBar;

class MoneyScreen : public QWidget {
    Q_OBJECT
public:
    explicit MoneyScreen(QWidget* parent = nullptr);

    // The name and the phone the header shows: trimmed; "Business" when there is no name, the
    // support helpline when there is no phone.
    static QString shownBusinessName();
    static QString shownPhone();

    QToolButton* barItem(int index) const;

private:
    void refresh();

    QPushButton* m_switch = nullptr;
    QLabel* m_businessName = nullptr;
    QLabel* m_phone = nullptr;
    MobileTabBar* m_bar = nullptr;
    QVariantAnimation* m_pulse = nullptr;
};

void registerMoneyPages();

} // namespace tv
