/*
 * Shows an attachment as a card and opens it on request. The constructor chooses between a
 * document tile and a thumbnail from the parsed reference; a picture starts loading at once, while
 * a PDF's bytes are read when it is opened. Both go through bytes(), which keeps the outcome of
 * the read. The card can be deleted while a coroutine waits, so each one holds a QPointer to it
 * and checks that before touching members again. The enlarged view calls back into
 * openExternally(), which writes the decoded picture to a temporary file for the system's viewer.
 */
#include "desktop_attachment_preview.h"

#include "attachment_enlarged_view.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/services/attachment_storage.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/icons.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/snack_bar.h"
#include "reading_edges.h"
#include "l10n/translate.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kPdfRed(0xEF, 0x44, 0x44);
const QColor kPhotoIndigo(0x63, 0x66, 0xF1);
const QColor kPlaceholderGrey(0x9C, 0xA3, 0xAF);
constexpr int kThumbnailHeight = 150;

QLabel* iconLabel(IconKind icon, const QColor& colour, int size, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(makeIcon(icon, colour, size).pixmap(size, size));
    l->setFixedSize(size, size);
    return l;
}

void paintPlaceholder(QPainter& p, const QRectF& box)
{
    paintIcon(p, IconKind::image, QRectF(box.center() - QPointF(20, 20), QSizeF(40, 40)), kPlaceholderGrey);
}

} // namespace

