#pragma once
// The stock book's report choice: every item as it stands, or the items added in a chosen
// period; either is then printed or saved as a PDF.
#include "core/widgets/bottom_sheet.h"
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class KitButton;

class StockReportOptionsSheet : public BottomSheet {
    Q_OBJECT
public:
    // The products, the business name and the symbol as they were when the sheet opened.
    StockReportOptionsSheet(QList<ProductModel> products, QString businessName, QString currencySymbol, QWidget* parent = nullptr);

    // Opens it over the context's window with the store's products and the active business.
    static StockReportOptionsSheet* open(QWidget* context);

    KitButton* wholeReport() const { return m_whole; }
    KitButton* periodReport() const { return m_period; }
    // The file the chosen report is offered under.
    QString fileName(bool daily) const;

private:
    QCoro::Task<> chooseWhole();
    QCoro::Task<> choosePeriod();

    QList<ProductModel> m_products;
    QString m_business;
    QString m_symbol;
    KitButton* m_whole;
    KitButton* m_period;
};

} // namespace tv
