#pragma once
// The home's figures, read from the books in two halves side by side, the sales' on a side
// reader of the home's own and the ledger's on the database worker, and published once both are
// in: until the first answer is in the state holds none, so the home shows that it is still
// reading, never a zero, and a half that fails makes the whole read fail.
// Read again when rows of the books arrive from the backend, when the backend took this device's
// changes, and when a store of the books that is open publishes (a write, or another counter's
// rows it loaded); it holds no store's list and makes no store. The reset of an unlock, which
// leaves the business as it was, keeps the figures shown when the file took no write since they
// were read (and the day and the period are theirs): the home then shows them on its first
// frames, where reading them again would show "Loading…" for as long as the read takes.
#include "core/providers/query_notifier.h"
#include "core/providers/query_state.h"
#include "features/dashboard/models/home_figures.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tv {

class ProviderScope;
class SideReader;

class HomeFiguresNotifier : public QueryNotifier<QueryState<HomeFigures>> {
    Q_OBJECT
public:
    explicit HomeFiguresNotifier(ProviderScope& scope);
    ~HomeFiguresNotifier() override;

    // Chooses the chart's period and reads again; the figures shown keep the period they were
    // read for (value->period) until the new ones are in.
    void setPeriod(const QString& period);
    const QString& period() const { return m_asked->period; }

    // Reads again once the event loop turns: a burst of changes is read once. While no home
    // follows the figures the read waits for the next one that does.
    void readSoon();

    // A home shows the figures, or no longer does. The database worker has one thread, so once
    // a home has shown them the figures are not read again for every write of a store while no
    // home shows them: they are read when one follows them again, if anything moved meanwhile.
    void follow();
    void unfollow();

    // The halves of a read, each on a thread and a connection of its own.
    enum class Half { ledger, sales };
    // Runs where each half is read, before it (tests hold the halves there, or fail one).
    void setBeforeRead(std::function<void()> hook);
    void setBeforeHalf(std::function<void(Half)> hook) { m_asked->beforeHalf = std::move(hook); }
    // Whether the home's side reader holds its connection open: only while a home shows the figures.
    bool holdsSideConnection() const;

private:
    // What a read asks for, shared with the reads: the base class reads from its constructor.
    struct Asked {
        QString period = QStringLiteral("This Month");
        std::function<void(Half)> beforeHalf;
        // The sales half's reader; its connection is let go while no home follows the figures.
        std::shared_ptr<SideReader> side;
        bool followed = false;
        // A change came that no read has covered yet, passed over while no home followed.
        bool stale = false;
        // What the latest read began on: the file's write stamp (data_version, total changes of
        // the window's connection), the day of its "today" and the period.
        struct Over {
            std::pair<qint64, qint64> file;
            QDate day;
            QString period;
        };
        std::optional<Over> lastRead;
    };
    static std::shared_ptr<Asked> askedWithReader(ProviderScope& scope);
    HomeFiguresNotifier(ProviderScope& scope, std::shared_ptr<Asked> asked);
    static QCoro::Task<QueryOutcome<HomeFigures>> readFigures(ProviderScope& scope, std::shared_ptr<Asked> asked, QString businessId);
    void watchStore(QObject* notifier);

    ProviderScope& m_scope;
    std::shared_ptr<Asked> m_asked;
    QTimer m_soon;
    bool readWanted() const override;
    void readPassedOver() override;
    bool answerHolds() const override;

    int m_followers = 0;
    bool m_everFollowed = false;
};

HomeFiguresNotifier& homeFiguresProvider(ProviderScope& scope);

} // namespace tv
