// Which glyph of the Material Design icon font each icon kind is.
#include "icons.h"

#include <array>

namespace tv {

namespace {

// Named so that the few true flags stand out in the last column: back, logout, chevron, forward,
// chevronLeft and chevronRight carry it. The flag matters only when drawing right to left, where
// paintIcon flips the glyph about its vertical centre line and the arrow of back points right
// instead of left.
constexpr bool kMirrors = true;

// A row's position is its key: icon() uses the kind's number as the index and does not compare the
// kind field, so rows follow the order of the IconKind enumerators. For example, backspace has the
// number 18 and its row is kGlyphs[18]. A kind inserted in the middle of the enum needs its row at
// the same place here, or later kinds would get a neighbour's glyph. Kinds may share a code point,
// as receipt and receiptLong do with 0xef6e, so a code point does not lead back to a single kind.
constexpr std::array kGlyphs{
    IconGlyph{IconKind::back, "arrow_back", 0xe5c4, kMirrors},
    IconGlyph{IconKind::home, "home", 0xe88a, false},
    IconGlyph{IconKind::refresh, "refresh", 0xe5d5, false},
    IconGlyph{IconKind::shield, "verified_user", 0xe8e8, false},
    IconGlyph{IconKind::rocket, "rocket_launch", 0xeb9b, false},
    IconGlyph{IconKind::mic, "mic", 0xe029, false},
    IconGlyph{IconKind::smartphone, "smartphone", 0xe32c, false},
    IconGlyph{IconKind::pointOfSale, "point_of_sale", 0xf17e, false},
    IconGlyph{IconKind::person, "person", 0xe7fd, false},
    IconGlyph{IconKind::store, "store", 0xe8d1, false},
    IconGlyph{IconKind::camera, "photo_camera", 0xe412, false},
    IconGlyph{IconKind::upload, "upload", 0xf09b, false},
    IconGlyph{IconKind::close, "close", 0xe5cd, false},
    IconGlyph{IconKind::lightbulb, "lightbulb", 0xe0f0, false},
    IconGlyph{IconKind::lockReset, "lock_reset", 0xeade, false},
    IconGlyph{IconKind::lock, "lock", 0xe897, false},
    IconGlyph{IconKind::email, "email", 0xe0be, false},
    IconGlyph{IconKind::fingerprint, "fingerprint", 0xe90d, false},
    // The key deletes the digit before the caret of a number, which reads left to right everywhere.
    IconGlyph{IconKind::backspace, "backspace", 0xe14a, false},
    IconGlyph{IconKind::check, "check", 0xe5ca, false},
    IconGlyph{IconKind::warning, "warning", 0xe002, false},
    IconGlyph{IconKind::location, "location_on", 0xe0c8, false},
    IconGlyph{IconKind::idCard, "badge", 0xea67, false},
    IconGlyph{IconKind::account, "account_circle", 0xe853, false},
    IconGlyph{IconKind::bin, "delete", 0xe872, false},
    IconGlyph{IconKind::phone, "phone", 0xe0cd, false},
    IconGlyph{IconKind::shieldLock, "security", 0xe32a, false},
    IconGlyph{IconKind::logout, "logout", 0xe9ba, kMirrors},
    IconGlyph{IconKind::category, "category", 0xe574, false},
    IconGlyph{IconKind::info, "info", 0xe88e, false},
    IconGlyph{IconKind::message, "sms", 0xe625, false},
    IconGlyph{IconKind::basket, "shopping_basket", 0xe8cb, false},
    IconGlyph{IconKind::medical, "medical_services", 0xf109, false},
    IconGlyph{IconKind::restaurant, "restaurant", 0xe56c, false},
    IconGlyph{IconKind::plug, "power", 0xe63c, false},
    IconGlyph{IconKind::hanger, "checkroom", 0xf19e, false},
    IconGlyph{IconKind::hammer, "hardware", 0xea59, false},
    IconGlyph{IconKind::warehouse, "warehouse", 0xebb8, false},
    IconGlyph{IconKind::storefront, "storefront", 0xea12, false},
    IconGlyph{IconKind::car, "directions_car", 0xe531, false},
    IconGlyph{IconKind::grass, "grass", 0xf205, false},
    IconGlyph{IconKind::hardHat, "engineering", 0xea3d, false},
    IconGlyph{IconKind::chair, "chair", 0xefed, false},
    IconGlyph{IconKind::cake, "cake", 0xe7e9, false},
    IconGlyph{IconKind::scissors, "content_cut", 0xe14e, false},
    IconGlyph{IconKind::personAdd, "person_add", 0xe7fe, false},
    IconGlyph{IconKind::devices, "devices", 0xe1b1, false},
    IconGlyph{IconKind::image, "image", 0xe3f4, false},
    IconGlyph{IconKind::pdf, "picture_as_pdf", 0xe415, false},
    IconGlyph{IconKind::calendar, "calendar_today", 0xe935, false},
    IconGlyph{IconKind::download, "download", 0xf090, false},
    IconGlyph{IconKind::printer, "print", 0xe8ad, false},
    IconGlyph{IconKind::cash, "payments", 0xef63, false},
    IconGlyph{IconKind::bank, "account_balance", 0xe84f, false},
    IconGlyph{IconKind::receipt, "receipt_long", 0xef6e, false},
    IconGlyph{IconKind::chart, "bar_chart", 0xe26b, false},
    IconGlyph{IconKind::people, "people", 0xe7fb, false},
    IconGlyph{IconKind::swap, "swap_horiz", 0xe8d4, false},
    IconGlyph{IconKind::handshake, "handshake", 0xebcb, false},
    IconGlyph{IconKind::cloudUpload, "cloud_upload", 0xe2c3, false},
    IconGlyph{IconKind::settings, "settings", 0xe8b8, false},
    IconGlyph{IconKind::help, "help_outline", 0xe8fd, false},
    IconGlyph{IconKind::menu, "menu", 0xe5d2, false},
    IconGlyph{IconKind::search, "search", 0xe8b6, false},
    IconGlyph{IconKind::bell, "notifications", 0xe7f4, false},
    IconGlyph{IconKind::sun, "light_mode", 0xe518, false},
    IconGlyph{IconKind::moon, "dark_mode", 0xe51c, false},
    IconGlyph{IconKind::chevron, "chevron_right", 0xe5cc, kMirrors},
    IconGlyph{IconKind::more, "more_vert", 0xe5d4, false},
    IconGlyph{IconKind::share, "share", 0xe80d, false},
    IconGlyph{IconKind::star, "star", 0xe838, false},
    IconGlyph{IconKind::forward, "arrow_forward", 0xe5c8, kMirrors},
    IconGlyph{IconKind::arrowUp, "arrow_upward", 0xe5d8, false},
    IconGlyph{IconKind::arrowDown, "arrow_downward", 0xe5db, false},
    IconGlyph{IconKind::tablet, "tablet", 0xe32f, false},
    IconGlyph{IconKind::laptop, "laptop", 0xe31e, false},
    IconGlyph{IconKind::cloud, "cloud", 0xe2bd, false},
    IconGlyph{IconKind::key, "vpn_key", 0xe0da, false},
    IconGlyph{IconKind::dialpad, "dialpad", 0xe0bc, false},
    IconGlyph{IconKind::sync, "sync", 0xe627, false},
    IconGlyph{IconKind::qrCode, "qr_code", 0xef6b, false},
    IconGlyph{IconKind::language, "translate", 0xe8e2, false},
    IconGlyph{IconKind::percent, "percent", 0xeb58, false},
    IconGlyph{IconKind::localShipping, "local_shipping", 0xe558, false},
    IconGlyph{IconKind::pauseCircle, "pause_circle_outline", 0xe036, false},
    IconGlyph{IconKind::usb, "usb", 0xe1e0, false},
    IconGlyph{IconKind::bluetooth, "bluetooth", 0xe1a7, false},
    IconGlyph{IconKind::globe, "public", 0xe80b, false},
    IconGlyph{IconKind::repair, "build", 0xe869, false},
    IconGlyph{IconKind::openInNew, "open_in_new", 0xe89e, false},
    IconGlyph{IconKind::crop, "crop", 0xe3be, false},
    IconGlyph{IconKind::scanner, "qr_code_scanner", 0xf206, false},
    IconGlyph{IconKind::document, "description", 0xe873, false},
    IconGlyph{IconKind::error, "error", 0xe000, false},
    IconGlyph{IconKind::deleteSweep, "delete_sweep", 0xe16c, false},
    IconGlyph{IconKind::filterOff, "filter_alt_off", 0xeb32, false},
    IconGlyph{IconKind::restoreFromTrash, "restore_from_trash", 0xe938, false},
    IconGlyph{IconKind::calculator, "calculate", 0xea5f, false},
    IconGlyph{IconKind::wallet, "account_balance_wallet", 0xe850, false},
    IconGlyph{IconKind::inventory, "inventory_2", 0xe1a1, false},
    IconGlyph{IconKind::badge, "badge", 0xea67, false},
    IconGlyph{IconKind::receiptLong, "receipt_long", 0xef6e, false},
    IconGlyph{IconKind::analytics, "analytics", 0xef3e, false},
    IconGlyph{IconKind::bellRinging, "notifications_active", 0xe7f7, false},
    IconGlyph{IconKind::groups, "groups", 0xf233, false},
    IconGlyph{IconKind::gridView, "grid_view", 0xe9b0, false},
    IconGlyph{IconKind::history, "history", 0xe889, false},
    IconGlyph{IconKind::cartCheckout, "shopping_cart_checkout", 0xeb88, false},
    IconGlyph{IconKind::payments, "payments", 0xef63, false},
    IconGlyph{IconKind::trendingUp, "trending_up", 0xe8e5, false},
    IconGlyph{IconKind::verified, "verified", 0xef76, false},
    IconGlyph{IconKind::campaign, "campaign", 0xef49, false},
    IconGlyph{IconKind::checkCircle, "check_circle", 0xe86c, false},
    IconGlyph{IconKind::barChart, "bar_chart", 0xe26b, false},
    IconGlyph{IconKind::cloudSync, "cloud_sync", 0xeb5a, false},
    IconGlyph{IconKind::showChart, "show_chart", 0xe6e1, false},
    IconGlyph{IconKind::chevronLeft, "chevron_left", 0xe5cb, kMirrors},
    IconGlyph{IconKind::chevronRight, "chevron_right", 0xe5cc, kMirrors},
    IconGlyph{IconKind::savings, "savings", 0xe2eb, false},
    IconGlyph{IconKind::edit, "edit", 0xe3c9, false},
    IconGlyph{IconKind::add, "add", 0xe145, false},
    IconGlyph{IconKind::remove, "remove", 0xe15b, false},
};

// Tests the rule that icon() depends on, that a row's index equals its kind's number. It is
// constexpr so that the test can run during compilation and cost nothing at run time.
constexpr bool inKindOrder()
{
    // Compares each row with the kind numbered like its position. If the rows of home and refresh
    // were exchanged, index 1 would hold refresh while IconKind(1) is home, and the result would
    // be false.
    for (std::size_t i = 0; i < kGlyphs.size(); ++i)
        if (kGlyphs[i].kind != IconKind(i))
            return false;
    // The loop walks only the rows that are there, so the length is compared separately. Kinds
    // count from zero, hence the added one: a last kind numbered 9 would call for ten rows.
    return kGlyphs.size() == std::size_t(kLastIconKind) + 1;
}
static_assert(inKindOrder(), "one glyph per icon kind, in the kinds' order");

} // namespace

// Finds the glyph in constant time. The reference points into a table that lives as long as the
// program, so callers may keep it and need not copy it.
const IconGlyph& icon(IconKind kind)
{
    // The index is not range-checked, so the kind must have a row; a number cast to IconKind has
    // to be checked by the caller first.
    return kGlyphs[std::size_t(kind)];
}

} // namespace tv
