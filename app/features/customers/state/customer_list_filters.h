#pragma once
// The view state the customer list keeps between visits: which balances it shows and its search.
#include "core/providers/notifier.h"

#include <QtCore/QString>

namespace tv {

class ProviderScope;

enum class CustomerFilter { all, receivable, payable };

class CustomerFilterNotifier : public StateNotifier<CustomerFilter> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

class CustomerSearchQueryNotifier : public StateNotifier<QString> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
};

CustomerFilterNotifier& customerFilterProvider(ProviderScope& scope);
CustomerSearchQueryNotifier& customerSearchQueryProvider(ProviderScope& scope);

} // namespace tv
