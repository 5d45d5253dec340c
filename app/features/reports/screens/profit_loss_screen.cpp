#include "profit_loss_screen.h"

namespace tv {

// Stand-in until the screen lands.
ProfitLossScreen::ProfitLossScreen(QWidget* parent) : QWidget(parent) {}

} // namespace tv

#include "moc_profit_loss_screen.cpp"
