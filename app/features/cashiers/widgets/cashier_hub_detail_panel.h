#pragma once
// The hub's detail panel of one cashier: who they are on the roster, the period's figures, and
// the products they sold and the bills they made, with the counter test and their PDF.
#include "core/models/cashier_allocation_model.h"
#include "core/utils/money.h"
#include "features/cashiers/services/cashier_sales_analytics.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace tv {

class CashierHubDetailList;
class CashierHubFigureChip;
class KitButton;

struct CashierHubDetailView {
    QString name;
    std::optional<CashierAllocationModel> entry;
    // None when the cashier has no bills in the period; points into the figures' summaries.
    const CashierSalesSummary* summary = nullptr;
    Money storeNet;
    QString rangeTitle;
    bool counterActive = false;
    bool ownerDevice = false;
};

class CashierHubDetailPanel : public QFrame {
    Q_OBJECT
public:
    explicit CashierHubDetailPanel(QWidget* parent = nullptr);

    void show(const CashierHubDetailView& view);
    const QString& cashierName() const { return m_name; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    KitButton* counterButton() const { return m_counter; }
    KitButton* newPinButton() const { return m_newPin; }
    KitButton* pdfButton() const { return m_pdf; }
    CashierHubDetailList* list() const { return m_list; }
    // The figure chips by their label ("Net Sales", "Store Share"...): the value shown.
    QString figure(const QString& label) const;

signals:
    // Test on Counter (an id) or back to the owner (none).
    void counterRequested(std::optional<QString> id);
    void newPinRequested(const CashierAllocationModel& entry);
    void pdfRequested(const QString& name);
    void billChosen(const CashierBill& bill);

private:
    void restyle();

    QString m_name;
    std::optional<CashierAllocationModel> m_entry;
    bool m_counterActive = false;
    QLabel* m_title;
    QLabel* m_subtitle;
    KitButton* m_counter;
    KitButton* m_newPin;
    KitButton* m_pdf;
    QWidget* m_chips;
    QMap<QString, CashierHubFigureChip*> m_figures;
    CashierHubDetailList* m_list;
};

} // namespace tv
