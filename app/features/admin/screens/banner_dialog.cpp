/*
 * Builds the form that adds or edits one dashboard banner and turns its fields back into a record.
 * The constructor fills the fields from the banner being edited, or from a blank one, and selects
 * its colour from the same table that bannerPalette hands out. Confirming asks record for a
 * banner, emits it through bannerConfirmed and closes the dialog. Nothing is stored here: whoever
 * receives the signal does the saving.
 */
#include "banner_dialog.h"

#include "console_list_widgets.h"

#include <QtCore/QDateTime>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <array>

namespace tv::admin {

namespace {

// The position in this table is also the row in the colour choice, so reordering it changes the
// default, which is row 0. The values are 0xAARRGGBB with full alpha and are compared whole with a
// banner's colorCode.
constexpr std::array<BannerColour, 15> kBannerColours{{
    {"Electric Blue", 0xFF2563EB},
    {"Vivid Purple", 0xFF9333EA},
    {"Glowing Emerald", 0xFF059669},
    {"Neon Rose / Red", 0xFFE11D48},
    {"Vibrant Orange", 0xFFEA580C},
    {"Golden Yellow", 0xFFD97706},
    {"Sky Blue Glow", 0xFF0284C7},
    {"Hot Pink", 0xFFDB2777},
    {"Deep Indigo", 0xFF4F46E5},
    {"Bright Green", 0xFF16A34A},
    {"Vivid Teal", 0xFF0D9488},
    {"Silver Shine", 0xFF64748B},
    {"Midnight Black", 0xFF000000},
    {"Classic Red", 0xFFDC2626},
    {"Dark Rust Glow", 0xFF7C2D12},
}};

// The label serves three times: as the caption above, as the placeholder while the field is empty
// and as the name read by assistive tools. The parent owns both widgets; the column only places
// them.
QLineEdit* bannerDialogField(const QString& label, const char* name, const QString& text, QVBoxLayout* column, QWidget* parent)
{
    auto* caption = new QLabel(label, parent);
    caption->setProperty("consoleRole", QStringLiteral("muted"));
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    column->addWidget(caption);
    column->addWidget(field);
    return field;
}

// Draws a 14 pixel disc inset by 1 in a 16 pixel square, so the outline is not cut at the edge. A
// new pixmap holds undefined pixels, hence the transparent fill before painting.
QIcon bannerColourSwatch(quint32 argb)
{
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x94A3B8), 1));
    p.setBrush(QColor::fromRgba(argb));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    return QIcon(swatch);
}

} // namespace

// The span refers to the constant table, so it stays valid for the whole run and callers need not
// copy it.
std::span<const BannerColour> bannerPalette()
{
    return kBannerColours;
}

// The editing parameter is moved into m_editing before the body runs, so everything below must
// read the member. Whether it holds a banner decides the heading, the confirm button's text and
// how record starts.
BannerDialog::BannerDialog(const ConsolePalette& palette, std::optional<AdminDashboardBanner> editing, QWidget* parent)
    : QDialog(parent), m_editing(std::move(editing))
{
    setObjectName("bannerDialog");
    const QString heading = m_editing ? QStringLiteral("Edit Banner") : QStringLiteral("Add Banner");
    setWindowTitle(heading);
    setStyleSheet(consoleListStyleSheet(palette));
    setMinimumWidth(340);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(10);
    auto* title = new QLabel(heading, this);
    title->setObjectName("bannerDialogTitle");
    title->setProperty("consoleRole", QStringLiteral("heading"));
    outer->addWidget(title);

    // The fields scroll when the window leaves the dialog too little height for them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("bannerDialogScroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(6);
    // Naming buttonText and buttonLink here blanks them for a new banner, whatever defaults the
    // struct gives them. The other fields shown keep the struct's defaults.
    const AdminDashboardBanner shown = m_editing.value_or(AdminDashboardBanner{.buttonText = {}, .buttonLink = {}});
    m_title = bannerDialogField(QStringLiteral("Title"), "bannerTitleField", shown.title, column, body);
    m_subtitle = bannerDialogField(QStringLiteral("Subtitle"), "bannerSubtitleField", shown.subtitle, column, body);
    m_buttonText = bannerDialogField(QStringLiteral("Button Text"), "bannerButtonTextField", shown.buttonText, column, body);
    m_buttonLink = bannerDialogField(QStringLiteral("Button Link"), "bannerButtonLinkField", shown.buttonLink, column, body);
    auto* colourCaption = new QLabel(QStringLiteral("Banner Color"), body);
    colourCaption->setProperty("consoleRole", QStringLiteral("muted"));
    column->addWidget(colourCaption);
    m_colour = new QComboBox(body);
    m_colour->setObjectName("bannerColourChoice");
    m_colour->setAccessibleName(QStringLiteral("Banner Color"));
    int initial = 0;
    // Each item carries its colour as data, which record reads back, so the label is for display
    // only. Editing a banner with colorCode 0xFF059669 matches at i = 2 and opens on Glowing
    // Emerald; without a match row 0 stays selected.
    for (int i = 0; i < int(kBannerColours.size()); ++i) {
        m_colour->addItem(bannerColourSwatch(kBannerColours[i].argb), QLatin1String(kBannerColours[i].label), kBannerColours[i].argb);
        if (m_editing && m_editing->colorCode == kBannerColours[i].argb)
            initial = i;
    }
    m_colour->setCurrentIndex(initial);
    column->addWidget(m_colour);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("bannerDialogCancel");
    cancel->setProperty("consoleRole", QStringLiteral("plain"));
    m_confirm = consolePrimaryButton(m_editing ? QStringLiteral("Save") : QStringLiteral("Add"), std::nullopt, this);
    m_confirm->setObjectName("bannerDialogConfirm");
    // As the default button it is also pressed by Enter in one of the text fields.
    m_confirm->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(m_confirm);
    outer->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
}

// Only the title and the button text are required, and a single space counts as filled because
// nothing is trimmed. Taking the time as a parameter makes the result depend on the fields and the
// argument alone: 1700000000000 gives a new banner the id "1700000000000".
std::optional<AdminDashboardBanner> BannerDialog::record(qint64 nowMs) const
{
    if (m_title->text().isEmpty() || m_buttonText->text().isEmpty())
        return std::nullopt;
    AdminDashboardBanner banner;
    // Starting from the whole record also keeps the id and the active flag, so the result still
    // stands for the same banner.
    if (m_editing) {
        // Only the texts and the colour are the dialog's; the images, type and fit stay.
        banner = *m_editing;
    } else {
        banner.id = QString::number(nowMs);
        banner.active = true;
        banner.bannerType = QStringLiteral("image");
        banner.imageFit = QStringLiteral("contain");
        banner.desktopImageUrl.reset();
        banner.mobileImageUrl.reset();
        banner.imageUrl.reset();
    }
    banner.title = m_title->text();
    banner.subtitle = m_subtitle->text();
    banner.buttonText = m_buttonText->text();
    banner.buttonLink = m_buttonLink->text();
    banner.colorCode = m_colour->currentData().toUInt();
    return banner;
}

// An incomplete form leaves the dialog open and emits nothing. The signal goes out before accept,
// so its receivers run while the dialog is still open.
void BannerDialog::confirm()
{
    const std::optional<AdminDashboardBanner> banner = record(QDateTime::currentMSecsSinceEpoch());
    if (!banner)
        return;
    emit bannerConfirmed(*banner);
    accept();
}

} // namespace tv::admin
