/*
 * Disables and fades a control while this device lacks a given right, and explains why in its
 * tooltip. The state is applied at once and again at each change the permission store signals, so
 * one call per control is enough.
 */
#include "device_right_gate.h"

#include "core/providers/device_permission_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QWidget>

namespace tv {

namespace {

bool has(const DevicePermissionState& s, DeviceRight right)
{
    switch (right) {
    case DeviceRight::add: return s.canAdd();
    case DeviceRight::edit: return s.canEdit();
    case DeviceRight::remove: return s.canDelete();
    }
    // A value outside the enum counts as a right not held.
    return false;
}

} // namespace

QString deviceRightMissingText(DeviceRight right)
{
    // Gives the source text; the caller translates it.
    switch (right) {
    case DeviceRight::add: return QStringLiteral("This counter can only view: the owner has not allowed it to add entries.");
    case DeviceRight::edit: return QStringLiteral("This counter may not edit: the owner has not allowed it.");
    case DeviceRight::remove: return QStringLiteral("This counter may not delete: the owner has not allowed it.");
    }
    return {};
}

void gateOnDeviceRight(QWidget* control, DeviceRight right)
{
    auto& permissions = devicePermissionProvider();
    const auto apply = [control, right, &permissions] {
        const bool allowed = has(permissions.state(), right);
        control->setEnabled(allowed);
        control->setToolTip(allowed ? QString() : translate(deviceRightMissingText(right)));
        // Buttons styled in their own colours look the same disabled: faded, they show it.
        if (allowed) {
            // Removing the effect also deletes it, whoever installed it.
            control->setGraphicsEffect(nullptr);
        } else if (!control->graphicsEffect()) {
            auto* faded = new QGraphicsOpacityEffect(control);
            faded->setOpacity(0.4);
            control->setGraphicsEffect(faded);
        }
    };
    // With the control as context, the connection ends when it is destroyed, so the captured
    // pointer is not used afterwards. Gate a control on one right only: with two, the last to run
    // would win.
    QObject::connect(&permissions, &Notifier::changed, control, apply);
    apply();
}

} // namespace tv
