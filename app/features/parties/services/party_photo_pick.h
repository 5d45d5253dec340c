#pragma once
// The photo a user picks for a customer or supplier: an image chosen on this device, made small
// for the cloud.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <optional>

namespace tv {

// None when the user cancels or the file is empty or no picture.
QCoro::Task<std::optional<QByteArray>> pickPartyPhoto();

} // namespace tv
