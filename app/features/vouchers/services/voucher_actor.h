#pragma once
// Who did a voucher's save or cancel, as its rows name them: the signed-in user's name, else this
// device's display name, so a counter without a named user still says which counter it was.
#include <QtCore/QString>

namespace tv {

class AppContext;

QString voucherActor(AppContext& context);

} // namespace tv
