#include "agreement_document_model.h"
