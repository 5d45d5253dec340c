#include "profit_distribution_model.h"
