#pragma once
// The card that opens the entry form and the detail screen: whose book, which type, number, date
// and status. It shows what it is given and keeps nothing.
#include "features/vouchers/models/voucher_type.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;

namespace tv {

class ElidedLabel;

struct VoucherHeaderValues {
    QString businessName;
    VoucherType type = VoucherType::receipt;
    // Empty until the form has numbered the voucher.
    QString voucherNumber;
    QDateTime voucherDate;
    QString status;
};

// The badge of a status, chosen by the status in any letter case; a status the book does not
// know gets indigo.
struct VoucherStatusColours {
    QColor text;
    QColor background;
};
VoucherStatusColours voucherStatusColours(const QString& status);
// The badge's words: the status in capitals, translated.
QString voucherStatusBadgeText(const QString& status);
// Day/month/year, two digits for day and month: 05/03/2025.
QString voucherDateChipText(const QDateTime& date);

class VoucherHeaderWidget : public QFrame {
    Q_OBJECT
public:
    // A tappable date chip says so by dateTapped (the entry form); the detail screen's is not.
    explicit VoucherHeaderWidget(bool dateTappable, QWidget* parent = nullptr);
    void setValues(const VoucherHeaderValues& values);

signals:
    void dateTapped();

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    void keepBrandAtReadingStart();

    bool m_dateTappable;
    VoucherHeaderValues m_values;
    // The type and status as the style sheet last drew them.
    QString m_look;
    QLabel* m_mark = nullptr;
    QLabel* m_brand = nullptr;
    ElidedLabel* m_business = nullptr;
    QLabel* m_status = nullptr;
    QFrame* m_divider = nullptr;
    QWidget* m_typeChip = nullptr;
    QLabel* m_typeIcon = nullptr;
    QLabel* m_typeCode = nullptr;
    ElidedLabel* m_number = nullptr;
    QPushButton* m_date = nullptr;
};

} // namespace tv
