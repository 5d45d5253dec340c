#include "bill_book_slip_scan.h"

#include "features/bill_book/screens/bill_book_screen.h"

namespace tv {

QCoro::Task<> handleBillBookSlipScan(QPointer<BillBookScreen> screen, QString text)
{
    if (screen)
        screen->setScanSearch(text.trimmed());
    co_return;
}

QCoro::Task<> scanBillBookSlipWithCamera(QPointer<BillBookScreen>)
{
    co_return;
}

} // namespace tv
