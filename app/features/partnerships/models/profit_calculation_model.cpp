#include "profit_calculation_model.h"
