/*
 * Builds the More tab once, in the constructor, and afterwards changes only what depends on the
 * active business. The build functions create the header, cards, links and foot and leave the
 * labels and logo in members. refresh() fills those members from businessProvider(), first at the
 * end of construction and then on every change it reports. Taps go straight to a sheet, a dialog,
 * the router or an external address. Buttons made from the tables are also filed in m_controls
 * under their untranslated label, which control() looks up.
 */
#include "more_screen.h"

#include "core/config/build_settings.h"
#include "core/routing/router_provider.h"
#include "core/services/entity_media_service.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/utils/two_line_caption.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/icons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "features/auth/widgets/user_profile_editor_dialog.h"
#include "features/business/services/business_logo_storage.h"
#include "features/business/state/business_notifier.h"
#include "features/more/widgets/about_help_actions.h"
#include "features/more/widgets/edit_business_sheet.h"
#include "features/more/widgets/refer_friend_row.h"
#include "features/more/widgets/referral_banner_card.h"
#include "features/more/widgets/social_round_button.h"
#include "features/recycle_bin/widgets/recycle_bin_sheet.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/business_selection_sheet.h"
#include "features/shell/widgets/frame_actions.h"
#include "features/shell/widgets/mobile_tab_bar.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;

// The same colour is written out by hand in two style sheets: #5F5AF6 as the header gradient's
// first stop and rgba(95,90,246,...) behind the switch button, since 0x5F, 0x5A and 0xF6 are 95,
// 90 and 246. Change all three together.
const QColor kMoreBrand(0x5F, 0x5A, 0xF6);

// One row of the table in buildLinks().
struct MoreLink {
    // English text: translated for display, but used untranslated as the key in m_controls and to
    // tell the rows without a route apart. nullptr marks the place where the ReferFriendRow goes.
    const char* label;
    IconKind icon;
    const char* route; // nullptr: the row does something else
};

// This and the next two helpers return colour text to be put into style sheets. moreMuted() is
// also turned into a QColor for icons, so its result has to stay a form that QColor can parse.
QString moreSurface(bool dark)
{
    return dark ? QStringLiteral("#1F2937") : QStringLiteral("#FFFFFF");
}
QString moreInk(bool dark)
{
    return dark ? QStringLiteral("#F9FAFB") : QStringLiteral("#111827");
}
QString moreMuted(bool dark)
{
    return dark ? QStringLiteral("#9CA3AF") : QStringLiteral("#6B7280");
}

