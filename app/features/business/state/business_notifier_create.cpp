// The add-business wizard's operations: the logo it picks and the business it creates.
#include "business_notifier.h"

#include <QtCore/QPointer>

namespace tv {

QCoro::Task<bool> BusinessNotifier::createBusiness(NewBusiness business)
{
    QPointer self(this);
    const bool added = co_await addBusiness(std::move(business));
    if (!self)
        co_return false;
    if (!added) {
        if (state().errorMessage.value_or(QString()).isEmpty())
            setState(state().copyWith({.errorMessage = QStringLiteral("Failed to add business")}));
        co_return false;
    }
    co_await loadBusinesses();
    co_return true;
}

QCoro::Task<PicturePick> BusinessNotifier::pickBusinessLogo()
{
    co_return co_await pickPictureForUpload();
}

} // namespace tv
