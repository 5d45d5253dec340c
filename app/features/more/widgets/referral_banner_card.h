#pragma once
// The More screen's "Refer a Friend" banner: the user's code and a tap that opens the referral
// sheet; its first showing starts the first load of the referral figures.
#include <QtWidgets/QWidget>

namespace tv {

class ReferralBannerCard : public QWidget {
    Q_OBJECT
public:
    explicit ReferralBannerCard(QWidget* parent = nullptr);
};

} // namespace tv
