#pragma once
// The QR payment card: a wallet number, bank account or any text as a QR code on a small card
// with the business's name, saved or shared as a picture.
class QWidget;

namespace tv {

void showQrPaymentsSheet(QWidget* context);

} // namespace tv
