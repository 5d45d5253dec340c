#pragma once
// The form of "Disburse Payout to Partner": the partner, the payout type, what the partner may
// be paid of that type, the payment method, the amount and the reference. "Disburse" is enabled
// only for an amount above zero within what is available; the figures follow every choice and
// keystroke at once.
#include "core/utils/money.h"
#include "features/partnerships/models/partner_model.h"
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/widgets/partnership_dialog.h"

#include <QtCore/QHash>
#include <QtCore/QList>

class QComboBox;
class QFrame;
class QLabel;

namespace tv {

class LabeledField;

class PayoutDialog : public PartnershipDialog {
    Q_OBJECT
public:
    // `payable`: each partner's profit still payable (0 for a partner missing from it).
    PayoutDialog(PartnershipModel partnership, QList<PartnerModel> partners, QHash<QString, Money> payable, QWidget* parent = nullptr);

    // What the chosen partner may be paid of the chosen type: the profit still payable, or for a
    // capital withdrawal the capital less that profit (the profit leaves as a profit payout).
    // Never below zero.
    Money available() const;
    // The amount typed; 0 for text that is no plain decimal number.
    Money amount() const;
    bool canDisburse() const;
    // The payout as chosen, without its id, voucher number and dates.
    PayoutModel draft() const;
    const PartnerModel& partner() const;

    QComboBox* partnerChoice() const { return m_partner; }
    QComboBox* typeChoice() const { return m_type; }
    QComboBox* methodChoice() const { return m_method; }
    LabeledField* amountField() const { return m_amount; }
    LabeledField* referenceField() const { return m_reference; }
    QLabel* balanceCaption() const { return m_balanceCaption; }
    QLabel* balanceFigure() const { return m_balanceFigure; }

    // Adds "Cancel" and "Disburse", which runs the action (the write) as the dialog's save.
    void setDisburseAction(Action action);

    static Money availableFor(const PartnerModel& partner, Money payable, const QString& payoutType);

private:
    void refresh();

    PartnershipModel m_partnership;
    QList<PartnerModel> m_partners;
    QHash<QString, Money> m_payable;
    QComboBox* m_partner;
    QComboBox* m_type;
    QComboBox* m_method;
    QFrame* m_balanceBox;
    QLabel* m_balanceCaption;
    QLabel* m_balanceFigure;
    LabeledField* m_amount;
    LabeledField* m_reference;
};

} // namespace tv
