#include "amount_or_percent_dialog.h"

namespace tv {

AmountOrPercentDialog::AmountOrPercentDialog(AmountOrPercentRequest request, QWidget* parent)
    : QDialog(parent)
    , m_request(std::move(request))
{
}

QCoro::Task<std::optional<AmountOrPercent>> AmountOrPercentDialog::ask(QWidget*, AmountOrPercentRequest)
{
    co_return std::nullopt;
}

} // namespace tv