// A label that lets taps through to the button it sits on.
QLabel* moreInnerLabel(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    // The label covers part of a button; with this attribute Qt delivers mouse events to the
    // widget beneath, so the whole button area reacts as one.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Callers that set their own style sheet replace this one entirely, which is why their sheets
    // repeat the transparent background.
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QLabel* moreIconLabel(IconKind icon, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The icon is rendered to a pixmap here, so its colour and size are fixed from then on. A
    // different colour needs a new pixmap.
    label->setPixmap(makeIcon(icon, color).pixmap(size, size));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

} // namespace

// The build functions must run before refresh(), because refresh() writes to m_name, m_type,
// m_since and m_logo without checking them for null. Light or dark is read while building, and
// refresh() does not restyle anything.
MoreScreen::MoreScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("moreScreen");
    const bool dark = isDarkProvider();
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
    // The rule names the object, so the background applies to this widget and is not inherited by
    // the cards and labels inside it.
    setStyleSheet(QStringLiteral("#moreScreen { background: %1; }").arg(dark ? QStringLiteral("#111827") : QStringLiteral("#F3F4F6")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* body = new QWidget;
    body->setObjectName("moreBody");
    body->setStyleSheet(QStringLiteral("#moreBody { background: transparent; }"));
    auto* centred = new QHBoxLayout(body);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* columnHost = new QWidget(body);
    columnHost->setObjectName("moreColumn");
    // On wide windows the column stops growing at kMaxContentWidth and stays in the middle: with
    // 1200 pixels available it takes 960 and leaves 120 on either side.
    columnHost->setMaximumWidth(kMaxContentWidth);
    centred->addWidget(columnHost, 1);
    auto* column = new QVBoxLayout(columnHost);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(14);
    // The header goes straight into the column, which has no side margins, so it spans the full
    // width. The cards go into the inner layout, which insets them by 16 pixels.
    column->addWidget(buildHeader());
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(16, 0, 16, 0);
    inner->setSpacing(14);
    inner->addWidget(buildBusinessCard());
    inner->addWidget(buildActionCards());
    auto* banner = new ReferralBannerCard(columnHost);
    banner->setObjectName("moreReferralBanner");
    inner->addWidget(banner);
    inner->addWidget(buildLinks());
    inner->addWidget(buildFoot());
    column->addLayout(inner);
    column->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("moreScroll");
    scroll->setWidget(body);
    // The body follows the viewport's width instead of keeping its own. With the horizontal bar
    // switched off below, contents have to shrink to fit, hence the Ignored size policies on the
    // text labels.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Keeps the viewport from filling itself with the palette colour, so the screen's own
    // background shows between the cards.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    // Added to the outer layout and not to the scrolled body, so the bar stays in place while the
    // header and cards scroll.
    outer->addWidget(buildBottomBar());

    // With this as the receiver, Qt drops the connection when the screen is destroyed, so the
    // provider never calls into a deleted screen.
    connect(&businessProvider(), &Notifier::changed, this, &MoreScreen::refresh);
    refresh();
}

// The header is created without a parent and gets one when the constructor adds it to the column.
// The other build functions whose widgets go into the column work the same way.
QWidget* MoreScreen::buildHeader()
{
    auto* header = new QFrame;
    header->setObjectName("moreHeader");
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#moreHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #5F5AF6, stop:1 #7C3AED); "
                                         "border-bottom-left-radius: 24px; border-bottom-right-radius: 24px; }"));
    header->setMinimumHeight(76);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);
    auto* pill = new QFrame(header);
    pill->setObjectName("moreHeaderPill");
    pill->setStyleSheet(QStringLiteral("#moreHeaderPill { background: rgba(255,255,255,0.18); border-radius: 18px; }"));
    auto* pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(4, 2, 10, 2);
    pillRow->setSpacing(4);
    auto* menu = new QToolButton(pill);
    menu->setObjectName("moreMenu");
    menu->setIcon(makeIcon(IconKind::menu, Qt::white));
    menu->setAutoRaise(true);
    menu->setToolTip(translate(QStringLiteral("Menu")));
    connect(menu, &QToolButton::clicked, this, [this] { AppDrawer::open(this); });
    pillRow->addWidget(menu);
    auto* separator = new QFrame(pill);
    separator->setFixedSize(1, 20);
    separator->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.5);"));
    pillRow->addWidget(separator);
    auto* chooser = new QPushButton(pill);
    chooser->setObjectName("moreBusinessChooser");
    chooser->setFlat(true);
    chooser->setCursor(Qt::PointingHandCursor);
    chooser->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    auto* chooserRow = new QHBoxLayout(chooser);
    chooserRow->setContentsMargins(4, 0, 0, 0);
    chooserRow->setSpacing(4);
    auto* word = moreInnerLabel(translate(QStringLiteral("Business")), chooser, "moreBusinessWord");
    // Replaces the sheet from moreInnerLabel(), so the transparent background is stated again.
    word->setStyleSheet(QStringLiteral("background: transparent; color: white; font-weight: bold;"));
    chooserRow->addWidget(word);
    chooserRow->addWidget(moreIconLabel(IconKind::arrowDown, Qt::white, 16, chooser));
    // A QPushButton takes its size hint from its own text and icon, both empty here, and not from
    // a layout placed inside it. Without this minimum the word and the arrow could be squeezed or
    // cut.
    chooser->setMinimumSize(chooserRow->sizeHint());
    connect(chooser, &QPushButton::clicked, this, [this] { BusinessSelectionSheet::show(this); });
    pillRow->addWidget(chooser);
    row->addWidget(pill);
    row->addStretch(1);
    // Decoration only: the medal and the bell have no action of their own.
    for (const auto& [name, icon] : {std::pair{"moreMedal", IconKind::star}, std::pair{"moreBell", IconKind::bell}}) {
        auto* badge = moreIconLabel(icon, Qt::white, 18, header);
        badge->setObjectName(QLatin1String(name));
        // A radius of 17 on a 34-pixel square gives a full circle; change both numbers together.
        badge->setFixedSize(34, 34);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.18); border-radius: 17px;"));
        row->addWidget(badge);
    }
    return header;
}

