#pragma once
// One sales bill of the hub's period: a badge that tells a return from a sale and a paid bill from
// an open one, the number and party, the time, method and cashier, the items sold, the amount and
// the status. Every card has one height, so a long list binds a few of them to the bills in sight;
// a tap or Enter opens the bill.
#include "features/pos/models/invoice_model.h"

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace tv {

class ElidedLabel;

class PeriodSalesBillCard : public QFrame {
    Q_OBJECT
public:
    explicit PeriodSalesBillCard(QWidget* parent = nullptr);

    // Shows the bill; the customer's name stands in for a bill that names no party.
    void bind(const InvoiceModel& bill, const std::optional<QString>& customerName, const QString& symbol);
    const InvoiceModel& bill() const { return m_bill; }

    // What the card shows, for the list and its tests.
    QString titleText() const;
    QString metaText() const;
    QString itemsText() const;
    QString amountText() const;
    QString statusText() const;
    QColor toneColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

signals:
    void tapped();

protected:
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void restyle();

    InvoiceModel m_bill;
    QColor m_tone;
    bool m_returned = false;
    QWidget* m_badge = nullptr;
    ElidedLabel* m_title = nullptr;
    ElidedLabel* m_meta = nullptr;
    ElidedLabel* m_items = nullptr;
    QLabel* m_amount = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tv
