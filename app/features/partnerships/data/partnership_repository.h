#pragma once
// The partnership book of a business on the local database: eight tables of its own (made once
// per open of the database), not synced row by row; the whole book travels to the shop's other
// counters as the "partnership_full" document (PartnershipMirror). Each action is one local
// transaction together with its audit row; the document is written after it, off the GUI
// thread, and the action does not wait for it. Amounts are Money; the REAL columns hold rupees.
//
// Failures come back as the outcome's error text (a refusal in words a shop owner reads, or the
// database's reason); nothing is stored then. Nothing here throws.
#include "core/providers/query_outcome.h"
#include "core/utils/money.h"
#include "features/partnerships/models/agreement_document_model.h"
#include "features/partnerships/models/capital_transaction_model.h"
#include "features/partnerships/models/partner_model.h"
#include "features/partnerships/models/partnership_audit_model.h"
#include "features/partnerships/models/partnership_model.h"
#include "features/partnerships/models/payout_model.h"
#include "features/partnerships/models/profit_calculation_model.h"
#include "features/partnerships/models/profit_distribution_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class PartnershipMirror;
class SqliteConnection;

// A write's answer: done, or why nothing was stored.
struct PartnershipWrite {
    QString error{};
    bool ok() const { return error.isEmpty(); }
};

// The month's and today's money in and out of the business and what of the month's surplus the
// partners have been given already.
struct LiveCashSummary {
    Money periodIn{};
    Money periodOut{};
    Money rawNetProfit{};
    Money alreadyDistributed{};
    Money netProfit{};
    Money todayIn{};
    Money todayOut{};
    Money rawTodayProfit{};
    Money todayProfit{};
};

// One partner's profit account in one partnership.
struct PartnerProfitAccount {
    Money totalProfitCredited{};
    Money totalPayoutWithdrawn{};
    Money netProfitPayable{};
};

// Where a page of the capital ledger ends: its last movement's order keys as stored.
struct CapitalLedgerCursor {
    QVariant transactionDate;
    QVariant createdAt;
    QString id;
};

// Movements of the capital ledger, newest first, and where the next page starts (none: no more).
struct CapitalLedgerPage {
    QList<CapitalTransactionModel> rows;
    std::optional<CapitalLedgerCursor> next;
};

struct PartnerProfitAccountRow {
    QString partnerId;
    PartnerProfitAccount account;
};

class PartnershipRepository {
public:
    static PartnershipRepository& instance();
    explicit PartnershipRepository(AppContext& context);
    ~PartnershipRepository();

    AppContext& context() const { return m_context; }
    PartnershipMirror& mirror() const { return *m_mirror; }

    // The open connection with the eight tables and their indexes made (once per open of the
    // database file). Throws when the file cannot be opened or the tables cannot be made.
    QCoro::Task<SqliteConnection*> connection();
    // For the workspace and the demo before their first write: false with the reason in error.
    QCoro::Task<PartnershipWrite> ensureTablesCreated();

    // --- partnerships, partners, agreements, audit (partnership_repository.cpp) ---
    QCoro::Task<PartnershipWrite> createPartnership(PartnershipModel partnership);
    QCoro::Task<QueryOutcome<QString>> generatePartnershipCode(QString businessId);
    QCoro::Task<PartnershipWrite> updatePartnership(PartnershipModel partnership);
    // Loads the business's book from the document first, once per business and run.
    QCoro::Task<QueryOutcome<QList<PartnershipModel>>> getPartnerships(QString businessId);
    QCoro::Task<QueryOutcome<std::optional<PartnershipModel>>> getPartnershipById(QString id);
    // The partner and its opening capital row (above 0) in one transaction with the audit row.
    QCoro::Task<PartnershipWrite> createPartner(PartnerModel partner, Money initialInvestment);
    QCoro::Task<QueryOutcome<QString>> generatePartnerCode(QString partnershipId);
    // Oldest first, each with its balance as the capital ledger sums it (one grouped query).
    QCoro::Task<QueryOutcome<QList<PartnerModel>>> getPartners(QString partnershipId);
    // Every movement of the partnership, newest transaction_date first, then newest created_at.
    QCoro::Task<QueryOutcome<QList<CapitalTransactionModel>>> getCapitalLedger(QString partnershipId);
    // At most `limit` movements in the ledger's order (ties by id, newest first), from the start or
    // after `after`: a row written meanwhile above the cursor never moves the next page.
    QCoro::Task<QueryOutcome<CapitalLedgerPage>> getCapitalLedgerPage(QString partnershipId, int limit,
                                                                      std::optional<CapitalLedgerCursor> after = std::nullopt);
    QCoro::Task<QueryOutcome<QList<ProfitCalculationModel>>> getProfitCalculations(QString partnershipId);
    QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> getDistributionsForCalculation(QString calculationId);
    QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> getAllDistributions(QString partnershipId);
    QCoro::Task<QueryOutcome<QList<PayoutModel>>> getPayouts(QString partnershipId);
    QCoro::Task<QueryOutcome<QList<AgreementDocumentModel>>> getAgreements(QString partnershipId);
    // The newest 100.
    QCoro::Task<QueryOutcome<QList<PartnershipAuditModel>>> getAuditLogs(QString partnershipId);
    QCoro::Task<PartnershipWrite> saveAgreement(AgreementDocumentModel agreement);

