#pragma once
// One partner on the partners tab: who it is, its status, its capital, its share of the total
// capital and its agreed profit share, and its deed and payment line when it has them.
#include "features/partnerships/models/partner_model.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class ElidedLabel;

class PartnerCard : public QFrame {
    Q_OBJECT
public:
    // equityShare: the partner's balance as a percentage of all listed partners' balances.
    PartnerCard(const PartnerModel& partner, double equityShare, const QString& currency, QWidget* parent = nullptr);

private:
    void restyle();

    bool m_active;
    QLabel* m_avatar;
    QLabel* m_status;
};

} // namespace tv
