#pragma once
// Controls that need a right this counter lacks say so up front: disabled, with the reason as
// their tooltip, for as long as the owner has not given the right (they follow a role change).
#include <QtCore/QString>

class QWidget;

namespace tv {

enum class DeviceRight { add, edit, remove };

void gateOnDeviceRight(QWidget* control, DeviceRight right);
// What a control that needs the right says while this counter lacks it.
QString deviceRightMissingText(DeviceRight right);

} // namespace tv
