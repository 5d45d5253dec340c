#include "cart_checkout_screen.h"

namespace tv {

CartCheckoutScreen::CartCheckoutScreen(QWidget* parent)
    : QWidget(parent)
{
}

} // namespace tv
