#pragma once
// What stands over the backup screen while the browser asks the user for their Google account:
// a ring around a cloud mark and two lines. It cannot be closed by the user; the connect flow
// closes it when the sign-in ends.
#include "core/widgets/bottom_sheet.h"

namespace tv {

class ConnectingSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit ConnectingSheet(QWidget* parent = nullptr);
};

} // namespace tv
