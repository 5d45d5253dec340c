/*
 * Reads and writes the partnership book in the local SQLite file, where the capital ledger decides
 * what a partner's balance is. Both ways begin at connection(), which makes the tables when
 * needed. Plain lists go through readList and new codes through nextCode; writes go through
 * writeAction, which commits the rows and then asks the mirror for a snapshot. The row helpers
 * throw on bad input, and these wrappers turn the exception into a translated text in the outcome.
 * Since the app's context may end during a wait, it is checked again before the work goes on.
 */
#include "partnership_repository.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_tables.h"
#include "features/partnerships/models/partnership_row_reading.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/vouchers/data/voucher_repository.h"
#include "l10n/translate.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tv {

namespace {

// These texts stay English here and are translated when they are returned, so a refusal comes in
// the language in force at that moment.
const QString kNoBusiness = QStringLiteral("No business is active: the partnership was not saved.");
const QString kNoPartnership = QStringLiteral("Choose a partnership first.");
const QString kNoPartnerName = QStringLiteral("Enter the partner's name.");
const QString kOpeningBelowZero = QStringLiteral("The opening capital cannot be below zero.");
const QString kNotSaved = QStringLiteral("The partnership book could not be saved on this PC: %1");
const QString kNotRead = QStringLiteral("The partnership book could not be read on this PC: %1");

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString notReadText(const QString& reason)
{
    return translate(kNotRead).arg(reason);
}

// Works for a record type with a static fromMap that takes a row keyed by column name. The query's
// order is kept.
template <typename T>
QList<T> recordsOf(SqliteConnection& c, const QByteArray& sql, const QVariantList& binds)
{
    QList<T> out;
    const QList<QVariantMap> rows = c.query(sql, binds);
    out.reserve(rows.size());
    for (const QVariantMap& row : rows)
        out << T::fromMap(row);
    return out;
}

// One read of the book: its records in the query's order, or why it could not be read.
template <typename T>
QCoro::Task<QueryOutcome<QList<T>>> readList(PartnershipRepository& repository, QByteArray sql, QVariantList binds)
{
    // The query and its binds are taken by value: the coroutine may be suspended past the caller's
    // statement, when references to temporaries would dangle. The repository is only referred to
    // and has to outlive the read.
    try {
        const ContextAlive alive = ContextAlive::of(repository.context());
        SqliteConnection* c = co_await repository.connection();
        // Comes before the pointer is used, as the context may have ended while the connection was
        // awaited.
        alive.check();
        co_return QueryOutcome<QList<T>>{recordsOf<T>(*c, sql, binds), {}};
    } catch (...) {
        co_return QueryOutcome<QList<T>>{std::nullopt, notReadText(error_hooks::currentExceptionText())};
    }
}

// The next free code after the greatest numbered one of today's prefix among the codes `sql`
// selects within one scope (bound: the scope, the prefix's length, the prefix).
QCoro::Task<QueryOutcome<QString>> nextCode(PartnershipRepository& repository, QByteArray sql, QString scopeId,
                                            std::function<QString(const QString& counterTag)> prefixOf)
{
    // The tag is needed first, because the prefix is built from it. The answer is a proposal:
    // nothing is reserved, so two calls with no save in between can give the same code.
    try {
        const ContextAlive alive = ContextAlive::of(repository.context());
        const QString tag = co_await repository.context().service<VoucherRepository>().counterTag();
        alive.check();
        SqliteConnection* c = co_await repository.connection();
        alive.check();
        const QString prefix = prefixOf(tag);
        QStringList codes;
        // The queries compare the start of the code by substr, which is literal, where LIKE would
        // read "%" and "_" in a prefix as wildcards.
        for (const QVariantMap& row : c->query(sql, {scopeId, prefix.size(), prefix}))
            codes << row.value(QStringLiteral("code")).toString();
        // The greatest code is picked by number here and not by SQL's text order, in which a code
        // ending in 999 comes after one ending in 1000.
        co_return QueryOutcome<QString>{partnership_ids::nextNumber(prefix, partnership_ids::greatestNumbered(prefix, codes)), {}};
    } catch (...) {
        co_return QueryOutcome<QString>{std::nullopt, notReadText(error_hooks::currentExceptionText())};
    }
}

// One action: `write` stores its rows and audit row in one transaction and answers the business
// whose book changed (empty: none); that book's document is written after the commit.
QCoro::Task<PartnershipWrite> writeAction(PartnershipRepository& repository, std::function<QString(SqliteConnection&)> write)
{
    // Declared outside the try because it is needed once the transaction's block has closed.
    QString businessId;
    try {
        const ContextAlive alive = ContextAlive::of(repository.context());
        SqliteConnection* c = co_await repository.connection();
        alive.check();
        SqliteTransaction tx(*c);
        // The function runs without suspending, so no other coroutine of this thread can put a
        // statement between the start of the transaction and its commit. An exception from it
        // skips the commit.
        businessId = write(*c);
        tx.commit();
    } catch (...) {
        co_return PartnershipWrite{PartnershipRepository::notSavedText(error_hooks::currentExceptionText())};
    }
    // The document is read from the tables, so asking before the commit could mirror the book
    // without this change. The write has succeeded by now, whatever becomes of the snapshot.
    if (!businessId.isEmpty())
        repository.mirror().snapshotSoon(businessId);
    co_return PartnershipWrite{};
}

} // namespace

