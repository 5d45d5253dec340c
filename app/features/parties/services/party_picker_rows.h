#pragma once
// What the party picker lists on each tab: its customers, suppliers or bank accounts matching
// the search, with their balances as the picker shows them. Only repeats of one record (the same
// id) are left out: people who share a name but not an id are each listed.
#include "core/utils/money.h"
#include "features/parties/models/unified_party_item.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

struct BankAccountModel;
struct CustomerModel;
struct SupplierModel;

enum class PickerTab { customers, suppliers, banks };

struct PickerRow {
    PartyItemType type = PartyItemType::customer;
    // The empty text for a record without one.
    QString id{};
    // As stored.
    QString name{};
    // The phone or "No phone"; for a bank its title and number, or "No details".
    QString subtitle{};
    // The text the avatar's initial comes from: the name, a bank's code.
    QString initialsFrom{};
    std::optional<QString> photoUrl{};
    Money balance{};
    // "Rs 1,500"; "Rs 0" when settled; "Loading…" while the books' balances are not read.
    QString amountText{};
    // "You'll Get", "You'll Give", or empty (settled, and bank rows).
    QString caption{};
    // 0 for the grey of a settled balance.
    quint32 amountColor = 0;

    bool operator==(const PickerRow&) const = default;
};

class PartyPickerRows {
public:
    static constexpr quint32 kGreen = 0xFF2E7D32;
    static constexpr quint32 kRed = 0xFFC62828;
    // Money brought in and money taken out, as the entry screens colour the picker.
    static constexpr quint32 kMoneyInAccent = 0xFF1B7A3A;
    static constexpr quint32 kMoneyOutAccent = 0xFFC62828;

    struct Sources {
        const QList<CustomerModel>* customers = nullptr;
        const QList<SupplierModel>* suppliers = nullptr;
        const QList<BankAccountModel>* banks = nullptr;
        // A customer's or supplier's balance under the ledger's sign rule (positive: the customer
        // owes the business, or the business owes the supplier); none while not read.
        std::function<std::optional<Money>(PartyItemType type, const QString& id)> balanceOf;
        // Each bank account's real balance by id.
        QHash<QString, Money> bankBalances;
    };

    // The search is trimmed and compared without letter case: names and phones of customers and
    // suppliers, names, numbers and titles of bank accounts. Store order.
    static QList<PickerRow> rows(PickerTab tab, const Sources& sources, const QString& search);

    // "Rs " and the whole units with thousands separators; the sign kept when asked.
    static QString rupees(Money amount, bool keepSign = false);
    static QString typeText(PartyItemType type);
};

} // namespace tv
