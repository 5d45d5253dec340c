#pragma once
// One plan's installments, a row each: paid (with the day and the method), overdue or upcoming,
// and "Pay" on every unpaid row, which gives way to the payment sheet; the header shares the plan
// statement.
#include "core/widgets/bottom_sheet.h"
#include "features/installments/models/installment_model.h"

#include <QtCore/QPointer>

#include <functional>

namespace tv {

class InstallmentScheduleSheet : public BottomSheet {
    Q_OBJECT
public:
    using PlanAction = std::function<void(QWidget* screen, const InstallmentModel& plan)>;
    struct Params {
        InstallmentModel plan;
        QString symbol;
        // "Pay": called once this sheet has closed.
        PlanAction pay;
        PlanAction share;
    };

    InstallmentScheduleSheet(Params params, QWidget* screen);
    static InstallmentScheduleSheet* open(Params params, QWidget* screen);

    // A row's state as it shows it: "PAID", "OVERDUE" or "UPCOMING" (untranslated).
    static QString stateOf(const InstallmentScheduleItem& item);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    void buildHeader();
    QWidget* buildRows();
    QWidget* row(const InstallmentScheduleItem& item, QWidget* parent);

    Params m_params;
    QPointer<QWidget> m_screen;
    QWidget* m_header = nullptr;
    QWidget* m_rows = nullptr;
};

} // namespace tv