// The whole card is one button that opens the editor, with the switch button nested inside it. The
// labels are created empty, and refresh() supplies their text.
QWidget* MoreScreen::buildBusinessCard()
{
    const bool dark = isDarkProvider();
    m_card = new QPushButton;
    m_card->setObjectName("moreBusinessCard");
    m_card->setCursor(Qt::PointingHandCursor);
    m_card->setStyleSheet(QStringLiteral("#moreBusinessCard { background: %1; border-radius: 18px; border: 1px solid %2; text-align: left; }")
                              .arg(moreSurface(dark), dark ? QStringLiteral("#374151") : QStringLiteral("#E5E7EB")));
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* logoBox = new QWidget(m_card);
    logoBox->setFixedSize(62, 62);
    // The attribute covers the children too, so taps on the logo and the pencil also count as taps
    // on the card.
    logoBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_logo = new EntityAvatar(logoBox);
    m_logo->setObjectName("moreBusinessLogo");
    m_logo->setGeometry(0, 0, 56, 56);
    m_logo->setRadius(28);
    m_logo->setSquare(true, 14);
    m_logo->setBackgroundColor(kMoreBrand);
    m_logo->setForegroundColor(QColor(Qt::white));
    auto* pencil = moreIconLabel(IconKind::edit, Qt::white, 11, logoBox);
    // The badge overlaps the logo's lower right corner: it starts at 42, inside the 56-pixel logo,
    // and ends at 42 + 20 = 62, exactly the edge of the box. Enlarging it means enlarging logoBox,
    // or it is clipped.
    pencil->setGeometry(42, 42, 20, 20);
    pencil->setAlignment(Qt::AlignCenter);
    pencil->setStyleSheet(QStringLiteral("background: #0EA5E9; border-radius: 10px; border: 2px solid white;"));
    row->addWidget(logoBox);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    m_name = moreInnerLabel(QString(), m_card, "moreBusinessName");
    m_name->setStyleSheet(QStringLiteral("background: transparent; font-size: 16px; font-weight: bold; color: %1;").arg(moreInk(dark)));
    m_name->setMinimumWidth(40);
    // Ignored lets the label become narrower than its text, so a long name is cut instead of
    // forcing the card wider than the window. The minimum of 40 pixels keeps part of it in view.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(moreIconLabel(IconKind::edit, kMoreBrand, 14, m_card));
    texts->addLayout(nameRow);
    // Adds an icon and label row under the name. The label comes in as a reference to a pointer,
    // so each call sets m_type or m_since directly for refresh() to use.
    const auto line = [&](IconKind icon, QLabel*& label, const char* name) {
        auto* r = new QHBoxLayout;
        r->setSpacing(6);
        r->addWidget(moreIconLabel(icon, QColor(moreMuted(dark)), 14, m_card));
        label = moreInnerLabel(QString(), m_card, name);
        label->setStyleSheet(QStringLiteral("background: transparent; font-size: 12px; color: %1;").arg(moreMuted(dark)));
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        r->addWidget(label, 1);
        texts->addLayout(r);
    };
    line(IconKind::category, m_type, "moreBusinessType");
    line(IconKind::calendar, m_since, "moreBusinessSince");
    row->addLayout(texts, 1);
    // As a child button it takes its own clicks, so a tap here opens the business list without
    // also opening the editor behind it.
    auto* swap = new QToolButton(m_card);
    swap->setObjectName("moreBusinessSwitch");
    swap->setIcon(makeIcon(IconKind::swap, kMoreBrand));
    swap->setToolTip(translate(QStringLiteral("Switch business")));
    swap->setFixedSize(38, 38);
    swap->setStyleSheet(QStringLiteral("QToolButton { background: rgba(95,90,246,0.12); border: none; border-radius: 19px; }"));
    connect(swap, &QToolButton::clicked, this, [this] { BusinessSelectionSheet::show(this); });
    row->addWidget(swap);
    // The button does not take its height from the layout, so the number is worked out by hand: 12
    // top margin + 62 logo box + 12 bottom margin = 86.
    m_card->setMinimumHeight(86);
    // The active business is read at the moment of the tap, not when the card is built, so after a
    // switch the editor gets the new one.
    connect(m_card, &QPushButton::clicked, this, [this] {
        // No active business: nothing to edit.
        EditBusinessSheet::show(this, businessProvider().state().activeBusiness());
    });
    return m_card;
}

