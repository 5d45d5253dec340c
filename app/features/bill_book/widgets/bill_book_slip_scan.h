#pragma once
// A scanned slip, bill barcode or typed bill number in the bill book: the matching stored bill's
// slip sheet (its verdict, and open or return for this shop's own bill), or, for anything else,
// a narrower list.
#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>

namespace tv {

class BillBookScreen;

QCoro::Task<> handleBillBookSlipScan(QPointer<BillBookScreen> screen, QString text);
// The camera scanner; a text it answers goes to handleBillBookSlipScan.
QCoro::Task<> scanBillBookSlipWithCamera(QPointer<BillBookScreen> screen);

} // namespace tv
