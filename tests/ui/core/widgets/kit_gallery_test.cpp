// Pictures of every widget of the kit in the light and the dark look, to be looked at.
#include "core/services/entity_media_service.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "kit_test.h"
#include "support/render_png.h"
#include "ui/features/layout_faults.h"

#include <QtCore/QBuffer>
#include <QtGui/QLinearGradient>
#include <QtWidgets/QGridLayout>

namespace tv {
namespace {

// Paints a small picture in memory and hands it back as a PNG data URI, so the avatars below can
// show a photo without a file or a network. The picture is wider than it is high and its white
// disc sits at the exact middle (60, 40), which makes an off-centre crop or a squashed picture
// easy to see.
QString photo()
{
    QImage image(120, 80, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 120, 80);
    g.setColorAt(0, QColor(0xF5, 0x9E, 0x0B));
    g.setColorAt(1, QColor(0xDB, 0x27, 0x77));
    p.fillRect(image.rect(), g);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(60, 40), 18, 18);
    // Painting ends here, before the image is encoded, so that no painter is still active on the
    // image when it is read.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return media_paths::dataUri(QStringLiteral("image/png"), bytes);
}

// One page with the kit's widgets in their various states: the buttons span both columns of row 0,
// the fields stand at the left of row 1, and avatars, spinners and icons at its right. The widgets
// are made without a parent; the layouts hand them to this page, which then deletes them with
// itself.
class Gallery : public QWidget {
public:
    Gallery()
    {
        setProperty("tvRole", "page");
        // A subclass of QWidget does not paint the background a style sheet gives it unless this
        // attribute is set.
        setAttribute(Qt::WA_StyledBackground);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(32, 24, 32, 24);
        grid->setHorizontalSpacing(32);
        grid->setVerticalSpacing(20);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        buttons->addWidget(new KitButton("Save", ButtonKind::filled, IconKind::check));
        buttons->addWidget(new KitButton("Export", ButtonKind::outlined, IconKind::upload));
        buttons->addWidget(new KitButton("Cancel", ButtonKind::text));
        buttons->addWidget(new KitButton("Delete", ButtonKind::danger, IconKind::bin));
        auto* busy = new KitButton("Signing in", ButtonKind::filled);
        busy->setBusy(true);
        buttons->addWidget(busy);
        auto* off = new KitButton("Disabled", ButtonKind::outlined);
        off->setEnabled(false);
        buttons->addWidget(off);
        // The stretch takes the width left over, so the buttons keep their natural size instead of
        // spreading across the page.
        buttons->addStretch(1);
        grid->addLayout(buttons, 0, 0, 1, 2);

        // Designated initializers must stand in the order in which the options are declared, and
        // those left out keep their defaults.
        auto* phone = new LabeledField({.label = "Phone", .hint = "03XX XXXXXXX", .icon = IconKind::phone, .maxLength = 11, .digitsOnly = true});
        auto* email = new LabeledField({.label = "Email", .hint = "you@shop.pk", .icon = IconKind::email});
        email->setText("ali@bazaar.pk");
        auto* address = new LabeledField({.label = "Address", .hint = "Street, area, city", .icon = IconKind::location, .maxLines = 3});
        auto* locked = new LabeledField({.label = "Business ID", .icon = IconKind::idCard});
        locked->setText("TV-0042");
        locked->setEnabled(false);
        auto* fields = new QVBoxLayout;
        fields->setSpacing(14);
        for (QWidget* f : {static_cast<QWidget*>(phone), static_cast<QWidget*>(email), static_cast<QWidget*>(address), static_cast<QWidget*>(locked)})
            fields->addWidget(f);
        fields->addStretch(1);
        grid->addLayout(fields, 1, 0);

        auto* side = new QVBoxLayout;
        side->setSpacing(16);
        auto* avatars = new QHBoxLayout;
        avatars->setSpacing(12);
        // The avatars differ in what they have to draw: a name, neither name nor photo, a photo
        // with and without a name, a lower-case name, a chosen fallback icon. Round and square
        // shapes, borders and a smaller radius are mixed in.
        avatars->addWidget(new EntityAvatar({.name = "Ali", .radius = 24}));
        avatars->addWidget(new EntityAvatar({.radius = 24}));
        avatars->addWidget(new EntityAvatar({.photoUrl = photo(), .name = "Sara", .radius = 24}));
        avatars->addWidget(new EntityAvatar({.name = "khalid", .radius = 24, .isSquare = true, .cornerRadius = 12}));
        avatars->addWidget(new EntityAvatar({.photoUrl = photo(), .radius = 24, .borderWidth = 2, .isSquare = true, .cornerRadius = 14}));
        avatars->addWidget(new EntityAvatar({.name = "Zed", .radius = 24, .borderWidth = 2}));
        avatars->addWidget(new EntityAvatar({.fallbackIcon = IconKind::store, .radius = 24, .isSquare = true, .cornerRadius = 12}));
        avatars->addWidget(new EntityAvatar({.name = "b", .radius = 14}));
        avatars->addStretch(1);
        side->addLayout(avatars);

        auto* spinners = new QHBoxLayout;
        spinners->setSpacing(16);
        spinners->addWidget(new Spinner(20));
        spinners->addWidget(new Spinner(32));
        auto* red = new Spinner(44);
        red->setColor(QColor(0xEF, 0x44, 0x44));
        spinners->addWidget(red);
        spinners->addStretch(1);
        side->addLayout(spinners);

        auto* icons = new QGridLayout;
        icons->setSpacing(10);
        // Counts on the icon kinds running from 0 without gaps up to kLastIconKind; a kind added
        // after that constant would be missing from the pictures.
        const int count = int(kLastIconKind) + 1;
        for (int i = 0; i < count; ++i) {
            auto* cell = new QLabel;
            // The colour is fixed in the pixmap when the page is built, so the look must be
            // applied before a Gallery is made.
            cell->setPixmap(makeIcon(IconKind(i), KitTheme::colors().onSurface, 28).pixmap(28, 28));
            // Nine icons to a row: icon 10 lands in row 1, column 1.
            icons->addWidget(cell, i / 9, i % 9);
        }
        side->addLayout(icons);
        side->addStretch(1);
        grid->addLayout(side, 1, 1);
        // Row 1 takes the spare height, so the buttons stay at the top.
        grid->setRowStretch(1, 1);
    }
};

class KitGalleryTest : public test::KitTest {
protected:
    // The window's picture with the overlay painted over it, as the screen shows both.
    void renderWithOverlay(QWidget& window, QWidget& overlay, const QString& name)
    {
        test::expectSoundLayout(name, window);
        // The picture goes to disk first, is read back, gets the overlay drawn on it and replaces
        // the file. Drawing at (0, 0) fits only an overlay that covers the window from its top
        // left corner.
        const QString path = test::renderPng(window, name, window.width(), window.height());
        QImage picture(path);
        QPainter p(&picture);
        p.drawPixmap(0, 0, overlay.grab());
        p.end();
        picture.save(path);
    }
};

// Writes five pictures for each look: the page, the snack bars, the icons, a bottom sheet and a
// dialog. Little is asserted beyond the snack bar's text and the layout checks; the rest is for
// the eye.
TEST_F(KitGalleryTest, LightAndDark)
{
    for (const bool dark : {false, true}) {
        const QString look = dark ? "dark" : "light";
        // Must come before the gallery is built, because its icons take their colour from the
        // theme in the constructor.
        useTheme(dark);
        Gallery gallery;
        gallery.resize(1100, 640);
        gallery.show();
        test::settle();
        // Thirty seconds keep the bar up while the picture is taken.
        SnackBar::show(&gallery, "Customer saved", SnackKind::info, std::chrono::seconds(30), IconKind::check);
        // The folder of this first picture is kept, so that the strips saved directly below land
        // beside it.
        const QString shots = QFileInfo(test::renderPng(gallery, "kit_gallery_" + look, 1100, 640)).absolutePath();
        EXPECT_EQ(SnackBar::lastText(), "Customer saved");

        // One band of 72 pixels for each of the five kinds, drawn at y = 8, 80, 152, 224 and 296.
        // A further kind needs a higher strip, or it would be painted outside the image.
        QImage strip(600, 5 * 72, QImage::Format_ARGB32);
        strip.fill(gallery.palette().color(QPalette::Window));
        QPainter p(&strip);
        const SnackKind kinds[] = {SnackKind::info, SnackKind::success, SnackKind::error, SnackKind::errorDark, SnackKind::warning};
        int y = 8;
        for (const SnackKind kind : kinds) {
            SnackBar::show(&gallery, "Stock for Basmati rice is running low (3 left)", kind, std::chrono::seconds(30), IconKind::warning);
            p.drawPixmap(16, y, SnackBar::current()->grab());
            y += 72;
        }
        p.end();
        strip.save(shots + "/kit_snack_bars_" + look + ".png");

        // The icons large enough to judge their lines.
        const int count = int(kLastIconKind) + 1;
        // Adding 8 before dividing rounds the number of rows up: 9 icons give one row, 10 give
        // two.
        QImage icons(9 * 72, ((count + 8) / 9) * 72, QImage::Format_ARGB32);
        icons.fill(gallery.palette().color(QPalette::Window));
        QPainter ip(&icons);
        // Each 72 pixel cell holds a 56 pixel icon with a margin of 8 on every side, so icon 10
        // starts at (80, 80).
        for (int i = 0; i < count; ++i)
            paintIcon(ip, IconKind(i), QRectF((i % 9) * 72 + 8, (i / 9) * 72 + 8, 56, 56), KitTheme::colors().onSurface);
        ip.end();
        icons.save(shots + "/kit_icons_" + look + ".png");
        // The last bar still has most of its thirty seconds left and would otherwise show up in
        // the sheet's and the dialog's pictures.
        SnackBar::dismiss();

        // Declared after the gallery, so it is destroyed first; the parent must not be left to
        // delete a child that lives on the stack.
        BottomSheet sheet(&gallery);
        auto* title = new QLabel("Add payment");
        title->setProperty("tvText", "title");
        sheet.contentLayout()->addWidget(title);
        sheet.contentLayout()->addWidget(new LabeledField({.label = "Amount", .hint = "0", .icon = IconKind::category, .digitsOnly = true}));
        sheet.contentLayout()->addWidget(new KitButton("Save payment", ButtonKind::filled, IconKind::check));
        sheet.open();
        test::settle();
        renderWithOverlay(gallery, sheet, "kit_bottom_sheet_" + look);
        // Closed before the dialog opens, so that the next picture shows the dialog alone over the
        // page.
        sheet.reject();

        AppDialog dialog("Delete customer?", &gallery);
        dialog.setTitleIcon(IconKind::bin);
        dialog.setFixedCardWidth(420);
        auto* text = new QLabel("Ali's ledger and his 12 invoices stay in the backup, but he will no longer appear in lists.");
        text->setWordWrap(true);
        text->setProperty("tvText", "bodyMedium");
        dialog.contentLayout()->addWidget(text);
        dialog.addAction("Cancel", ButtonKind::text);
        dialog.addAction("Delete", ButtonKind::danger);
        dialog.open();
        test::settle();
        renderWithOverlay(gallery, dialog, "kit_dialog_" + look);
        dialog.reject();
    }
}

} // namespace
} // namespace tv
