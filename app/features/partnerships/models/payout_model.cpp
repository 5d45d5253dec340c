#include "payout_model.h"