QWidget* MoreScreen::buildActionCards()
{
    const bool dark = isDarkProvider();
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // Each label is both the translation key and the key in m_controls, so rewording one also
    // changes what control() must be asked for.
    const std::tuple<const char*, IconKind, QColor, std::function<void()>> cards[] = {
        {"RECYCLE BIN", IconKind::deleteSweep, QColor(0xEF, 0x44, 0x44), [this] { showRecycleBinSheet(this); }},
        {"MULTI DEVICES", IconKind::devices, QColor(0x0E, 0xA5, 0xE9), [this] { FrameActions::openMultiDevice(this); }},
        {"BACKUP", IconKind::cloudUpload, QColor(0x10, 0xB9, 0x81), [] { startDetached(routerProvider().push(QStringLiteral("/backup"))); }},
    };
    for (const auto& [label, icon, color, action] : cards) {
        auto* card = new QPushButton(host);
        card->setObjectName("moreActionCard");
        card->setCursor(Qt::PointingHandCursor);
        card->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 16px; border: 1px solid %2; }")
                                .arg(moreSurface(dark), dark ? QStringLiteral("#374151") : QStringLiteral("#E5E7EB")));
        card->setMinimumHeight(92);
        // With their own widths ignored and an equal stretch of 1, the three cards share the row
        // evenly however long the translated labels are.
        card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(6, 10, 6, 10);
        inside->setSpacing(6);
        auto* mark = moreIconLabel(icon, color, 24, card);
        mark->setAlignment(Qt::AlignCenter);
        inside->addWidget(mark);
        auto* text = moreInnerLabel(translate(QLatin1String(label)), card);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        // Leaves room for two lines plus 4 pixels: a line spacing of 15 gives 34. The metrics are
        // taken before the style sheet below sets the font to 11px.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 4);
        text->setStyleSheet(QStringLiteral("background: transparent; font-size: 11px; font-weight: bold; color: %1;").arg(moreInk(dark)));
        inside->addWidget(text);
        // connect() stores its own copy of the action, so it still works after the local table is
        // gone.
        connect(card, &QPushButton::clicked, this, action);
        m_controls.insert(QLatin1String(label), card);
        row->addWidget(card, 1);
    }
    return host;
}

// Turns the table into rows, in table order. A row with a route pushes it; one without needs a
// branch of its own further down, matched by its English label, or a tap on it does nothing.
QWidget* MoreScreen::buildLinks()
{
    const bool dark = isDarkProvider();
    auto* card = new QFrame;
    card->setObjectName("moreLinks");
    card->setStyleSheet(QStringLiteral("#moreLinks { background: %1; border-radius: 16px; border: 1px solid %2; }")
                            .arg(moreSurface(dark), dark ? QStringLiteral("#374151") : QStringLiteral("#E5E7EB")));
    auto* list = new QVBoxLayout(card);
    list->setContentsMargins(4, 4, 4, 4);
    list->setSpacing(0);
    const MoreLink links[] = {
        {"Voucher System & Ledgers", IconKind::receiptLong, "/vouchers"},
        {"Accounting Reports (Day Book, Trial Balance)", IconKind::assessment, "/vouchers/reports"},
        {"Business Partnership Module", IconKind::handshake, "/partnership"},
        {"FBR Digital Invoicing System", IconKind::verified, "/fbr-settings"},
        {nullptr, IconKind::people, nullptr}, // the refer-a-friend row
        {"KYC", IconKind::idCard, nullptr},
        {"Change Login PIN", IconKind::dialpad, "/pin-setup"},
        {"My Profile & Picture", IconKind::account, nullptr},
        {"Settings", IconKind::settings, "/settings"},
        {"Help & Support", IconKind::help, "/help-support"},
        {"About Us", IconKind::info, "/about-us"},
        {"Logout", IconKind::logout, nullptr},
    };
    const QColor danger(0xEF, 0x44, 0x44);
    bool first = true;
    for (const MoreLink& link : links) {
        // The divider is put in front of every entry but the first, so the list neither starts nor
        // ends with a line: 12 entries give 11 dividers.
        if (!first) {
            auto* divider = new QFrame(card);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(dark ? QStringLiteral("#374151") : QStringLiteral("#F3F4F6")));
            list->addWidget(divider);
        }
        first = false;
        // The refer row is a widget of its own that handles its own taps. It is not put into
        // m_controls, so control() does not find it.
        if (!link.label) {
            auto* refer = new ReferFriendRow(card);
            refer->setObjectName("moreReferRow");
            list->addWidget(refer);
            continue;
        }
        // Comparisons and the m_controls key use the English text, so behaviour does not change
        // with the chosen language.
        const QString english = QLatin1String(link.label);
        const bool isLogout = english == QLatin1String("Logout");
        auto* row = new QPushButton(card);
        row->setObjectName("moreLinkRow");
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 12px; } QPushButton:hover { background: %1; }")
                               .arg(dark ? QStringLiteral("#273244") : QStringLiteral("#F9FAFB")));
        row->setMinimumHeight(48);
        auto* inside = new QHBoxLayout(row);
        inside->setContentsMargins(12, 6, 12, 6);
        inside->setSpacing(12);
        inside->addWidget(moreIconLabel(link.icon, isLogout ? danger : kMoreBrand, 20, row));
        // One line, cut with an ellipsis on a narrow window.
        auto* text = new ElidedLabel(translate(english), "bodyLarge", 1, row);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Lets the label shrink below the width of its text, which is what gives the ellipsis a
        // chance to appear.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->setStyleSheet(QStringLiteral("background: transparent; font-size: 14px; color: %1;").arg(isLogout ? danger.name() : moreInk(dark)));
        inside->addWidget(text, 1);
        inside->addWidget(moreIconLabel(IconKind::chevronRight, QColor(moreMuted(dark)), 18, row));
        if (link.route) {
            const QString route = QLatin1String(link.route);
            connect(row, &QPushButton::clicked, this, [route] { startDetached(routerProvider().push(route)); });
        } else if (english == QLatin1String("KYC")) {
            connect(row, &QPushButton::clicked, this, [this] {
                SnackBar::show(this, translate(QStringLiteral("KYC Verification coming soon!")), SnackKind::info, 2s);
            });
        } else if (english == QLatin1String("My Profile & Picture")) {
            connect(row, &QPushButton::clicked, this, [this] { showUserProfileEditorDialog(this); });
        } else if (isLogout) {
            // logout() is a coroutine and a click handler cannot await it, so it is started
            // detached; its own flag handles repeated taps.
            connect(row, &QPushButton::clicked, this, [this] { startDetached(logout()); });
        }
        m_controls.insert(english, row);
        list->addWidget(row);
    }
    return card;
}

