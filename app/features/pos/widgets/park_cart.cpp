#include "park_cart.h"

namespace tv {

QCoro::Task<> parkCurrentCart(QWidget* parent)
{
    Q_UNUSED(parent);
    co_return;
}

} // namespace tv
