#include "partnership_model.h"
