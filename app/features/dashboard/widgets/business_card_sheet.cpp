#include "business_card_sheet.h"

namespace tv {

void showDigitalBusinessCardSheet(QWidget*) {}

} // namespace tv
