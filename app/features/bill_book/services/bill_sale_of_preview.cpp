#include "bill_sale_of_preview.h"

namespace tv {

NewSale billSaleOf(const BillPreviewInput&, const BillPreviewState&, const BillPreviewFigures&, const BillSaleContext&)
{
    return {};
}

} // namespace tv
