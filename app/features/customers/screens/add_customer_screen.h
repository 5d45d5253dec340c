#pragma once
// "/customers/add": the add form of a customer as a page. Name and phone are required; the
// opening balance is an amount or the total of opening items, whose goods are booked out of or
// into the stock once the customer is saved.
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

namespace tv {

class AppBar;
class PartyAddForm;
struct PartyAddFormSetup;

class AddCustomerScreen : public QWidget {
    Q_OBJECT
public:
    explicit AddCustomerScreen(QWidget* parent = nullptr);

    PartyAddForm* form() const { return m_form; }
    AppBar* bar() const { return m_bar; }
    // Validates and saves; on success the page closes with true.
    void save();

    static PartyAddFormSetup formSetup();
    // The message of a refused or failed add: the store's reason, cut to one line.
    static QString failureText(const std::optional<QString>& lastError);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> saveNow();
    void restyle();

    AppBar* m_bar;
    PartyAddForm* m_form;
    bool m_running = false;
};

} // namespace tv