PartnershipRepository& PartnershipRepository::instance()
{
    return AppContext::current().service<PartnershipRepository>();
}

// The callback registered below captures nothing and calls a static method, so it stays valid even
// if it is kept longer than this repository lives.
PartnershipRepository::PartnershipRepository(AppContext& context) : m_context(context), m_mirror(std::make_unique<PartnershipMirror>(context))
{
    // A business switch or a clear-all loads the next business's book from its document again.
    context.service<AppResetService>().registerSessionCache(QStringLiteral("partnership_mirror"), [] { PartnershipMirror::clearSessionCache(); });
}

// Defined here because deleting the mirror needs its complete type, which this file includes.
PartnershipRepository::~PartnershipRepository() = default;

// Gives the open database with the book's tables in place. The methods here ask for it again on
// each call instead of keeping the pointer, since the file can be closed and opened anew.
QCoro::Task<SqliteConnection*> PartnershipRepository::connection()
{
    const ContextAlive alive = ContextAlive::of(m_context);
    SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
    alive.check();
    // The statements change nothing once the tables exist, so they run once for each open of
    // the file; the look-up of the table's columns is answered from the connection's memory.
    if (c != m_tablesMadeOn || !c->hasTable(QStringLiteral("partnership_audit_logs"))) {
        // Reached for a new connection, and for the known one when the audit table is missing: a
        // file opened again may get the same address, which comparing pointers alone would not
        // notice.
        partnership_tables::create(*c);
        // Set only after the tables are made, so a failure above lets the next call try again.
        m_tablesMadeOn = c;
    }
    co_return c;
}

// Only the side effect of connection() is wanted here; its exception becomes the text of a failed
// write.
QCoro::Task<PartnershipWrite> PartnershipRepository::ensureTablesCreated()
{
    try {
        co_await connection();
        co_return PartnershipWrite{};
    } catch (...) {
        co_return PartnershipWrite{notSavedText(error_hooks::currentExceptionText())};
    }
}

QString PartnershipRepository::notSavedText(const QString& reason)
{
    return translate(kNotSaved).arg(reason);
}

