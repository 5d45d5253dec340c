#pragma once
// The entry form's amount block: how the total is made up, the paid amount of a sale or a
// purchase with what is left or the change to give back, the total in English and Urdu words,
// and the photo of the paper bill. The form works out every figure; the card shows them.
#include "features/vouchers/models/voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>

namespace tv {

struct VoucherSummaryValues {
    VoucherType type = VoucherType::receipt;
    Money subtotal;
    Money discount;
    Money tax;
    Money total;
    // What the customer handed over as typed; above the total the rest is change.
    Money paidTyped;
    // What the voucher keeps as paid: the typed amount, at most the total.
    Money paid;
    Money remaining;
    Money change;
    // The photo as the form holds it (a file in the attachments folder, a web address or a data URI).
    std::optional<QString> attachment;
};

class VoucherSummaryCard : public QWidget {
    Q_OBJECT
public:
    explicit VoucherSummaryCard(QWidget* parent = nullptr);
    // The paid field keeps what the user typed; only its first value comes from here.
    void setValues(const VoucherSummaryValues& values);

signals:
    // Every edit of the paid field, read as an amount (empty or unreadable: zero).
    void paidEdited(Money typed);
    void attachRequested();
    void removeAttachmentRequested();
};

} // namespace tv