// Shows a button for each contact address that is set, then the version. If none is set, the
// heading and the button row are left out, and the version line stands alone.
QWidget* MoreScreen::buildFoot()
{
    const bool dark = isDarkProvider();
    auto* foot = new QWidget;
    foot->setObjectName("moreFoot");
    auto* column = new QVBoxLayout(foot);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(10);
    // A button whose address is not set is left out rather than opening a made-up one.
    const QString chat = supportHelplineNumber().trimmed().isEmpty() ? QString() : whatsAppChatBase() + helplineForChat(supportHelplineNumber());
    // Here an empty address means not set. The two page addresses are trimmed, so one made of
    // spaces counts as empty too; chat has had the same test applied to the helpline number above.
    const std::tuple<const char*, IconKind, SocialRoundButton::Colours, QString, int> buttons[] = {
        {"Chat with support", IconKind::phone, SocialRoundButton::greens(), chat, 0},
        {"Our page", IconKind::campaign, SocialRoundButton::blues(), socialPageUrl().trimmed(), 0},
        {"Video guides", IconKind::forward, SocialRoundButton::reds(), videoGuidesUrl().trimmed(), 1},
    };
    // Created without a parent on purpose: whether it is used is known only after the loop has
    // counted the buttons.
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    row->addStretch(1);
    int shown = 0;
    for (const auto& [label, icon, colours, address, inset] : buttons) {
        if (address.isEmpty())
            continue;
        auto* button = new SocialRoundButton(icon, colours, inset, foot);
        button->setObjectName("moreSocialButton");
        button->setToolTip(translate(QLatin1String(label)));
        button->setAccessibleName(translate(QLatin1String(label)));
        // The table is gone by the time of a click, so the lambda captures its own copy of the
        // address.
        const QString target = address;
        connect(button, &QPushButton::clicked, this, [this, target] { launchSocialUrl(target); });
        m_controls.insert(QLatin1String(label), button);
        row->addWidget(button);
        ++shown;
    }
    row->addStretch(1);
    if (shown > 0) {
        auto* follow = new QLabel(translate(QStringLiteral("Follow us on")), foot);
        follow->setObjectName("moreFollowUs");
        follow->setAlignment(Qt::AlignCenter);
        follow->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: bold; color: %1;").arg(moreMuted(dark)));
        column->addWidget(follow);
        column->addLayout(row);
    } else {
        // The row was never added to a layout, so nothing owns it and it has to be deleted here.
        // It holds just the two stretches, as no button was made.
        delete row;
    }
    // The number is filled in after translation, so a translated text has to keep the %1 mark.
    auto* version = new QLabel(translate(QStringLiteral("Version: %1")).arg(kVersion), foot);
    version->setObjectName("moreVersion");
    version->setAlignment(Qt::AlignCenter);
    version->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(moreMuted(dark)));
    column->addWidget(version);
    return foot;
}

