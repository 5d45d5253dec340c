#include "partnership_audit_model.h"
