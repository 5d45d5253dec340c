#pragma once
// One party of the payment screen's lists: the avatar letter, the name, the phone beneath it and
// the balance at the right end (green above 0, red below), tinted with a check while it is the
// bill's party. The whole row is the button.
#include "core/utils/money.h"
#include "core/widgets/icons.h"

#include <QtCore/QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace tv {

struct PaymentPartyRow {
    QString name{};
    QString phone{};
    // The letter shown when the name is empty ("C" or "S").
    QString fallbackLetter{};
    Money balance{};
    // The caption "Balance" under the amount.
    bool balanceCaption = true;
    bool chosen = false;
};

QPushButton* paymentPartyRow(const PaymentPartyRow& row, QWidget* parent);
// The name's first letter in upper case, else the fallback.
QString paymentPartyLetter(const QString& name, const QString& fallback);
// A square button showing only an icon, with its tooltip as its name for screen readers.
QToolButton* paymentIconButton(IconKind icon, const QString& tooltip, const char* name, QWidget* parent);
// A phone number kept left to right inside a right-to-left line ("0300 1112223", not "1112223 0300").
QString paymentPartyPhoneText(const QString& phone);
// The row's balance: the currency symbol, a blank and the amount, whole when it holds no paisas.
QString paymentPartyBalance(Money balance);

} // namespace tv