QWidget* MoreScreen::buildBottomBar()
{
    m_bar = new MobileTabBar(MobileTabBar::more, QStringLiteral("moreBottomBar"), QStringLiteral("moreBar_"), this);
    return m_bar;
}

// Writes every text and the logo again from the current state, including the fallbacks, so nothing
// of the previous business remains after a switch or when none is active.
void MoreScreen::refresh()
{
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    // Blank counts as missing: an active business named with spaces alone gives an empty name
    // here, and the label then shows the translated "My Business", as it does when there is no
    // active business.
    const QString name = active ? active->name.trimmed() : QString();
    const QString shownName = name.isEmpty() ? translate(QStringLiteral("My Business")) : name;
    m_name->setText(shownName);
    // The label can be cut on a narrow window, so the tooltip carries the full name.
    m_name->setToolTip(shownName);
    const QString type = active ? active->businessType.trimmed() : QString();
    m_type->setText(type.isEmpty() ? translate(QStringLiteral("General Store")) : type);
    // The date needs an active business, a creation time that is set and a valid value; otherwise
    // N/A is shown. It is converted to local time first, so near midnight the day can differ from
    // the stored one. The pattern asks for a form such as 05 Mar 2024.
    const QString since = active && active->createdAt && active->createdAt->isValid()
        ? shownDateTime(localeProvider().state(), active->createdAt->toLocalTime(), QStringLiteral("dd MMM yyyy"))
        : translate(QStringLiteral("N/A"));
    m_since->setText(translate(QStringLiteral("Since ")) + since);

    std::optional<QString> logo;
    if (active) {
        // The business's own logo address comes first. If it is missing or blank, what
        // BusinessLogoStorage holds for this id is used instead.
        logo = active->logoUrl;
        if (!logo || logo->trimmed().isEmpty())
            logo = BusinessLogoStorage::instance().getLogo(active->id);
        m_logo->setEntityKeyName(EntityMediaService::entityKey(MediaKind::businessLogo, active->id));
    } else {
        // Clears the key, so the avatar is no longer tied to the business shown before.
        m_logo->setEntityKeyName(std::nullopt);
    }
    m_logo->setPhotoUrl(logo);
    // The initial: the business's trimmed name, "B" for a blank one, "M" for "My Business".
    m_logo->setName(active ? (name.isEmpty() ? QStringLiteral("B") : name) : QStringLiteral("My Business"));
}

QPushButton* MoreScreen::control(const QString& label) const
{
    // value() returns a null pointer for an unknown key and adds no entry. The match is exact:
    // "BACKUP" finds its card, "Backup" does not.
    return m_controls.value(label);
}

QToolButton* MoreScreen::barItem(int index) const
{
    // The index is handed on unchecked, so what counts as valid is decided by
    // MobileTabBar::item().
    return m_bar->item(index);
}

// Runs one sign-out at a time. The flag is set before the flow starts and cleared after it ends,
// whether or not the user went through with it, so a later tap can try again.
QCoro::Task<> MoreScreen::logout()
{
    if (m_signingOut)
        co_return;
    // The screen may be destroyed while the sign-out is awaited. The QPointer then turns null, and
    // the member flag is left alone.
    QPointer self(this);
    m_signingOut = true;
    QCoro::Task<bool> signingOut = confirmAndSignOut(this);
    const bool signedOut = co_await std::move(signingOut);
    if (self)
        m_signingOut = false;
    // Uses a local result and the global router, nothing of the screen's, so it also works when
    // the screen has gone in the meantime.
    if (signedOut)
        routerProvider().go(QStringLiteral("/login"));
}

void MoreScreen::launchSocialUrl(const QString& address)
{
    // The task may outlast the screen, so it gets a QPointer, which becomes null on deletion,
    // instead of a plain pointer.
    startDetached(openAboutHelpLink(QPointer<QWidget>(this), address, LinkRefusal::logged));
}

void registerMoreScreenPage()
{
    // Files a factory under the name "MoreScreen". It ignores the parameter map and returns a new
    // screen without a parent, so whoever calls it has to give the widget an owner.
    PageRegistry::instance().add(QStringLiteral("MoreScreen"), [](const QVariantMap&) { return new MoreScreen; });
}

} // namespace tv

#include "moc_more_screen.cpp"
