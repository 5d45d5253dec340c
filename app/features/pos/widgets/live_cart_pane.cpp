#include "live_cart_pane.h"

namespace tv {

LiveCartPane::LiveCartPane(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
}

LiveCartPane::~LiveCartPane() = default;

} // namespace tv
