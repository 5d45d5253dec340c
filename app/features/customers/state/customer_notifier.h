#pragma once
// The customers of the active business: loaded local-first, added with a photo and an opening
// balance that becomes their first ledger entry, edited. Customers are never deleted.
#include "features/customers/models/customer_model.h"
#include "features/ledger/state/party_list_store.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

namespace tv {

class ProviderScope;

class CustomerNotifier : public PartyListStore<CustomerModel> {
    Q_OBJECT
public:
    static inline const QString kAddRefused = QStringLiteral("Permission denied: Add not allowed.");
    static inline const QString kEditRefused = QStringLiteral("Permission denied: Edit not allowed.");
    // Said when the server or this PC would not take the customer; the details go to the log.
    static inline const QString kNotSaved = QStringLiteral("The customer could not be saved. Please try again; if it keeps happening, ask the shop owner to check the server.");

    // Starts a load without waiting for it.
    CustomerNotifier(AppContext& context, PartyRosterNotifier& roster, QObject* parent = nullptr);

    QCoro::Task<> loadCustomers() { return loadList(); }

    struct NewCustomer {
        QString name{};
        QString phone{};
        std::optional<QString> address{};
        std::optional<QString> cnic{};
        std::optional<QString> id{};
        std::optional<QString> notes{};
        Money openingBalance{};
        std::optional<QString> openingBalanceDescription{};
        std::optional<QByteArray> photoBytes{};
    };
    // false with the reason in lastError(). The opening balance becomes the customer's first
    // ledger entry once the customer is stored.
    QCoro::Task<bool> addCustomer(NewCustomer customer);

    struct Edit {
        QString id{};
        QString name{};
        QString phone{};
        std::optional<QString> address{};
        std::optional<QString> cnic{};
        std::optional<QString> notes{};
        std::optional<QByteArray> photoBytes{};
        bool clearPhoto = false;
    };
    QCoro::Task<bool> editCustomer(Edit edit);

    // The opening balance of the customer is gone (its entry was deleted): 0 in memory.
    void updateCustomerBalance(const QString& customerId) { zeroCachedBalance(customerId); }

};

CustomerNotifier& customersProvider(ProviderScope& scope);
CustomerNotifier& customersProvider();

} // namespace tv
