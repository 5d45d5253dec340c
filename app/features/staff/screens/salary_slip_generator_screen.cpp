#include "salary_slip_generator_screen.h"

namespace tv {

void registerSalarySlipGeneratorPage() {}

} // namespace tv
