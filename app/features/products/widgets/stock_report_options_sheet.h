#pragma once
// The stock book's report choice: every item as it stands, or the items added in a chosen
// period; either is then printed or saved as a PDF.
#include "core/widgets/bottom_sheet.h"
#include "features/products/models/product_model.h"

#include <QCoro/QCoroTask>

namespace tv {

class KitButton;

// What the sheet calls its two reports: the stock book's words, or the desktop stock view's,
// which name the catalogue columns the report carries.
struct StockReportWording {
    QString title;
    QString subtitle; // empty: none
    QString whole;
    QString wholeHint;
    QString period;
    QString periodHint;

    static StockReportWording stockBook();
    static StockReportWording desk();
};

class StockReportOptionsSheet : public BottomSheet {
    Q_OBJECT
public:
    // The products, the business name and the symbol as they were when the sheet opened.
    StockReportOptionsSheet(QList<ProductModel> products, QString businessName, QString currencySymbol, QWidget* parent = nullptr,
                            const StockReportWording& wording = StockReportWording::stockBook());

    // Opens it over the context's window with the active business; the store's products are read
    // on the worker when the report is made. Without a business the report is headed by
    // unnamedBusiness (the report kit's own name when empty).
    static StockReportOptionsSheet* open(QWidget* context, const StockReportWording& wording = StockReportWording::stockBook(),
                                         const QString& unnamedBusiness = QString());

    KitButton* wholeReport() const { return m_whole; }
    KitButton* periodReport() const { return m_period; }
    // The file the chosen report is offered under.
    QString fileName(bool daily) const;

private:
    QCoro::Task<> chooseWhole();
    QCoro::Task<> choosePeriod();

    QList<ProductModel> m_products;
    // Set by open(): the report reads the catalogue itself instead of m_products.
    bool m_readsCatalogue = false;
    QString m_business;
    QString m_symbol;
    KitButton* m_whole;
    KitButton* m_period;
};

} // namespace tv
