#pragma once
// The few line icons the shell draws itself, so no icon font has to be shipped.
#include <QtGui/QColor>
#include <QtGui/QIcon>

class QPainter;
class QRectF;

namespace tv {

enum class IconKind {
    back, home, refresh, shield,
    rocket, mic, smartphone, pointOfSale,
    person, store, camera, upload, close, lightbulb, lockReset, lock, email, fingerprint, backspace,
    check, warning, location, idCard, account, bin, phone, shieldLock, logout, category, info,
    message, basket, medical, restaurant, plug, hanger, hammer, warehouse, storefront, car, grass,
    hardHat, chair, cake, scissors, personAdd, devices, image, pdf, calendar, download, printer,
    // The navigation marks of the sidebar, the drawer and the header.
    cash, bank, receipt, chart, people, swap, handshake, cloudUpload, settings, help, menu, search,
    bell, sun, moon, chevron, more, share, star,
};
// The last kind, for walking them all.
inline constexpr IconKind kLastIconKind = IconKind::star;

void paintIcon(QPainter& p, IconKind kind, const QRectF& box, const QColor& color);
QIcon makeIcon(IconKind kind, const QColor& color, int size = 24);

} // namespace tv
