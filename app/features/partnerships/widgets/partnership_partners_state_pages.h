#pragma once
// The states a list tab of the partners and the capital ledger shows in one place: reading (a
// spinner), a message (an error, an empty list) and the tab's own pages.
#include <QtWidgets/QStackedWidget>

class QLabel;

namespace tv {

class Spinner;

class PartnershipStatePages : public QStackedWidget {
    Q_OBJECT
public:
    explicit PartnershipStatePages(const QString& namePrefix, QWidget* parent = nullptr);

    void showLoading();
    // A centred text.
    void showMessage(const QString& text);
    QLabel* messageLabel() const { return m_message; }
    Spinner* spinner() const { return m_spinner; }

private:
    Spinner* m_spinner;
    QLabel* m_message;
};

} // namespace tv
