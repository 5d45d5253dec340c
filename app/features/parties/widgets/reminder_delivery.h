#pragma once
// Sends a party's reminder from a screen: to WhatsApp or the messaging application, and when
// nothing on this PC takes it, the dialog that says so and offers the text to copy.
#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace tv {

// host: the page the dialog opens over, if it is still there by then.
// "Could not open WhatsApp. Please check if WhatsApp is installed." unless the caller words it.
QCoro::Task<bool> deliverWhatsAppReminder(QWidget* host, QString digits, QString text, QString failureMessage = {});
// "Could not open SMS application." unless the caller words it.
QCoro::Task<bool> deliverSmsReminder(QWidget* host, QString storedPhone, QString text, QString failureMessage = {});

} // namespace tv