// Works in whole paisas, so no floating-point rounding shows: 123456 gives "1234.56". The sign is
// written apart because -5 / 100 is 0 in integer division and would lose it; this way -5 paisas
// gives "-0.05".
QString PartnershipRepository::auditAmount(Money amount)
{
    const qint64 p = amount.paisas();
    const qint64 magnitude = p < 0 ? -p : p;
    return (p < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.')
        + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Names cannot be bound in SQL, so the table and the columns become part of the statement, but
// only once they are found in the book's own column lists; the values are bound. With replace on,
// a stored row of the same key is removed first, so a column missing from the values does not keep
// its old content.
void PartnershipRepository::insertRow(SqliteConnection& c, const QString& table, const QVariantMap& values, bool replace)
{
    const QStringList& columns = partnershipColumns(table);
    if (columns.isEmpty())
        throw std::invalid_argument("not a table of the partnership book: " + table.toStdString());
    // An unknown key is refused rather than dropped, or a model field without a column would be
    // lost without a word.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (!columns.contains(it.key()))
            throw std::invalid_argument("not a column of " + table.toStdString() + ": " + it.key().toStdString());
    QByteArray names;
    QByteArray marks;
    QVariantList binds;
    // Walking the table's own list gives names, marks and binds one common order: with id and name
    // present it makes "id, name", "?, ?" and two binds. Columns without a value are left to their
    // defaults.
    for (const QString& column : columns) {
        const auto it = values.constFind(column);
        if (it == values.constEnd())
            continue;
        names += (names.isEmpty() ? "" : ", ") + column.toLatin1();
        marks += marks.isEmpty() ? "?" : ", ?";
        binds << *it;
    }
    c.run(QByteArray(replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + table.toLatin1() + " (" + names + ") VALUES (" + marks + ')',
          binds);
}

// Changes the given columns and leaves the others as they are, unlike a replacing insert. An id
// without a row matches nothing, which SQL does not count as an error.
void PartnershipRepository::updateRow(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& values)
{
    const QStringList& columns = partnershipColumns(table);
    if (columns.isEmpty())
        throw std::invalid_argument("not a table of the partnership book: " + table.toStdString());
    // With no column to set, the statement would be invalid SQL.
    if (values.isEmpty())
        return;
    QByteArray sets;
    QVariantList binds;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!columns.contains(it.key()))
            throw std::invalid_argument("not a column of " + table.toStdString() + ": " + it.key().toStdString());
        sets += (sets.isEmpty() ? "" : ", ") + it.key().toLatin1() + " = ?";
        binds << *it;
    }
    // The id's mark is the last one in the statement, so it is bound after the values.
    binds << id;
    c.run("UPDATE " + table.toLatin1() + " SET " + sets + " WHERE id = ?", binds);
}

void PartnershipRepository::logAudit(SqliteConnection& c, const QString& action, const QString& details, const std::optional<QString>& entityId,
                                     const QString& entityType, const QString& partnershipId)
{
    // A savepoint of the action's transaction: a failed audit row is undone alone and the action
    // still commits.
    try {
        SqliteSavepoint savepoint(c);
        PartnershipAuditModel row;
        row.id = partnership_ids::newId(QStringLiteral("AUDIT_"));
        row.partnershipId = partnershipId;
        row.action = action;
        row.entityType = entityType;
        row.entityId = entityId;
        row.details = details;
        row.performedBy = QStringLiteral("Admin");
        row.createdAt = Clock::instance().now();
        // A plain insert, so an earlier audit row is never overwritten.
        insertRow(c, QStringLiteral("partnership_audit_logs"), row.toMap(), false);
        // Unless it is released, the savepoint is undone at the end of the block and takes the
        // audit row with it.
        savepoint.release();
    } catch (...) {
        // Not thrown on: an exception leaving here would keep the caller from its commit.
        notice(QStringLiteral("Audit logging non-fatal error: "), error_hooks::currentExceptionText());
    }
}

// --- partnerships ---

QCoro::Task<PartnershipWrite> PartnershipRepository::createPartnership(PartnershipModel partnership)
{
    // Refused before the database is opened. getPartnerships selects by business, so a partnership
    // without one would be missing from every shop's list.
    if (partnership.businessId.trimmed().isEmpty())
        co_return PartnershipWrite{translate(kNoBusiness)};
    // The model is captured by value, as the function may run only after a wait for the
    // connection.
    auto write = writeAction(*this, [partnership](SqliteConnection& c) {
        insertRow(c, QStringLiteral("partnerships"), partnership.toMap());
        logAudit(c, QStringLiteral("CREATE_PARTNERSHIP"),
                 QStringLiteral("Created partnership ") + quoted(partnership.name) + QStringLiteral(" with code ") + partnership.code,
                 partnership.id, QStringLiteral("Partnership"), partnership.id);
        return partnership.businessId;
    });
    co_return co_await std::move(write);
}

// Numbers run within one business and one prefix, which is made from today's date and the
// counter's tag.
QCoro::Task<QueryOutcome<QString>> PartnershipRepository::generatePartnershipCode(QString businessId)
{
    return nextCode(*this, "SELECT code FROM partnerships WHERE business_id = ? AND substr(code, 1, ?) = ?", std::move(businessId),
                    [](const QString& tag) { return partnership_ids::partnershipCodePrefix(Clock::instance().now().date(), tag); });
}

// Each column in the model's map is overwritten, so the caller passes a fully loaded partnership
// and not just the changed fields. The snapshot is made for the business named in the model, not
// the one in the stored row.
QCoro::Task<PartnershipWrite> PartnershipRepository::updatePartnership(PartnershipModel partnership)
{
    return writeAction(*this, [partnership = std::move(partnership)](SqliteConnection& c) {
        updateRow(c, QStringLiteral("partnerships"), partnership.id, partnership.toMap());
        logAudit(c, QStringLiteral("UPDATE_PARTNERSHIP"), QStringLiteral("Updated details for partnership ") + quoted(partnership.name),
                 partnership.id, QStringLiteral("Partnership"), partnership.id);
        return partnership.businessId;
    });
}

QCoro::Task<QueryOutcome<QList<PartnershipModel>>> PartnershipRepository::getPartnerships(QString businessId)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        // Comes first because loadOnce relies on its caller to have made the tables.
        co_await connection();
        alive.check();
        // The stored document's rows have to be in the tables before the query below, or the first
        // list on a new PC would lack them.
        co_await mirror().loadOnce(businessId);
        alive.check();
    } catch (...) {
        co_return QueryOutcome<QList<PartnershipModel>>{std::nullopt, notReadText(error_hooks::currentExceptionText())};
    }
    QVariantList binds{businessId};
    auto read = readList<PartnershipModel>(*this, "SELECT * FROM partnerships WHERE business_id = ? ORDER BY created_at DESC", std::move(binds));
    co_return co_await std::move(read);
}

