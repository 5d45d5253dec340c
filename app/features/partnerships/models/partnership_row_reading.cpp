#include "partnership_row_reading.h"
