#pragma once
// The small dialog of a bill-level adjustment (the bill discount, the tax, the other charges): a
// value typed as an amount of money or as a percentage, a live "≈" conversion against a base
// amount, and quick-percentage buttons. It stores nothing: "DONE" answers the value and its mode.
#include "core/utils/money.h"
#include "features/pos/models/bill_adjustments.h"
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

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

// The request of one of a bill's adjustments: its value and mode now, and the "≈" base of its kind.
AmountOrPercentRequest adjustmentRequest(const BillAdjustments& adjustments, BillAdjustments::Kind kind, Money itemsTotal, QString title,
                                         QList<double> quickPercentages, QString currencySymbol);

struct AmountOrPercent {
    double value = 0;
    bool isAmount = true;

    bool operator==(const AmountOrPercent&) const = default;
};

class AmountOrPercentDialog : public AppDialog {
    Q_OBJECT
public:
    explicit AmountOrPercentDialog(AmountOrPercentRequest request, QWidget* parent = nullptr);

    // The value and mode "DONE" answered; none when closed any other way. A negative value or a
    // percentage above 100 is refused with the reason and the dialog stays open.
    static QCoro::Task<std::optional<AmountOrPercent>> ask(QWidget* parent, AmountOrPercentRequest request);

    // The field's text read as a number: 0 when it is empty or does not read.
    double typedValue() const;
    bool isAmountMode() const { return m_isAmount; }
    // What "DONE" answered, once it has.
    const std::optional<AmountOrPercent>& answer() const { return m_answer; }

    void setAmountMode(bool isAmount);
    void selectQuickPercentage(double percentage);
    // "DONE": answers and closes, or shows why the value can't be taken and stays.
    void finish();

private:
    void refresh();

    AmountOrPercentRequest m_request;
    bool m_isAmount;
    std::optional<AmountOrPercent> m_answer;
    QLabel* m_badge;
    QLineEdit* m_field;
    QLabel* m_hint;
    QLabel* m_refusal;
    QList<KitButton*> m_modes;
    QList<QPushButton*> m_quick;
};

} // namespace tv
