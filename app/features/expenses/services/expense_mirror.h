#pragma once
// The expense book's two documents in the cloud mirror, "expense_accounts_full" and
// "expense_entries_full": a second copy of the book beside its rows, each {"items": [records],
// "deleted_ids": [ids]}, kept for the counters of older versions. The rows travel through the
// queue; the documents follow each stored change shortly after (a burst shares one rewrite),
// never waited for in a save. Read when this counter loads online, a document only fills in
// records that neither this PC nor the backend holds, and its deleted ids leave this PC's table
// unless a change of them waits to be pushed: a row with local changes wins, the backend's rows
// come with the pull, and nothing is pushed back from a load.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <chrono>
#include <memory>

namespace tv {

class AppContext;
class LocalUnitOfWork;
namespace detail {
class Settled;
}

class ExpenseMirror {
public:
    static inline const QString kAccountsDomain = QStringLiteral("expense_accounts_full");
    static inline const QString kEntriesDomain = QStringLiteral("expense_entries_full");
    // Changes this close together share one rewrite of a document.
    static constexpr std::chrono::milliseconds kDelay{1000};

    explicit ExpenseMirror(AppContext& context);

    // Records of the table ("expense_accounts" or "expense_entries") stored or deleted here: the
    // document takes each as the local table holds it now (a deleted one into "deleted_ids").
    void changed(const QString& businessId, const QString& table, const QStringList& ids);
    // The same ids kept on this PC in the change's own transaction, so a quit, a crash or a failed
    // rewrite before the document was saved does not lose them (a delete would else come back
    // from the document on a counter that pulled it); each leaves once a saved document holds it.
    static LocalUnitOfWork waitingWrites(const QString& businessId, const QString& table, const QStringList& ids);
    // A rewrite soon when ids of an earlier run still wait for their document (a start, online).
    void resume();
    // Rewrites the documents of the changes noted so far now, the kept ones with them (tests, a
    // business switch). One rewrite of a document at a time: a change noted during one is
    // written by the next, after it.
    QCoro::Task<> flush();
    // How many documents this run has saved.
    int saved() const { return m_saved; }

    // What one fill did.
    struct Fill {
        int filled = 0;    // records only the document held, now in the local table
        int dropped = 0;   // local rows the document lists as deleted
        int unreadable = 0; // records of the document skipped
        bool operator==(const Fill&) const = default;
    };
    // The document of the table, from storage when online, merged into the local table as the
    // class comment says; the stores showing the table read again when it changed anything.
    QCoro::Task<Fill> fillFrom(QString businessId, QString table);

    static QString domainOf(const QString& table);

private:
    QCoro::Task<> rewrite(QString businessId, QString table, QSet<QString> ids);
    void schedule();
    // The kept ids into m_pending (throws when the file cannot be read).
    void takeWaiting();

    AppContext& m_context;
    QObject m_owner;
    // Per business and table, the ids whose change waits for the next rewrite.
    QHash<QString, QHash<QString, QSet<QString>>> m_pending;
    // Per business and table, the rewrite under way, settled when it ends.
    QHash<QString, std::shared_ptr<detail::Settled>> m_writing;
    bool m_scheduled = false;
    int m_saved = 0;
};

} // namespace tv
