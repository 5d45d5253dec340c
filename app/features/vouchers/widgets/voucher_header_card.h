#pragma once
// The card that opens the entry form and the detail screen: whose book, which type, number, date
// and status. It shows what it is given and keeps nothing.
#include "features/vouchers/models/voucher_type.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace tv {

struct VoucherHeaderValues {
    QString businessName;
    VoucherType type = VoucherType::receipt;
    // Empty until the form has numbered the voucher.
    QString voucherNumber;
    QDateTime voucherDate;
    QString status;
};

class VoucherHeaderWidget : public QWidget {
    Q_OBJECT
public:
    // A tappable date chip says so by dateTapped (the entry form); the detail screen's is not.
    explicit VoucherHeaderWidget(bool dateTappable, QWidget* parent = nullptr);
    void setValues(const VoucherHeaderValues& values);

signals:
    void dateTapped();

private:
    bool m_dateTappable;
};

} // namespace tv
