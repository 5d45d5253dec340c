#pragma once
// The suppliers of the active business: loaded local-first, added with a photo and an opening
// balance that becomes their first ledger entry, edited, and deleted with a copy kept for the
// recycle bin. Their ledger entries outlive a delete.
#include "features/ledger/state/party_list_store.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/models/supplier_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <functional>

namespace tv {

class ProviderScope;

class SupplierNotifier : public PartyListStore<SupplierModel> {
    Q_OBJECT
public:
    static inline const QString kAddRefused = QStringLiteral("Permission denied: Add not allowed.");
    static inline const QString kEditRefused = QStringLiteral("Permission denied: Edit not allowed.");
    static inline const QString kDeleteRefused = QStringLiteral("Permission denied: Delete not allowed.");
    // Said when this PC would not keep the supplier; the details go to the log.
    static inline const QString kNotSaved = QStringLiteral("The supplier could not be saved. Please try again; if it keeps happening, ask the shop owner to check the server.");

    SupplierNotifier(AppContext& context, PartyRosterNotifier& roster, QObject* parent = nullptr);

    QCoro::Task<> loadSuppliers() { return loadList(); }

    struct NewSupplier {
        QString name{};
        QString phone{};
        std::optional<QString> address{};
        std::optional<QString> id{};
        std::optional<QString> notes{};
        Money openingBalance{};
        std::optional<QString> openingBalanceDescription{};
        std::optional<QByteArray> photoBytes{};
    };
    QCoro::Task<bool> addSupplier(NewSupplier supplier);

    struct Edit {
        QString id{};
        QString name{};
        QString phone{};
        std::optional<QString> address{};
        std::optional<QString> notes{};
        std::optional<QByteArray> photoBytes{};
        bool clearPhoto = false;
    };
    QCoro::Task<bool> editSupplier(Edit edit);

    // What the recycle bin keeps of a deleted supplier.
    using DeletedCopy = RecycleBinNotifier::NewItem;
    // The recycle bin takes the copies of deleted suppliers, written in the delete's own
    // transaction; without one they are not kept.
    void setRecycleBin(RecycleBinNotifier::CopyWrites keep) { m_recycleBin = std::move(keep); }
    QCoro::Task<bool> deleteSupplier(QString id);

    void updateSupplierBalance(const QString& supplierId) { zeroCachedBalance(supplierId); }

private:
    RecycleBinNotifier::CopyWrites m_recycleBin;
};

SupplierNotifier& suppliersProvider(ProviderScope& scope);
SupplierNotifier& suppliersProvider();

} // namespace tv
