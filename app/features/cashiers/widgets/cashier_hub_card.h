#pragma once
// One cashier's card in the hub: the name with its PIN and access state, the counter and slot (or
// the billing record of a cashier not on the roster), the net of the period with the share of the
// store, the last bill, and the owner's actions on the cashier.
#include "core/models/cashier_allocation_model.h"

#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QProgressBar;

namespace tv {

class ElidedLabel;
class KitButton;

// What a card shows, worked out by the hub from the roster and the figures.
struct CashierHubCardView {
    QString name;
    std::optional<CashierAllocationModel> entry;
    QString netText;
    int bills = 0;
    double share = 0;
    bool counterActive = false;
    bool selected = false;
    // "Last activity: ..." or empty.
    QString lastActivity;
    // The roster actions are the owner's own device's.
    bool ownerDevice = false;

    bool stopped() const { return entry && !entry->isActive; }
};

class CashierHubCard : public QFrame {
    Q_OBJECT
public:
    explicit CashierHubCard(QWidget* parent = nullptr);

    void show(const CashierHubCardView& view);
    const CashierHubCardView& view() const { return m_view; }

    ElidedLabel* nameLabel() const { return m_name; }
    QLabel* pinChip() const { return m_pin; }
    QLabel* badge() const { return m_badge; }
    ElidedLabel* detailLine() const { return m_line; }
    QLabel* netLabel() const { return m_net; }
    QLabel* shareLabel() const { return m_share; }
    ElidedLabel* lastActivityLabel() const { return m_last; }
    QProgressBar* shareBar() const { return m_bar; }
    KitButton* newPinButton() const { return m_newPin; }
    KitButton* accessButton() const { return m_access; }
    KitButton* removeButton() const { return m_remove; }

signals:
    void tapped(const QString& name);
    void newPinRequested(const CashierAllocationModel& entry);
    void accessToggleRequested(const CashierAllocationModel& entry);
    void removeRequested(const CashierAllocationModel& entry);
    void removeHistoricalRequested(const QString& name);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restyle();

    CashierHubCardView m_view;
    QLabel* m_avatar;
    ElidedLabel* m_name;
    QLabel* m_pin;
    QLabel* m_badge;
    ElidedLabel* m_line;
    QLabel* m_net;
    QLabel* m_share;
    QProgressBar* m_bar;
    ElidedLabel* m_last;
    KitButton* m_newPin;
    KitButton* m_access;
    KitButton* m_remove;
};

// "PIN set 05 Mar 2025": that a PIN was issued and when; the digits are never kept.
QString cashierPinSetText(const CashierAllocationModel& entry);

} // namespace tv
