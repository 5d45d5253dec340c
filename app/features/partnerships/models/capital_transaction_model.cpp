#include "capital_transaction_model.h"
