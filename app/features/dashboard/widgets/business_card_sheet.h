#pragma once
// The digital business card: the business's details on one of ten designs, edited on the spot
// and handed on as a picture with a WhatsApp text.
class QWidget;

namespace tv {

void showDigitalBusinessCardSheet(QWidget* context);

} // namespace tv