// Has three results: an error, a good read that found no row (a value holding an empty optional),
// and the partnership. Unlike getPartnerships it does not load the mirror's document first.
QCoro::Task<QueryOutcome<std::optional<PartnershipModel>>> PartnershipRepository::getPartnershipById(QString id)
{
    QVariantList binds{id};
    auto read = readList<PartnershipModel>(*this, "SELECT * FROM partnerships WHERE id = ? LIMIT 1", std::move(binds));
    QueryOutcome<QList<PartnershipModel>> found = co_await std::move(read);
    if (!found.ok())
        co_return QueryOutcome<std::optional<PartnershipModel>>{std::nullopt, found.error};
    std::optional<PartnershipModel> partnership;
    if (!found.value->isEmpty())
        partnership = found.value->first();
    co_return QueryOutcome<std::optional<PartnershipModel>>{std::move(partnership), {}};
}

// --- partners ---

QCoro::Task<PartnershipWrite> PartnershipRepository::createPartner(PartnerModel partner, Money initialInvestment)
{
    if (partner.partnershipId.trimmed().isEmpty())
        co_return PartnershipWrite{translate(kNoPartnership)};
    if (partner.fullName.trimmed().isEmpty())
        co_return PartnershipWrite{translate(kNoPartnerName)};
    if (initialInvestment.isNegative())
        co_return PartnershipWrite{translate(kOpeningBelowZero)};
    // The partner, its opening capital and the audit row stand or fall together.
    auto write = writeAction(*this, [partner, initialInvestment](SqliteConnection& c) mutable {
        // The argument wins over any opening amount or balance the model carried in.
        partner.initialInvestment = initialInvestment;
        partner.currentCapitalBalance = initialInvestment;
        insertRow(c, QStringLiteral("partners"), partner.toMap());
        // An opening of zero writes no movement, so the ledger holds no empty entry.
        if (initialInvestment.isPositive()) {
            CapitalTransactionModel opening;
            // Derived from the partner's id, so storing partner P1 again gives P1_init again and
            // not a second opening under a new id.
            opening.id = partner.id + QStringLiteral("_init");
            opening.partnershipId = partner.partnershipId;
            opening.partnerId = partner.id;
            opening.partnerName = partner.fullName;
            opening.businessId = partner.businessId;
            opening.transactionType = QStringLiteral("initial_investment");
            opening.amount = initialInvestment;
            // The balance right after joining; later movements are not counted in it.
            opening.balanceAfter = initialInvestment;
            opening.paymentMethod = partner.paymentMethod;
            opening.narration = QStringLiteral("Initial Capital Investment upon joining partnership");
            opening.transactionDate = partner.joiningDate;
            opening.createdAt = Clock::instance().now();
            insertRow(c, QStringLiteral("partnership_capital_transactions"), opening.toMap());
        }
        // A partner stored again keeps the movements it had: its stored balance is the ledger's sum.
        const Money balance = capitalBalanceWithin(c, partner.id);
        // For an opening of 1,000 with a withdrawal of 300 already in the ledger, the row was just
        // written with 1,000 and is set to 700 here. For a new partner the two agree and nothing
        // more is written.
        if (balance != initialInvestment)
            updateRow(c, QStringLiteral("partners"), partner.id, {{QStringLiteral("current_capital_balance"), balance.toDouble()}});
        logAudit(c, QStringLiteral("ADD_PARTNER"),
                 QStringLiteral("Added partner ") + quoted(partner.fullName) + QStringLiteral(" (") + partner.code
                     + QStringLiteral(") with initial capital ") + partnership_ledger::currencyWithin(c, partner.partnershipId) + QLatin1Char(' ')
                     + auditAmount(initialInvestment),
                 partner.id, QStringLiteral("Partner"), partner.partnershipId);
        return partner.businessId;
    });
    co_return co_await std::move(write);
}

