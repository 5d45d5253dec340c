#pragma once
// The new bill's customer picker: a search over the shop's customers by name or phone, the
// walk-in choice and "+ New". It changes nothing itself: it answers what was chosen.
#include "core/widgets/app_dialog.h"
#include "features/customers/models/customer_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QVBoxLayout;

namespace tv {

class LabeledField;

struct NewBillCustomerChoice {
    enum class Kind { walkIn, customer, addNew };
    Kind kind = Kind::walkIn;
    // The customer picked, with Kind::customer.
    std::optional<CustomerModel> customer{};
};

class NewBillCustomerPickerDialog : public AppDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 400;

    NewBillCustomerPickerDialog(QList<CustomerModel> customers, std::optional<QString> selectedId, QWidget* parent = nullptr);

    // Whether the customer is found by the search text: trimmed, without regard to case, inside
    // the name or the phone number; a blank search finds everyone.
    static bool matches(const CustomerModel& customer, const QString& search);
    // The letter of the customer's avatar: the name's first, in upper case; "C" for no name.
    static QString avatarLetter(const CustomerModel& customer);

    const std::optional<NewBillCustomerChoice>& choice() const { return m_choice; }

    // The choice made, or none when closed by "Close", Esc or a click beside the dialog.
    static QCoro::Task<std::optional<NewBillCustomerChoice>> ask(QWidget* parent, QList<CustomerModel> customers,
                                                                 std::optional<QString> selectedId);

private:
    void refreshList();
    void choose(NewBillCustomerChoice choice);

    QList<CustomerModel> m_customers;
    std::optional<QString> m_selectedId;
    LabeledField* m_search;
    QVBoxLayout* m_list;
    std::optional<NewBillCustomerChoice> m_choice;
};

} // namespace tv
