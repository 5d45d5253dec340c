/*
 * Lays out a bill's labels once and afterwards only changes their texts, so one card can serve
 * many bills in turn. The constructor fixes captions, sizes and colours; bind() then writes each
 * value. Since a card may have shown another bill before, bind() must set or clear every value
 * label, or the old bill's text would stay.
 */
#include "tax_report_invoice_card.h"

#include "core/utils/amount_text.h"
#include "features/reports/screens/report_screen_kit.h"
#include "features/reports/screens/tax_report_palette.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace tv {

namespace {

// A caption over its value; the value reads left to right whatever the layout.
QLabel* taxMiniLabel(const QString& caption, QBoxLayout* row, QWidget* parent, const char* name, bool bold)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* top = reportText(caption, 11, 500, parent);
    top->setProperty("taxMuted", true);
    column->addWidget(top);
    QLabel* value = reportText(QString(), 14, bold ? 800 : 600, parent, name);
    value->setLayoutDirection(Qt::LeftToRight);
    column->addWidget(value);
    // The equal stretch gives the three figures the same share of the row, whatever their length.
    row->addLayout(column, 1);
    return value;
}

} // namespace

TaxReportInvoiceCard::TaxReportInvoiceCard(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName("taxReportInvoiceCard");
    card->setAttribute(Qt::WA_StyledBackground);
    // The width limit is on the inner frame, so the card widget itself can still fill a wider row.
    card->setMaximumWidth(tax_palette::kContentWidth);
    outer->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    m_number = reportText(QString(), 15, 700, card, "taxReportInvoiceNumber");
    setReportTextColour(m_number, tax_palette::kAccent, 15, 700);
    top->addWidget(m_number, 1);
    m_date = reportText(QString(), 12, 500, card, "taxReportInvoiceDate");
    m_date->setProperty("taxMuted", true);
    m_date->setLayoutDirection(Qt::LeftToRight);
    top->addWidget(m_date);
    column->addLayout(top);
    m_customer = reportText(QString(), 13, 500, card, "taxReportInvoiceCustomer");
    // sizePolicy() returns a copy, so the changed policy has to be set back. Without the retained
    // size the layout would close the gap when bind() hides the customer.
    QSizePolicy keep = m_customer->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_customer->setSizePolicy(keep);
    column->addWidget(m_customer);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    m_subtotal = taxMiniLabel(QStringLiteral("Subtotal"), figures, card, "taxReportInvoiceSubtotal", false);
    m_tax = taxMiniLabel(QStringLiteral("GST (17%)"), figures, card, "taxReportInvoiceTax", false);
    setReportTextColour(m_tax, tax_palette::kTax, 14, 600);
    m_total = taxMiniLabel(QStringLiteral("Total"), figures, card, "taxReportInvoiceTotal", true);
    column->addLayout(figures);
}

void TaxReportInvoiceCard::bind(const TaxInvoiceEntry& entry, const QString& symbol)
{
    // A copy, so entry() does not depend on how long the caller keeps its bill.
    m_entry = entry;
    m_number->setText(entry.invoiceNumber);
    m_date->setText(reportDayText(entry.date.toLocalTime()));
    m_customer->setText(entry.customerName.value_or(QString()));
    // Presence decides, not the text: a missing name hides the line, while a present but empty one
    // leaves it shown and blank.
    m_customer->setVisible(entry.customerName.has_value());
    m_subtotal->setText(amountGroupedText(symbol, entry.preTaxAmount));
    m_tax->setText(amountGroupedText(symbol, entry.tax));
    m_total->setText(amountGroupedText(symbol, entry.total));
}

} // namespace tv

#include "moc_tax_report_invoice_card.cpp"
