#include "refer_friend_row.h"

namespace tv {

ReferFriendRow::ReferFriendRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("referFriendRow"));
}

} // namespace tv

#include "moc_refer_friend_row.cpp"
