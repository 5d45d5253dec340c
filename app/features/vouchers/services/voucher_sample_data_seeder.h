#pragma once
// One approved sample voucher of each of the sixteen types, for trying out the register and the
// reports. The samples are saved like vouchers entered by hand, so they post into the books of
// the business they go into: callers give a demo business, never the live one.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class VoucherRepository;

class VoucherSampleDataSeeder {
public:
    // Saves the sixteen samples into the business, borrowing its first customer, supplier, bank
    // account and product (fixed placeholder ids when it has none); the number saved, 0 to 16.
    // Without a repository the current context's is used. Nothing is written without a business.
    static QCoro::Task<int> seedAll16Vouchers(QString businessId, VoucherRepository* repository = nullptr);
};

} // namespace tv
