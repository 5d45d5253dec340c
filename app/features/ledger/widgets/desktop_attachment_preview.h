#pragma once
// The card that shows a ledger entry's attachment inside the entry detail page and dialog: a
// thumbnail of a picture with an enlarged pan-and-zoom view, or a document tile for a PDF, and a
// "Remove" link when the host gives a remove action. Only inline data and this backend's own
// stored objects are read; any other reference shows the placeholder and is never opened.
#include "features/ledger/services/attachment_reference.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtWidgets/QFrame>

#include <functional>

class QPushButton;

namespace tv {

class AttachmentThumbnail;

class DesktopAttachmentPreview : public QFrame {
    Q_OBJECT
public:
    DesktopAttachmentPreview(QString reference, std::function<void()> onRemove, bool dark, QWidget* parent = nullptr);

    const AttachmentReference& reference() const { return m_reference; }
    bool isPdf() const { return m_reference.isPdf; }
    bool isDark() const { return m_dark; }
    bool isLoading() const { return m_loading; }
    // The attachment's bytes were read and make a picture.
    bool showsPicture() const { return !m_picture.isNull(); }
    const QImage& picture() const { return m_picture; }
    QPushButton* removeLink() const { return m_remove; }

    // A PDF opens in the in-app viewer, a picture in the enlarged view. A reference that cannot
    // be read says so.
    QCoro::Task<> openAttachment();
    void showEnlargedImage();
    // A PNG copy of the picture in the temporary folder, opened by the system's viewer.
    QCoro::Task<> openExternally();

signals:
    void loadFinished();

private:
    QCoro::Task<> load();
    // The attachment's bytes, read once; none when it cannot be read.
    QCoro::Task<std::optional<QByteArray>> bytes();
    void cannotOpen(const QString& why);

    AttachmentReference m_reference;
    std::function<void()> m_onRemove;
    bool m_dark;
    bool m_loading = false;
    std::optional<QByteArray> m_bytes;
    bool m_read = false;
    QImage m_picture;
    AttachmentThumbnail* m_thumbnail = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace tv