// The picture filling its box (cover), clipped to the rounded corners, with the enlarge badge.
class AttachmentThumbnail : public QWidget {
public:
    // Keeps a reference to the card and asks it for the picture at each paint, so an update() is
    // enough to show a picture that has just loaded. The card has to outlive the thumbnail, which
    // holds because the card passes itself as the parent.
    AttachmentThumbnail(const DesktopAttachmentPreview& card, std::function<void()> onClick, QWidget* parent)
        : QWidget(parent), m_card(card), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("attachmentThumbnail"));
        setFixedHeight(kThumbnailHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(translate(QStringLiteral("Click to enlarge")));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath clip;
        clip.addRoundedRect(box, 10, 10);
        p.setClipPath(clip);
        // Painted first, so it lies behind the placeholder and shows through transparent parts of
        // a picture.
        p.fillRect(box, m_card.isDark() ? QColor(0x2A, 0x26, 0x3D) : QColor(0xF1, 0xF5, 0xF9));
        const QImage& picture = m_card.picture();
        if (picture.isNull()) {
            paintPlaceholder(p, box);
        } else {
            // Scales by the larger of the two ratios, so no edge of the box is left bare. A 400 by
            // 300 picture in a box of 300 by 150 becomes 300 by 225, and the clip cuts 37.5 pixels
            // off the top and the bottom.
            const QSizeF covered = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(box.center() - QPointF(covered.width() / 2, covered.height() / 2), covered), picture);
        }
        // The badge in the bottom corner of the reading direction's end.
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        const QString text = translate(QStringLiteral("Click to enlarge"));
        const int textWidth = QFontMetrics(f).horizontalAdvance(text);
        // The 34 is 7 before the icon, 14 for the icon, 5 between icon and text, and 8 after the
        // text. The text therefore starts at 26 below.
        const QSizeF badge(textWidth + 34, 24);
        const double x = layoutDirection() == Qt::RightToLeft ? box.left() + 8 : box.right() - 8 - badge.width();
        const QRectF b(QPointF(x, box.bottom() - 8 - badge.height()), badge);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawRoundedRect(b, 8, 8);
        paintIcon(p, IconKind::search, QRectF(b.left() + 7, b.top() + 5, 14, 14), Qt::white);
        p.setPen(Qt::white);
        p.drawText(QRectF(b.left() + 26, b.top(), textWidth + 4, b.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        if (hasFocus()) {
            // Clipping goes off so the clip path cannot trim the outline's corners. The box is
            // moved in by one pixel because half of the two-pixel pen falls outside its path.
            p.setClipping(false);
            p.setPen(QPen(kPhotoIndigo, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 10, 10);
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_onClick(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
            m_onClick();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    const DesktopAttachmentPreview& m_card;
    std::function<void()> m_onClick;
};

// The reference is parsed once and never changes afterwards, so the kind of card is settled here.
// Without a remove function no link is made and removeLink() stays null.
DesktopAttachmentPreview::DesktopAttachmentPreview(QString reference, std::function<void()> onRemove, bool dark, QWidget* parent)
    : QFrame(parent), m_reference(AttachmentReference::of(reference)), m_onRemove(std::move(onRemove)), m_dark(dark)
{
    setObjectName(QStringLiteral("attachmentPreview"));
    const QColor border = dark ? QColor(0x3B, 0x36, 0x52) : QColor(0xE2, 0xE8, 0xF0);
    const QColor fill = dark ? QColor(0x25, 0x22, 0x38) : QColor(Qt::white);
    const QColor text = dark ? QColor(0xF1, 0xF5, 0xF9) : QColor(0x1E, 0x29, 0x3B);
    const QColor hint = dark ? QColor(0x94, 0xA3, 0xB8) : QColor(0x64, 0x74, 0x8B);
    // A QLabel is itself a QFrame, so the border rule is tied to the card's object name and the
    // labels inside are told to draw no border.
    setStyleSheet(QStringLiteral("QFrame#attachmentPreview { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "QFrame#attachmentPreview QLabel { background: transparent; border: none; }")
                      .arg(fill.name(), border.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    const QColor accent = isPdf() ? kPdfRed : kPhotoIndigo;
    header->addWidget(iconLabel(isPdf() ? IconKind::pdf : IconKind::image, accent, 18, this));
    auto* title = new QLabel(isPdf() ? translate(QStringLiteral("PDF Document")) : translate(QStringLiteral("Attached Photo / Receipt")), this);
    title->setObjectName(QStringLiteral("attachmentTitle"));
    title->setAlignment(reading_edges::leading());
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(accent.name()));
    header->addWidget(title, 1);
    if (m_onRemove) {
        m_remove = new QPushButton(makeIcon(IconKind::bin, kPdfRed, 16), translate(QStringLiteral("Remove")), this);
        m_remove->setObjectName(QStringLiteral("attachmentRemove"));
        m_remove->setCursor(Qt::PointingHandCursor);
        m_remove->setFlat(true);
        m_remove->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 600; border: none; background: transparent; padding: 2px 4px; }"
                                               "QPushButton:focus { text-decoration: underline; }")
                                    .arg(kPdfRed.name()));
        // The card removes nothing itself and stays as it is; the host's function decides what
        // happens to the entry.
        connect(m_remove, &QPushButton::clicked, this, [this] { m_onRemove(); });
        header->addWidget(m_remove);
    }
    column->addLayout(header);

    if (isPdf()) {
        auto* tile = new QFrame(this);
        tile->setObjectName(QStringLiteral("attachmentPdfTile"));
        tile->setStyleSheet(QStringLiteral("QFrame#attachmentPdfTile { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                .arg((dark ? QColor(0x2A, 0x26, 0x3D) : QColor(0xFE, 0xF2, 0xF2)).name(), border.name()));
        auto* row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(iconLabel(IconKind::pdf, kPdfRed, 32, tile));
        auto* names = new QVBoxLayout;
        auto* name = new QLabel(translate(QStringLiteral("Document Attachment.pdf")), tile);
        name->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(text.name()));
        // An unreadable reference changes only this hint. The Open button still works, and
        // openAttachment() then gives the reason.
        auto* tip = new QLabel(m_reference.isReadable() ? translate(QStringLiteral("Click to view / open document"))
                                                        : translate(QStringLiteral("This document is not available on this device")),
                               tile);
        tip->setObjectName(QStringLiteral("attachmentPdfHint"));
        tip->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(hint.name()));
        name->setAlignment(reading_edges::leading());
        tip->setAlignment(reading_edges::leading());
        names->addWidget(name);
        names->addWidget(tip);
        row->addLayout(names, 1);
        auto* open = new QPushButton(makeIcon(IconKind::download, Qt::white, 16), translate(QStringLiteral("Open")), tile);
        open->setObjectName(QStringLiteral("attachmentOpen"));
        open->setCursor(Qt::PointingHandCursor);
        open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px; padding: 6px 14px; font-weight: 600; }"
                                           "QPushButton:focus { border: 2px solid %2; }")
                                .arg(kPdfRed.name(), text.name()));
        connect(open, &QPushButton::clicked, this, [this] { startDetached(openAttachment()); });
        row->addWidget(open);
        column->addWidget(tile);
    } else {
        // The thumbnail is made before load() starts, so that load() has something to repaint when
        // it ends.
        m_thumbnail = new AttachmentThumbnail(*this, [this] { showEnlargedImage(); }, this);
        column->addWidget(m_thumbnail);
        // QCoro tasks run at once up to their first real wait. With an unreadable reference there
        // is none, so loadFinished can come before the constructor returns; a host that waits for
        // the signal should look at isLoading() first.
        startDetached(load());
    }
}

