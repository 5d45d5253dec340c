#pragma once
// Word that the stock movement history of the active business changed: the screens that read it a
// stretch at a time (StockMovementPageNotifier) read it again when this publishes. It holds no
// movement; its state only counts the changes told so far. Another counter's movements pulled
// into the file read those stretches again by themselves (their tables are the movements').
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>

namespace tv {

class ProviderScope;

class StockMovementsNotifier : public StateNotifier<quint64> {
    Q_OBJECT
public:
    explicit StockMovementsNotifier(QObject* parent = nullptr);
    // Screens call it after booking a movement; never fails to its caller.
    QCoro::Task<> reload();
};

StockMovementsNotifier& stockMovementsProvider(ProviderScope& scope);
StockMovementsNotifier& stockMovementsProvider();

} // namespace tv
