#include "profit_loss_document.h"

namespace tv {

// Stand-in until the document lands.
QCoro::Task<ReportDocument> buildProfitLossPdfDoc(QString, QString, ProfitLossStatement)
{
    co_return ReportDocument{};
}

} // namespace tv
