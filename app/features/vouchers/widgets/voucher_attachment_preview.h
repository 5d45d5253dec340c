#pragma once
// The photo of the paper bill attached to a voucher, with a full-screen viewer. The attachment
// may come from another counter, so only a file inside this application's attachments folder is
// opened, and inline pictures are decoded within a size cap; anything else shows the fallback.
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace tv {

class VoucherAttachmentPreview : public QWidget {
    Q_OBJECT
public:
    // An editable preview offers "Remove Photo", which says so by removeRequested.
    VoucherAttachmentPreview(const QString& attachment, bool editable, QWidget* parent = nullptr);

signals:
    void removeRequested();
};

} // namespace tv