// Numbers run within one partnership. The prefix is given only the counter's tag and, unlike that
// of a partnership's code, no date.
QCoro::Task<QueryOutcome<QString>> PartnershipRepository::generatePartnerCode(QString partnershipId)
{
    return nextCode(*this, "SELECT code FROM partners WHERE partnership_id = ? AND substr(code, 1, ?) = ?", std::move(partnershipId),
                    [](const QString& tag) { return partnership_ids::partnerCodePrefix(tag); });
}

QCoro::Task<QueryOutcome<QList<PartnerModel>>> PartnershipRepository::getPartners(QString partnershipId)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        SqliteConnection* c = co_await connection();
        alive.check();
        // The id settles the order of partners created at the same moment, so the list does not
        // change between reads.
        QList<PartnerModel> partners = recordsOf<PartnerModel>(*c, "SELECT * FROM partners WHERE partnership_id = ? ORDER BY created_at ASC, id ASC",
                                                               {partnershipId});
        // The stored copy may lag behind the ledger; the list shows the ledger's sum.
        const QHash<QString, Money> balances = capitalBalancesWithin(*c, partnershipId);
        // A partner the hash does not hold gets a default Money, which is zero. Only the returned
        // records are changed; the stored balances stay as they are.
        for (PartnerModel& p : partners)
            p.currentCapitalBalance = balances.value(p.id);
        co_return QueryOutcome<QList<PartnerModel>>{std::move(partners), {}};
    } catch (...) {
        co_return QueryOutcome<QList<PartnerModel>>{std::nullopt, notReadText(error_hooks::currentExceptionText())};
    }
}

// --- the other lists ---

QCoro::Task<QueryOutcome<QList<CapitalTransactionModel>>> PartnershipRepository::getCapitalLedger(QString partnershipId)
{
    // Reads the whole ledger at once, newest first; getCapitalLedgerPage gives it in pieces.
    return readList<CapitalTransactionModel>(
        *this, "SELECT * FROM partnership_capital_transactions WHERE partnership_id = ? ORDER BY transaction_date DESC, created_at DESC",
        {partnershipId});
}

