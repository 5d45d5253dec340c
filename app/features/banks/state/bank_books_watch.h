#pragma once
// When a bank's figures may have moved: a write of the cash book, the party ledger (its cash
// copies) or the bank list. Bursts of writes are read once, after the event loop turns.
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimer>

#include <functional>

namespace tv {

class ProviderScope;

class BankBooksWatch : public QObject {
    Q_OBJECT
public:
    BankBooksWatch(ProviderScope& scope, std::function<void()> readAgain, QObject* parent);

    // The tables a bank's figures are read from: rows pulled into them read the figures again.
    static QStringList tables() { return {QStringLiteral("cash_entries"), QStringLiteral("bank_accounts")}; }

private:
    QTimer m_soon;
};

} // namespace tv
