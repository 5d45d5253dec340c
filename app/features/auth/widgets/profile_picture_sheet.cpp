/*
 * Builds a bottom sheet with up to two picture sources and reports the one chosen. Each option is
 * a button that paints its own circle, icon and caption. A click first closes the sheet and then
 * emits sourceChosen, while closing it in another way emits nothing from here.
 */
#include "profile_picture_sheet.h"

#include "core/services/entity_media_service.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {

namespace {
constexpr int kCircle = 64;
constexpr int kCaption = 26;

// One choice: a tinted circle with its icon over its name.
class SourceOption : public QPushButton {
public:
    SourceOption(const QString& name, IconKind icon, QWidget* parent) : QPushButton(name, parent), m_icon(icon)
    {
        setCursor(Qt::PointingHandCursor);
        // The height is 64 + 26 + 8 = 98; the caption starts at 70 and ends at 96, so it fits with
        // 2 px to spare.
        setFixedSize(96, kCircle + kCaption + 8);
        setAccessibleName(name);
        KitTheme::follow(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = KitTheme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor halo = c.primary;
        halo.setAlphaF(underMouse() ? 0.22 : 0.12);
        const QRectF circle((width() - kCircle) / 2.0, 0, kCircle, kCircle);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(circle);
        // An inset of 18 on each side leaves a 28 px icon in the 64 px circle.
        paintIcon(p, m_icon, circle.adjusted(18, 18, -18, -18), c.primary);
        QFont caption = font();
        caption.setPixelSize(14);
        caption.setWeight(QFont::DemiBold);
        p.setFont(caption);
        p.setPen(c.bodyLarge);
        p.drawText(QRectF(0, kCircle + 6, width(), kCaption), Qt::AlignHCenter | Qt::AlignTop, text());
    }
    void enterEvent(QEnterEvent* e) override
    {
        QPushButton::enterEvent(e);
        // The halo's strength depends on underMouse(), so entering and leaving must each trigger a
        // repaint.
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QPushButton::leaveEvent(e);
        update();
    }

private:
    IconKind m_icon;
};
} // namespace

ProfilePictureSheet::ProfilePictureSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("profilePictureSheet");
    auto* content = contentLayout();
    content->setSpacing(18);
    auto* title = textLabel(translate(QStringLiteral("Select Profile Picture")), "title", panel(), Qt::AlignHCenter);
    title->setObjectName("sheetTitle");
    content->addWidget(title);

    m_camera = new SourceOption(translate(QStringLiteral("Camera")), IconKind::camera, panel());
    m_camera->setObjectName("cameraOption");
    // Offered only where this PC can take a photo; the files are always there.
    m_camera->setVisible(EntityMediaService::canTakePhotos());
    m_gallery = new SourceOption(translate(QStringLiteral("Gallery")), IconKind::image, panel());
    m_gallery->setObjectName("galleryOption");
    // The stretches on both sides centre the options. A box layout skips hidden widgets, so the
    // gallery stands alone in the middle when the camera is not offered.
    auto* options = new QHBoxLayout;
    options->setSpacing(32);
    options->addStretch(1);
    options->addWidget(m_camera);
    options->addWidget(m_gallery);
    options->addStretch(1);
    content->addLayout(options);
    content->addSpacing(8);

    for (auto [option, camera] : {std::pair{m_camera, true}, std::pair{m_gallery, false}}) {
        // The flag is copied into the lambda, since the pair it comes from is gone by the time of
        // a click.
        connect(option, &QPushButton::clicked, this, [this, camera = camera] {
            // The sheet closes before the signal goes out, so a receiver can open its own window
            // without this one in front. Deletion on close is deferred to the event loop, so the
            // object still exists for the emit.
            accept();
            emit sourceChosen(camera);
        });
    }
}

ProfilePictureSheet* ProfilePictureSheet::open(QWidget* parent)
{
    auto* sheet = new ProfilePictureSheet(parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The static open() hides the base class's method of that name, hence the qualified call. It
    // returns at once, so the pointer handed back is good only until the sheet closes and is
    // deleted.
    sheet->QDialog::open();
    return sheet;
}

} // namespace tv

#include "moc_profile_picture_sheet.cpp"
