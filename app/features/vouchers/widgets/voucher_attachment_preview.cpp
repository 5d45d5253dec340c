#include "voucher_attachment_preview.h"

namespace tv {

VoucherAttachmentPreview::VoucherAttachmentPreview(const QString&, bool, QWidget* parent) : QWidget(parent) {}

} // namespace tv
