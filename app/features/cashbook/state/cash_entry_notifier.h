#pragma once
// The cash book of the active business: its entries in memory, newest first, loaded local-first
// with the backend's rows merged in.
#include "core/providers/notifier.h"
#include "features/cashbook/models/cash_entry_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>

#include <optional>

namespace tv {

class AppContext;
class ProviderScope;

struct CashEntryState {
    QList<CashEntryModel> entries{}; // newest entry date first
    bool isLoading = true;
};

class CashEntryNotifier : public StateNotifier<CashEntryState> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("cash_entries");

    // Starts a load without waiting for it.
    explicit CashEntryNotifier(QObject* parent = nullptr);

    // Never fails to its caller; always ends with a list, possibly empty. Entries deleted on this
    // device in this run stay hidden.
    QCoro::Task<> loadEntries();
    void resetState() { setState({.entries = {}, .isLoading = false}); }

    std::optional<CashEntryModel> entry(const QString& id) const;
    bool contains(const QString& id) const { return entry(id).has_value(); }
    // The entry replaces the listed one of its id in place, or goes in front.
    void putEntry(const CashEntryModel& entry);
    // The list without the entries of this id.
    void dropEntry(const QString& id);

    // The last refusal or failure of an add, edit or delete.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

private:
    AppContext& m_context;
    std::optional<QString> m_errorMessage;
};

CashEntryNotifier& cashEntryProvider(ProviderScope& scope);
CashEntryNotifier& cashEntryProvider();

} // namespace tv
