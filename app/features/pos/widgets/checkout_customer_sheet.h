#pragma once
// The checkout's customer picker: the walk-in customer, every customer of the store in its
// order, and "+ New", which adds one on the spot and picks it.
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QListWidget;
class QListWidgetItem;

namespace tv {

class KitButton;

struct CheckoutCustomerChoice {
    // None: the walk-in customer.
    std::optional<QString> customerId{};
};

class CheckoutCustomerSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit CheckoutCustomerSheet(QWidget* parent = nullptr);

    // The customer picked, or none when the sheet was closed without a choice.
    static QCoro::Task<std::optional<CheckoutCustomerChoice>> choose(QWidget* parent);

    QListWidget* list() const { return m_list; }
    KitButton* newButton() const { return m_new; }
    const std::optional<CheckoutCustomerChoice>& choice() const { return m_choice; }

private:
    void refill();
    void pick(QListWidgetItem* item);
    QCoro::Task<> addNew();

    QListWidget* m_list;
    KitButton* m_new;
    std::optional<CheckoutCustomerChoice> m_choice;
};

} // namespace tv
