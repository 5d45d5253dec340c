#pragma once
// The refer-a-friend row of the More screen's link list: the code and a tap that opens the
// referral sheet.
#include <QtWidgets/QWidget>

namespace tv {

class ReferFriendRow : public QWidget {
    Q_OBJECT
public:
    explicit ReferFriendRow(QWidget* parent = nullptr);
};

} // namespace tv
