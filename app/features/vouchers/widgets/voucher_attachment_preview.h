#pragma once
// The photo of the paper bill attached to a voucher, with a full-screen viewer. The attachment
// may come from another counter, so only a file inside this application's attachments folder is
// opened, and inline pictures are decoded within a size cap; anything else shows the fallback.
#include <QtCore/QString>
#include <QtWidgets/QFrame>

class QToolButton;

namespace tv {

class VoucherAttachmentImage;
class VoucherAttachmentViewer;

class VoucherAttachmentPreview : public QFrame {
    Q_OBJECT
public:
    // An editable preview offers "Remove Photo", which says so by removeRequested.
    VoucherAttachmentPreview(const QString& attachment, bool editable, QWidget* parent = nullptr);

    const QString& attachment() const { return m_attachment; }
    VoucherAttachmentImage* image() const { return m_image; }
    // Opens the full-screen viewer over the window (what a tap on the picture does).
    VoucherAttachmentViewer* openFullScreenViewer();

signals:
    void removeRequested();

private:
    void restyle();

    QString m_attachment;
    VoucherAttachmentImage* m_image = nullptr;
    QToolButton* m_remove = nullptr;
};

} // namespace tv
