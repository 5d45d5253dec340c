#include "partner_model.h"
