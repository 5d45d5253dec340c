#pragma once
// Takes one payment for a plan: the amount (with presets of one installment, two, and all that
// remains, each the exact open amount), the method, notes and whether the receipt goes to the
// customer. "Confirm & Record Payment" hands it to the installment store and waits; a payment the
// store did not take leaves the sheet open with the store's reason and every input.
#include "core/widgets/bottom_sheet.h"
#include "features/installments/widgets/installment_sheet_parts.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace tv {

class KitButton;
class LabeledField;
class ToggleSwitch;

class InstallmentPaymentSheet : public BottomSheet {
    Q_OBJECT
public:
    // Hands the receipt of a recorded payment on: the plan as the sheet was opened with, the
    // method code and the amount.
    using ShareReceipt = std::function<void(QWidget* screen, const InstallmentModel& plan, const QString& method, Money amount)>;
    struct Params {
        InstallmentModel plan;
        QString symbol;
        // The payment's date: when the sheet opened.
        QDateTime openedAt;
        installment_sheet::Store store;
        ShareReceipt shareReceipt;
    };

    InstallmentPaymentSheet(Params params, QWidget* screen);
    static InstallmentPaymentSheet* open(Params params, QWidget* screen);

    // What the presets set: the first unpaid installment's open part, the first two's, and all
    // that remains of the plan.
    static Money oneInstallment(const InstallmentModel& plan);
    static Money twoInstallments(const InstallmentModel& plan);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    void buildHeader();
    QWidget* buildBody();
    void chooseMethod(const QString& code);
    QCoro::Task<> confirm();

    Params m_params;
    QPointer<QWidget> m_screen;
    QString m_method = QStringLiteral("cash");
    QWidget* m_header = nullptr;
    QWidget* m_body = nullptr;
    LabeledField* m_amount;
    LabeledField* m_notes;
    QList<QPushButton*> m_methods;
    installment_sheet::SavingRow m_saving;
    ToggleSwitch* m_sendReceipt;
    KitButton* m_confirm;
};

} // namespace tv
