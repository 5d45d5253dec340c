#pragma once
// The interface's icons: each kind is a glyph of the Material Design icon font, found by its name's
// code point and drawn at whatever size is asked, mirrored where it points along the reading direction.
#include <QtCore/Qt>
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
    forward, arrowUp, arrowDown,
    // The devices' sheets.
    tablet, laptop, cloud, key, dialpad, sync, qrCode,
    language,
    // The checkout's charges and hold.
    percent, localShipping, pauseCircle,
    // The printer guide's connections, pages and fixes.
    usb, bluetooth, globe, repair, openInNew, crop, scanner, document, error,
    // The recycle bin.
    deleteSweep, filterOff, restoreFromTrash,
    // The home's tiles, cards and banners.
    calculator, wallet, inventory, badge, receiptLong, analytics, bellRinging, groups, gridView,
    history, cartCheckout, payments, trendingUp, verified, campaign, checkCircle, barChart,
    cloudSync, showChart, chevronLeft, chevronRight, savings,
    // The banknote counter's steppers and names.
    edit, add, remove,
    // The voucher book's types, editors, cards and reports.
    callReceived, callMade, book, compareArrows, shoppingBag, assignmentReturn, keyboardReturn, moneyOff,
    attachMoney, requestQuote, balance, tableChart, spellcheck, attachFile, fullscreen, brokenImage,
    contentCopy, cancel, accountTree, assessment, sparkle, block, zoomIn, factCheck, receiptSlip,
    // The attendance marks.
    timelapse, eventAvailable, radioUnchecked,
};
// The last kind, for walking them all.
inline constexpr IconKind kLastIconKind = IconKind::radioUnchecked;

// What an icon is: the font's name for its glyph and the glyph's code point.
struct IconGlyph {
    IconKind kind;
    const char* name;
    char32_t codePoint;
    // Points along the reading direction (back, forward, a row's chevron): mirrored right to left.
    bool directional;
};

const IconGlyph& icon(IconKind kind);

// Draws the icon centred in the square that fits the box. The direction is the painted widget's
// (the application's when the painter is not on a widget); Qt::LayoutDirectionAuto asks for that.
void paintIcon(QPainter& p, IconKind kind, const QRectF& box, const QColor& color,
               Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);
// An icon that renders afresh at every size and device pixel ratio asked of it; size is the one it
// is mostly shown at. Auto follows the application's direction at the time it is drawn.
QIcon makeIcon(IconKind kind, const QColor& color, int size = 24, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);

} // namespace tv
