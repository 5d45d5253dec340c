#pragma once
// The strip over every page while the server has ended this PC's session: it says so, and
// leads to the sign-in that lets the waiting changes go.
#include "features/shell/widgets/alert_strip.h"

namespace tv {

class SessionEndedBar : public AlertStrip {
    Q_OBJECT
public:
    explicit SessionEndedBar(QWidget* parent = nullptr);

private:
    void refresh(bool justEnded);
};

} // namespace tv
