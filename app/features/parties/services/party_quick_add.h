#pragma once
// Adding a customer, supplier or bank account from inside the party picker: the name checked,
// the new record's id made before the store is asked, and the store's answer turned into what
// the picker says and hands back.
#include "core/utils/money.h"
#include "features/parties/services/party_picker_rows.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace tv {

class ProviderScope;

struct QuickAddInput {
    PickerTab kind = PickerTab::customers;
    QString name{};
    QString phone{};
    // Customers only.
    QString cnic{};
    // Customers and suppliers: a decimal number, or blank.
    QString openingBalance{};
    // Bank accounts only.
    QString accountTitle{};
    QString accountNumber{};
};

struct QuickAddOutcome {
    bool added = false;
    // The green confirmation or the red failure.
    QString message{};
    // What the picker hands back on success.
    QString name{};
    QString type{};
    QString id{};
};

class PartyQuickAdd {
public:
    // "Customer name is required" and the like for a blank name; nothing reaches a store then.
    static std::optional<QString> missingName(const QuickAddInput& input);
    // Blank or unreadable ("1,000") counts as 0; the sign is the store's to interpret.
    static Money openingOf(const QString& text);
    // "City Bank" → "CITY_BANK".
    static QString bankCodeOf(const QString& name);
    // The input must have a name (see missingName).
    static QCoro::Task<QuickAddOutcome> save(ProviderScope& scope, QuickAddInput input);
};

} // namespace tv
