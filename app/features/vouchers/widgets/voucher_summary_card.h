#pragma once
// The entry form's amount block: how the total is made up, the paid amount of a sale or a
// purchase with what is left or the change to give back, the total in English and Urdu words,
// and the photo of the paper bill. The form works out every figure; the card shows them.
#include "features/vouchers/models/voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QLineEdit;

namespace tv {

class KitButton;
class VoucherAttachmentPreview;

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

// The paid field's first text: a plain decimal with at least one fraction digit (500 is "500.0"),
// empty for nothing paid.
QString voucherPaidFieldText(Money typed);
// The paid field's text read as an amount; empty or unreadable reads as zero.
Money voucherPaidFromText(const QString& text);

class VoucherSummaryCard : public QFrame {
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

private:
    struct Row {
        QWidget* row = nullptr;
        QLabel* value = nullptr;
    };
    Row addRow(const char* name, const QString& label);
    void refresh();
    void restyle();

    VoucherSummaryValues m_values;
    bool m_paidSet = false;
    Row m_subtotal;
    Row m_discount;
    Row m_tax;
    QLabel* m_total = nullptr;
    QWidget* m_paidRow = nullptr;
    QLineEdit* m_paid = nullptr;
    QLabel* m_remaining = nullptr;
    Row m_change;
    QLabel* m_englishWords = nullptr;
    QLabel* m_urduWords = nullptr;
    QWidget* m_photoRow = nullptr;
    VoucherAttachmentPreview* m_preview = nullptr;
    QString m_previewOf;
    // The type and whether something remains, as the style sheet last drew them.
    QString m_look;
    KitButton* m_changePhoto = nullptr;
    KitButton* m_attach = nullptr;
};

} // namespace tv
