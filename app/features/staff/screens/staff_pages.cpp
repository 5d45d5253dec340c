/*
 * Registers the staff book's pages in one call by running the register function of each screen in
 * turn; a screen whose function is not called here is not registered by it.
 */
#include "staff_pages.h"

#include "core/utils/start_only.h"
#include "features/staff/screens/add_staff_screen.h"
#include "features/staff/screens/salary_slip_generator_screen.h"
#include "features/staff/screens/salary_slip_preview_screen.h"
#include "features/staff/screens/staff_book_screen.h"
#include "features/staff/screens/staff_detail_screen.h"

namespace tv {

TV_START_ONLY void registerStaffPages()
{
    registerStaffBookPage();
    registerAddStaffPage();
    registerStaffDetailPage();
    registerSalarySlipGeneratorPage();
    registerSalarySlipPreviewPage();
}

} // namespace tv