    // The audit row of an action, inside the action's open transaction (a savepoint: a failing
    // audit insert is logged and the action goes on).
    static void logAudit(SqliteConnection& c, const QString& action, const QString& details, const std::optional<QString>& entityId,
                         const QString& entityType, const QString& partnershipId);
    // UPDATE table SET <each key> = ? WHERE id = ?, values bound; the keys must be columns of
    // the table (checked against its fixed list; throws otherwise).
    static void updateRow(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& values);
    // Amounts in audit texts: two decimals, no grouping, "-" when negative ("98765.40").
    static QString auditAmount(Money amount);
    // INSERT (OR REPLACE) of the record's map into the table, the columns taken in the table's
    // own order from its fixed list (a key that is not a column throws), every value bound.
    static void insertRow(SqliteConnection& c, const QString& table, const QVariantMap& values, bool replace = true);
    // What an action answers when the database refused it: "… could not be saved on this PC", translated.
    static QString notSavedText(const QString& reason);

    // --- capital ledger (partnership_capital.cpp) ---
    QCoro::Task<QueryOutcome<Money>> getPartnerCapitalBalance(QString partnerId);
    // Stores the movement with its balance after, the partner's stored balance and the audit
    // row in one transaction. A withdrawal above the capital less the profit still payable is
    // refused.
    QCoro::Task<PartnershipWrite> recordCapitalTransaction(CapitalTransactionModel movement);
    // The signed sum of the partner's ledger on an open transaction (rows written earlier in it
    // count).
    static Money capitalBalanceWithin(SqliteConnection& c, const QString& partnerId);
    // Each partner's balance of the partnership, one grouped query.
    static QHash<QString, Money> capitalBalancesWithin(SqliteConnection& c, const QString& partnershipId);

    // --- profit calculation (partnership_profit.cpp) ---
    // An unsaved draft from the approved vouchers, the expense book when they show no operating
    // expense.
    QCoro::Task<QueryOutcome<ProfitCalculationModel>> calculateProfitAutomatic(QString businessId, QString partnershipId, QDateTime start,
                                                                               QDateTime end);
    // Refused: a period overlapping one already distributed for the partnership.
    QCoro::Task<PartnershipWrite> saveProfitCalculation(ProfitCalculationModel calculation);

    // --- live cash (partnership_live_cash.cpp) ---
    QCoro::Task<QueryOutcome<LiveCashSummary>> getLiveCashMovementSummary(QString businessId);
    // The same figures on an open connection, `today` ending the month.
    // Its own queries' failures are logged and count nothing.
    static LiveCashSummary liveCashSummaryWithin(SqliteConnection& c, const QString& businessId, QDate today);

    // --- distribution (partnership_distribution.cpp) ---
    // The rows, one per active partner, in the partners' order; nothing stored. A refusal (shares
    // not adding to 100 under the agreement, nothing to allocate to) is the error.
    QCoro::Task<QueryOutcome<QList<ProfitDistributionModel>>> computeDistributionPreview(ProfitCalculationModel calculation,
                                                                                         QList<PartnerModel> partners);
    // The rows, their capital movements, the partners' balances, the calculation marked
    // distributed and the audit row: one transaction.
    QCoro::Task<PartnershipWrite> executeProfitDistribution(ProfitCalculationModel calculation, QList<ProfitDistributionModel> rows);

    // --- payouts (partnership_payouts.cpp) ---
    QCoro::Task<QueryOutcome<QString>> generatePayoutVoucherNo(QString partnershipId);
    // A profit payout is limited to the profit still payable, a capital withdrawal to the capital
    // less the profit still payable; both are a capital "withdrawal" movement.
    QCoro::Task<PartnershipWrite> recordPayout(PayoutModel payout);
    QCoro::Task<QueryOutcome<PartnerProfitAccount>> getPartnerProfitAccountSummary(QString partnershipId, QString partnerId);
    static PartnerProfitAccount profitAccountWithin(SqliteConnection& c, const QString& partnershipId, const QString& partnerId);
    // Every partner's profit account of the partnership, in the partners' order.
    QCoro::Task<QueryOutcome<QList<PartnerProfitAccountRow>>> getProfitAccounts(QString partnershipId);

private:
    AppContext& m_context;
    std::unique_ptr<PartnershipMirror> m_mirror;
    // The connection the tables were last made on: made again only for another open.
    SqliteConnection* m_tablesMadeOn = nullptr;
};

} // namespace tv
