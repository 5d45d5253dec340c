#include "salary_slip_preview_screen.h"

namespace tv {

void registerSalarySlipPreviewPage() {}

} // namespace tv
