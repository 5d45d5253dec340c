#pragma once
// The bank and wallet accounts of the active business: loaded local-first with the backend's rows
// merged in, ordered by bank name; added, edited and deleted through the local table and its
// sync queue.
#include "core/providers/record_store.h"
#include "features/banks/models/bank_account_model.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <optional>

namespace tv {

class ProviderScope;

using BankAccountsState = ListState<BankAccountModel>;

class BankNotifier : public RecordStore<BankAccountModel> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("bank_accounts");
    // Said when this PC would not keep the change; the details go to the log.
    static inline const QString kNotSaved = QStringLiteral("The bank account could not be saved on this PC. Please try again.");
    static inline const QString kFallbackCode = QStringLiteral("BNK");

    // Starts a load without waiting for it.
    explicit BankNotifier(AppContext& context, QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty.
    QCoro::Task<> loadBanks() { return load(); }

    struct NewBank {
        QString accountNumber{};
        QString accountTitle{};
        QString bankCode{};
        QString bankName{};
        std::optional<QString> id{};
        std::optional<QByteArray> logoBytes{};
        Money openingBalance{};
        // A logo already stored (an account put back from the recycle bin); logo bytes win.
        std::optional<QString> logoUrl{};
    };
    // The new account goes last in the list until the next load orders it. false with the
    // reason in errorMessage().
    QCoro::Task<bool> addBank(NewBank bank);

    struct Edit {
        QString accountNumber{};
        QString accountTitle{};
        QString bankName{};
        bool removeLogo = false;
        QString id{};
        std::optional<QByteArray> logoBytes{};
    };
    // Name, number and title (trimmed), the code made from the name, and the logo; the opening
    // balance never changes here.
    QCoro::Task<bool> updateBank(Edit edit);

    // The account leaves the list for the recycle bin, its copy stored with the delete; its
    // cash-book entries stay and still name it, so putting it back brings its statement back.
    QCoro::Task<bool> deleteBank(QString id);

    static inline const QString kBinType = QStringLiteral("bank_account");
    void setRecycleBin(RecycleBinNotifier::CopyWrites keep) { m_recycleBin = std::move(keep); }

    // The account of this id in the loaded list.
    std::optional<BankAccountModel> account(const QString& id) const { return record(id); }

    // The first four characters of the trimmed name in capitals; for an empty name the old code,
    // else "BNK".
    static QString codeFromName(const QString& name, const std::optional<QString>& oldCode);

    std::optional<QString> errorMessage() const { return lastError(); }

private:
    RecycleBinNotifier::CopyWrites m_recycleBin;
};

BankNotifier& bankAccountsProvider(ProviderScope& scope);
BankNotifier& bankAccountsProvider();

} // namespace tv
