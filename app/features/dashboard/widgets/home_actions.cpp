/*
 * Carries out what a home tile asks for, either pushing a route on the shared router or opening
 * the sheet that matches a HomeSheet value.
 */
#include "home_actions.h"

#include "business_card_sheet.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "features/calculator/widgets/smart_calculator_sheet.h"
#include "features/cash_counter/widgets/cash_counter_sheet.h"
#include "features/devices/screens/multi_device_sheet.h"
#include "features/recycle_bin/widgets/recycle_bin_sheet.h"
#include "qr_payments_sheet.h"

namespace tv {

void pushHomeRoute(const QString& route)
{
    // The push is started and left to run, so the caller learns nothing of its result.
    startDetached(routerProvider().push(route));
}

void openHomeSheet(HomeSheet sheet, QWidget* context)
{
    // There is no default on purpose of the enum check: compilers can then warn when a new
    // HomeSheet value has no case.
    switch (sheet) {
    case HomeSheet::businessCard:
        showDigitalBusinessCardSheet(context);
        return;
    case HomeSheet::qrGenerator:
        showQrPaymentsSheet(context);
        return;
    case HomeSheet::multiDevice:
        openMultiDeviceSheet(context);
        return;
    case HomeSheet::recycleBin:
        showRecycleBinSheet(context);
        return;
    case HomeSheet::calculator:
        showSmartCalculatorSheet(context);
        return;
    case HomeSheet::cashCounter:
        showCashCounterSheet(context);
        return;
    }
}

} // namespace tv
