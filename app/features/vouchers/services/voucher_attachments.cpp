#include "voucher_attachments.h"

namespace tv {

QString voucherAttachmentsDir()
{
    return {};
}

std::optional<QString> keepVoucherAttachment(const QString&, QString*)
{
    return std::nullopt;
}

bool isKeptVoucherAttachment(const QString&)
{
    return false;
}

} // namespace tv
