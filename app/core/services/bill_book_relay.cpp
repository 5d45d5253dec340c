#include "bill_book_relay.h"

#include "moc_bill_book_relay.cpp"
