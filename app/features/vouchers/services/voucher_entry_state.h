#pragma once
// What the voucher entry form holds between redraws: the voucher's values as the user set them,
// taken from the voucher it opened on (an edit or a duplicate), and the voucher they make for a
// save or a preview. Keeps no widget; the screen shows it and changes it.
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/services/voucher_form_totals.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

class VoucherEntryState {
public:
    static inline const QString kCashInHand = QStringLiteral("Cash in Hand");
    static inline const QString kCustomer = QStringLiteral("customer");
    static inline const QString kSupplier = QStringLiteral("supplier");
    static inline const QString kCash = QStringLiteral("cash");
    static inline const QString kNoTotal = QStringLiteral("Total amount must be greater than zero.");

    // The payment methods in their order, with the labels the form shows.
    struct Method {
        QString value;
        QString label;
    };
    static const QList<Method>& methods();

    VoucherEntryState(std::optional<VoucherType> initialType, std::optional<VoucherModel> initialVoucher, QDateTime now);

    // No voucher yet, or the copy of one (a duplicate comes with an empty id).
    bool isNewVoucher() const { return !m_initial || m_initial->id.isEmpty(); }
    const std::optional<VoucherModel>& initialVoucher() const { return m_initial; }

    VoucherFormTotals totals() const;
    // Why the voucher cannot be saved as it is, or none.
    std::optional<QString> refusal() const;

    void choose(VoucherType type) { this->type = type; }
    // Cash takes the money from the till: the account goes back to cash in hand.
    void chooseMethod(const QString& value);
    // None picks cash in hand.
    void chooseAccount(const std::optional<QString>& id, const QString& bankName);
    void chooseParty(const QString& id, const QString& name, const QString& phone, const QString& partyType);

    // The voucher as the save hands it over, posted or as a draft.
    VoucherModel toSave(bool post, const QDateTime& now) const;
    // The voucher the print preview shows; nothing of it is stored.
    VoucherModel toPreview(const QDateTime& now) const;

    VoucherType type = VoucherType::receipt;
    QDateTime voucherDate;
    QString voucherNumber;
    QString status = VoucherModel::kApproved;
    QString businessId;
    std::optional<QString> partyId;
    std::optional<QString> partyName;
    std::optional<QString> partyPhone;
    QString partyType = kCustomer;
    std::optional<QString> accountId;
    QString accountName = kCashInHand;
    QString paymentMethod = kCash;
    QString amountText;
    QString paidText;
    QString referenceText;
    QString narrationText;
    QList<VoucherItemModel> items;
    QList<VoucherEntryModel> entries;
    std::optional<QString> attachment;

private:
    VoucherModel built(const QDateTime& now) const;

    std::optional<VoucherModel> m_initial;
};

} // namespace tv
