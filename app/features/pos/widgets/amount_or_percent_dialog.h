#pragma once
// The small dialog of a bill-level adjustment (the bill discount, the tax, the other charges): a
// value typed as an amount of money or as a percentage, a live "≈" conversion against a base
// amount, and quick-percentage buttons. It stores nothing: "DONE" answers the value and its mode.
#include "core/utils/money.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>

#include <optional>

namespace tv {

struct AmountOrPercentRequest {
    QString title{};
    double currentValue = 0;
    // true: the value is an amount of money; false: a percentage.
    bool isAmount = true;
    // What the "≈" hint converts against.
    Money base{};
    QString currencySymbol{};
    QList<double> quickPercentages{};
};

struct AmountOrPercent {
    double value = 0;
    bool isAmount = true;
};

class AmountOrPercentDialog : public QDialog {
    Q_OBJECT
public:
    explicit AmountOrPercentDialog(AmountOrPercentRequest request, QWidget* parent = nullptr);

    // The value and mode "DONE" answered; none when closed any other way. A negative value or a
    // percentage above 100 is refused with the reason and the dialog stays open.
    static QCoro::Task<std::optional<AmountOrPercent>> ask(QWidget* parent, AmountOrPercentRequest request);

private:
    AmountOrPercentRequest m_request;
};

} // namespace tv
