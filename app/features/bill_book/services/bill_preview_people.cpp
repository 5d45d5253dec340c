#include "bill_preview_people.h"

namespace tv {

BillCashierSources BillCashierSources::current(AppContext&) { return {}; }
QString billPartyDisplayName(const BillPreviewInput&, const QList<CustomerModel>&) { return kWalkInCustomer; }
QString billPartyPhone(const BillPreviewInput&, const QList<CustomerModel>&) { return {}; }
BillCashier resolveBillCashier(const BillPreviewInput&, const BillPreviewState&, const BillCashierSources&) { return {}; }

} // namespace tv