// A failed read is remembered too: m_read becomes true with m_bytes empty, and later calls give
// none without trying again. An unreadable reference never gets as far as the storage. Calls that
// overlap each do their own read, because m_read is set only after the wait.
QCoro::Task<std::optional<QByteArray>> DesktopAttachmentPreview::bytes()
{
    if (!m_read && m_reference.isReadable()) {
        QPointer<DesktopAttachmentPreview> self(this);
        // A copy in the coroutine's frame, so the text stays valid if the card is deleted during
        // the read.
        const QString text = m_reference.text;
        std::optional<QByteArray> read = co_await AttachmentStorage::readAttachment(text);
        // None here means the card is gone rather than that the read failed; callers tell the two
        // apart with their own QPointer.
        if (!self)
            co_return std::nullopt;
        m_bytes = std::move(read);
        m_read = true;
    }
    co_return m_bytes;
}

QCoro::Task<> DesktopAttachmentPreview::load()
{
    QPointer<DesktopAttachmentPreview> self(this);
    m_loading = true;
    const auto read = co_await bytes();
    if (!self)
        co_return;
    // Bytes that are not a picture decode to a null image, which the thumbnail paints as the
    // placeholder.
    if (read)
        m_picture = QImage::fromData(*read);
    // Cleared before the signal, so listeners find isLoading() false and the picture settled.
    m_loading = false;
    if (m_thumbnail)
        m_thumbnail->update();
    emit loadFinished();
}

void DesktopAttachmentPreview::cannotOpen(const QString& why)
{
    SnackBar::show(window(), translate(QStringLiteral("Could not open attachment: %1")).arg(why), SnackKind::error);
}

QCoro::Task<> DesktopAttachmentPreview::openAttachment()
{
    if (!isPdf()) {
        showEnlargedImage();
        co_return;
    }
    QPointer<DesktopAttachmentPreview> self(this);
    if (!m_reference.isReadable()) {
        cannotOpen(translate(QStringLiteral("it is not one of this business's stored files")));
        co_return;
    }
    const auto read = co_await bytes();
    if (!self)
        co_return;
    // An empty document counts as unreadable and never reaches the viewer.
    if (!read || read->isEmpty()) {
        cannotOpen(translate(QStringLiteral("the document could not be read")));
        co_return;
    }
    // Nothing touches the card after this wait, so it needs no further check. The bytes live in
    // this coroutine's frame, not in the card.
    co_await showPdfDocumentPreview(window(), *read, QStringLiteral("Document Attachment.pdf"), translate(QStringLiteral("PDF Document")));
}

// The view gets the picture as it is now. If loading has not finished it shows the placeholder,
// and it is not updated later.
void DesktopAttachmentPreview::showEnlargedImage()
{
    QPointer<DesktopAttachmentPreview> self(this);
    // The view's parent is the window, so it can outlive the card; the callback therefore holds a
    // QPointer and does nothing once the card is gone.
    auto* view = new AttachmentEnlargedView(m_picture, m_dark, [self] {
        if (self)
            startDetached(self->openExternally());
    }, window());
    // No pointer to the view is kept, so it has to free itself when it closes.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->open();
}

QCoro::Task<> DesktopAttachmentPreview::openExternally()
{
    QPointer<DesktopAttachmentPreview> self(this);
    if (!m_reference.isReadable()) {
        cannotOpen(translate(QStringLiteral("it is not one of this business's stored files")));
        co_return;
    }
    // The enlarged view can ask for this while load() is still waiting, so the bytes are fetched
    // here instead of reporting a failure too early.
    if (m_loading || !m_read) {
        co_await bytes();
        if (!self)
            co_return;
        // load() may not have resumed yet to decode the picture; if it has, its result is kept.
        if (m_picture.isNull() && m_bytes)
            m_picture = QImage::fromData(*m_bytes);
    }
    if (m_picture.isNull()) {
        cannotOpen(translate(QStringLiteral("the picture could not be read")));
        co_return;
    }
    // A fresh encoding of the decoded picture, so the viewer only ever gets a plain image.
    const QString path = QDir::tempPath() + QStringLiteral("/attachment_")
        + QString::number(Clock::instance().now().toMSecsSinceEpoch()) + QStringLiteral(".png");
    // QSaveFile writes beside the target and renames on commit, so the path never holds half a
    // picture. The time in milliseconds keeps the names of successive copies apart.
    QSaveFile file(path);
    // The order matters: commit() runs only if opening and encoding succeeded, and a failure at
    // any step leaves no new file under that path.
    if (!file.open(QIODevice::WriteOnly) || !m_picture.save(&file, "PNG") || !file.commit()) {
        cannotOpen(file.errorString());
        co_return;
    }
    // A platform without this plugin gives null here, and the user is told instead.
    auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
    if (!launcher) {
        cannotOpen(translate(QStringLiteral("no viewer is available")));
        co_return;
    }
    co_await launcher->launch(QUrl::fromLocalFile(path));
}

} // namespace tv

#include "moc_desktop_attachment_preview.cpp"
