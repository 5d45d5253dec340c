#pragma once
// One bill of the tax report: its number and day, the customer when it has one, and its subtotal,
// GST and total. Every card is as high as the others (a bill without a customer keeps the line's
// room), so a pooled list can place them.
#include "features/reports/models/tax_report.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class TaxReportInvoiceCard : public QWidget {
    Q_OBJECT
public:
    explicit TaxReportInvoiceCard(QWidget* parent = nullptr);

    void bind(const TaxInvoiceEntry& entry, const QString& symbol);
    const TaxInvoiceEntry& entry() const { return m_entry; }

    QLabel* numberText() const { return m_number; }
    QLabel* dateText() const { return m_date; }
    QLabel* customerText() const { return m_customer; }
    QLabel* subtotalText() const { return m_subtotal; }
    QLabel* taxText() const { return m_tax; }
    QLabel* totalText() const { return m_total; }

private:
    TaxInvoiceEntry m_entry;
    QLabel* m_number;
    QLabel* m_date;
    QLabel* m_customer;
    QLabel* m_subtotal;
    QLabel* m_tax;
    QLabel* m_total;
};

} // namespace tv
