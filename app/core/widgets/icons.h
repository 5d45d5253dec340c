#pragma once
// The few line icons the shell draws itself, so no icon font has to be shipped.
#include <QtGui/QColor>
#include <QtGui/QIcon>

class QPainter;
class QRectF;

namespace tv {

enum class IconKind {
    back, home, refresh, shield,
    person, store, camera, upload, close, lightbulb, lockReset, lock, email, fingerprint, backspace,
    check, warning, location, idCard, account, bin, phone, shieldLock, logout, category, personAdd, devices, image, info,
};

void paintIcon(QPainter& p, IconKind kind, const QRectF& box, const QColor& color);
QIcon makeIcon(IconKind kind, const QColor& color, int size = 24);

} // namespace tv
