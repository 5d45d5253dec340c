#include "bill_detail_sheet.h"

namespace tv {

BottomSheet* showInvoiceDetails(QWidget*, QString, InvoiceModel)
{
    return nullptr;
}

} // namespace tv
