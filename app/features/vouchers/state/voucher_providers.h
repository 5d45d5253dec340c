#pragma once
// The named access points through which screens reach the voucher book.
namespace tv {

class ProviderScope;
class VoucherRepository;

// The one voucher repository of the scope's application context.
VoucherRepository& voucherRepositoryProvider(ProviderScope& scope);

} // namespace tv
