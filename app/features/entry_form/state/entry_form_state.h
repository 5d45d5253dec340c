#pragma once
// Everything the entry form holds while it is open: the amount being typed, the entry type, date
// and time, the chosen party and the party to tag, category, item lines, attachment, note and
// bill number. A plain value; EntryFormNotifier changes it.
#include "core/utils/amount_keypad_state.h"
#include "features/ledger/models/transaction_item.h"
#include "features/ledger/models/transaction_model.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <QtGui/QColor>

#include <optional>

namespace tv {

struct EntryFormState {
    static inline const QColor kMoneyIn{0x1B, 0x7A, 0x3A};
    static inline const QColor kMoneyOut{0xC6, 0x28, 0x28};

    // Set once when the form opens; no control changes it afterwards.
    TransactionSubType selectedSubType = TransactionSubType::creditEntry;
    AmountKeypadState keypad{};
    QDate selectedDate{};
    QTime selectedTime{};
    // The edited entry's moment as stored, to the second; a save that leaves the date and the
    // minute shown keeps it.
    QDateTime storedDateTime{};

    // The parties the save books against, and the one shown in the party box.
    std::optional<QString> selectedCustomerId{};
    std::optional<QString> selectedSupplierId{};
    std::optional<QString> selectedBankId{};
    QString selectedPartyName{};
    // "customer", "supplier", "bank", or empty for none.
    QString selectedPartyType{};
    // The party to be tagged in the saved notes.
    std::optional<QString> linkedPartyId{};
    QString linkedPartyType{};
    QString linkedPartyName{};

    QString category = QStringLiteral("Sales");
    // The category an edited ledger entry that carried none opens with; saved unchanged, its
    // notes stay without one.
    QString untaggedCategory{};
    QStringList customCategories{};
    QList<TransactionItem> items{};
    // The item lines the edited entry had when the form opened, and whether their goods had
    // left the stock; a save moves the stock only by what changed.
    QList<TransactionItem> storedItems{};
    bool storedItemsLeftStock = false;
    std::optional<QString> attachmentUrl{};
    // The attachment the edited entry had when the form opened.
    std::optional<QString> initialAttachmentUrl{};
    QString attachmentName{};
    // The note and bill-number fields.
    QString note{};
    QString billNo{};
    bool isUploading = false;
    bool isSaving = false;
    // The detailed form, else the short one.
    bool showDetails = true;

    // Money in exactly for "payment_received"; every other entry type is money out.
    bool isCashIn() const { return selectedSubType == TransactionSubType::paymentReceived; }
    // Green for money in, red for money out.
    QColor themeColor() const { return isCashIn() ? kMoneyIn : kMoneyOut; }

    // The sum of the item lines (zero for none).
    Money itemsTotal() const;
    // What a save stores: the item lines' total when there are lines, else the number being
    // typed. The save settles the keypad first, so a pending operation is in it.
    Money currentAmount() const;

    bool operator==(const EntryFormState&) const = default;
};

} // namespace tv
