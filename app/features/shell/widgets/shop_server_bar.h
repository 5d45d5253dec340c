#pragma once
// The strip over every page while the launcher starts this PC's shop server again after it
// died: work goes on here, and syncs once the server answers.
#include "features/shell/widgets/alert_strip.h"

namespace tv {

class ShopServerBar : public AlertStrip {
    Q_OBJECT
public:
    explicit ShopServerBar(QWidget* parent = nullptr);

private:
    void refresh();
};

} // namespace tv