// Continues from the last row's keys instead of an offset, so a movement added at the top between
// two reads neither repeats nor hides a row. The first call passes no cursor, later ones pass the
// page's next; when next is unset, there is nothing more to fetch.
QCoro::Task<QueryOutcome<CapitalLedgerPage>> PartnershipRepository::getCapitalLedgerPage(QString partnershipId, int limit,
                                                                                         std::optional<CapitalLedgerCursor> after)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        SqliteConnection* c = co_await connection();
        alive.check();
        // One more than asked says whether another page follows.
        const int wanted = std::max(limit, 0);
        QByteArray sql = "SELECT * FROM partnership_capital_transactions WHERE partnership_id = ?";
        QVariantList binds{partnershipId};
        if (after) {
            // Compares key by key in the order of the sorting below: the date, on a tie the
            // creation time, then the id. Without the id, movements sharing both times could be
            // lost at the border of two pages.
            sql += " AND (transaction_date, created_at, id) < (?, ?, ?)";
            binds << after->transactionDate << after->createdAt << after->id;
        }
        sql += " ORDER BY transaction_date DESC, created_at DESC, id DESC LIMIT ?";
        binds << wanted + 1;
        QList<QVariantMap> rows = c->query(sql, binds);
        CapitalLedgerPage page;
        // With a limit of 50, up to 51 rows arrive. The 51st is cut off and the cursor taken from
        // the 50th, so the next page begins with the row cut here.
        if (rows.size() > wanted) {
            rows.resize(wanted);
            // A limit of 0 leaves no row to take a cursor from, so next stays unset although the
            // ledger has rows.
            if (!rows.isEmpty()) {
                const QVariantMap& last = rows.last();
                page.next = CapitalLedgerCursor{last.value(QStringLiteral("transaction_date")), last.value(QStringLiteral("created_at")),
                                                last.value(QStringLiteral("id")).toString()};
            }
        }
        page.rows.reserve(rows.size());
        for (const QVariantMap& row : rows)
            page.rows << CapitalTransactionModel::fromMap(row);
        co_return QueryOutcome<CapitalLedgerPage>{std::move(page), {}};
    } catch (...) {
        co_return QueryOutcome<CapitalLedgerPage>{std::nullopt, notReadText(error_hooks::currentExceptionText())};
    }
}

// Drafts and distributed calculations come together, the newest first; the status tells them
// apart.
QCoro::Task<QueryOutcome<QList<ProfitCalculationModel>>> PartnershipRepository::getProfitCalculations(QString partnershipId)
{
    return readList<ProfitCalculationModel>(*this, "SELECT * FROM partnership_profit_calculations WHERE partnership_id = ? ORDER BY created_at DESC",
                                            {partnershipId});
}

QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> PartnershipRepository::getDistributionsForCalculation(QString calculationId)
{
    return readList<ProfitDistributionModel>(*this, "SELECT * FROM partnership_profit_distributions WHERE calculation_id = ? ORDER BY created_at ASC",
                                             {calculationId});
}

QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> PartnershipRepository::getAllDistributions(QString partnershipId)
{
    return readList<ProfitDistributionModel>(
        *this, "SELECT * FROM partnership_profit_distributions WHERE partnership_id = ? ORDER BY distributed_date DESC", {partnershipId});
}

QCoro::Task<QueryOutcome<QList<PayoutModel>>> PartnershipRepository::getPayouts(QString partnershipId)
{
    return readList<PayoutModel>(*this, "SELECT * FROM partnership_payouts WHERE partnership_id = ? ORDER BY payout_date DESC, created_at DESC",
                                 {partnershipId});
}

QCoro::Task<QueryOutcome<QList<AgreementDocumentModel>>> PartnershipRepository::getAgreements(QString partnershipId)
{
    return readList<AgreementDocumentModel>(*this, "SELECT * FROM partnership_agreements WHERE partnership_id = ? ORDER BY created_at DESC",
                                            {partnershipId});
}

// Reads the newest 100 entries; older ones stay in the table but are not returned.
QCoro::Task<QueryOutcome<QList<PartnershipAuditModel>>> PartnershipRepository::getAuditLogs(QString partnershipId)
{
    return readList<PartnershipAuditModel>(
        *this, "SELECT * FROM partnership_audit_logs WHERE partnership_id = ? ORDER BY created_at DESC LIMIT 100", {partnershipId});
}

// Stores the agreement without first looking for its partnership. When that partnership is not in
// the table, the business comes back empty and writeAction asks for no snapshot.
QCoro::Task<PartnershipWrite> PartnershipRepository::saveAgreement(AgreementDocumentModel agreement)
{
    return writeAction(*this, [agreement = std::move(agreement)](SqliteConnection& c) {
        insertRow(c, QStringLiteral("partnership_agreements"), agreement.toMap());
        logAudit(c, QStringLiteral("SAVE_AGREEMENT"),
                 QStringLiteral("Saved agreement document ") + quoted(agreement.title) + QStringLiteral(" (v") + agreement.version
                     + QLatin1Char(')'),
                 agreement.id, QStringLiteral("Agreement"), agreement.partnershipId);
        // The book to mirror is that of the agreement's partnership, when it exists.
        return c.scalar("SELECT business_id FROM partnerships WHERE id = ?", {agreement.partnershipId}).toString();
    });
}

} // namespace tv
