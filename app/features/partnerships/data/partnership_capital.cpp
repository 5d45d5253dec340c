// The capital ledger's writes: a partner's balance is always the signed sum of the partner's
// movements (partnership_capital_balance.cpp), and every writer of a movement stores that sum
// beside it and in the partner's row, inside the transaction that writes the movement.
#include "partnership_repository.h"

#include "core/offline/sqlite_connection.h"
#include "core/utils/amount_text.h"
#include "core/utils/clock.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/partnerships/models/partnership_row_reading.h"
#include "l10n/currency_info.h"
#include "l10n/translate.h"

namespace tv {

namespace refusals = partnership_refusals;

namespace partnership_ledger {

// Stores one movement and brings the partner's row into step, returning the new balance. It opens
// no transaction and commits nothing, so the caller must hold one around it. Pass `before` only
// when it is the partner's balance without this movement; left empty, the function removes the
// earlier row and sums the ledger itself.
Money postWithin(SqliteConnection& c, CapitalTransactionModel movement, std::optional<Money> before)
{
    if (!before) {
        // A movement stored again replaces itself: its earlier amount must not count in the balance.
        c.run("DELETE FROM partnership_capital_transactions WHERE id = ?", {movement.id});
        before = PartnershipRepository::capitalBalanceWithin(c, movement.partnerId);
    }
    // The sign comes from the movement, not from the caller: a balance of 1,000.00 and a signed
    // amount of -200.00 store 800.00 in both the movement and the partner's row.
    const Money balance = *before + movement.signedAmount();
    movement.balanceAfter = balance;
    PartnershipRepository::insertRow(c, QStringLiteral("partnership_capital_transactions"), movement.toMap());
    PartnershipRepository::updateRow(c, QStringLiteral("partners"), movement.partnerId,
                                     {{QStringLiteral("current_capital_balance"), partnership_rows::moneyValue(balance)},
                                      {QStringLiteral("updated_at"), partnership_rows::isoText(Clock::instance().now())}});
    return balance;
}

Withdrawable withdrawableWithin(SqliteConnection& c, const QString& partnershipId, const QString& partnerId)
{
    const Money capital = PartnershipRepository::capitalBalanceWithin(c, partnerId);
    // The same capital figure feeds both the limit and the profit account, so the two parts
    // describe one state of the ledger.
    return {capital, profitAccountOn(c, partnershipId, partnerId, capital).netProfitPayable};
}

QString withdrawalRefusal(const Withdrawable& limit, const QString& partnerName, const QString& currency)
{
    const Money free = limit.free();
    // The free amount can fall below zero; the refusal then shows zero instead of a negative
    // limit.
    const Money shown = free.isNegative() ? Money() : free;
    // When profit is still payable the text names that amount as well, so the partner can see what
    // holds the capital back; otherwise only the capital limit is given.
    if (limit.payable.isPositive())
        return translate(refusals::kWithdrawalAboveFree)
            .arg(shownAmount(currency, shown), partnerName, shownAmount(currency, limit.payable));
    return translate(refusals::kWithdrawalAboveCapital).arg(shownAmount(currency, shown), partnerName);
}

QString currencyWithin(SqliteConnection& c, const QString& partnershipId)
{
    // If no partnership matches, the query gives an empty text, and the code used is the one
    // CurrencyInfo settles on for that.
    return CurrencyInfo::fromCode(c.scalar("SELECT currency FROM partnerships WHERE id = ?", {partnershipId}).toString().trimmed()).code();
}

QString shownAmount(const QString& currency, Money amount)
{
    return amountGroupedPaisasText(currency, amount);
}

// Turns a failure to connect into text in the result, so callers check `failure` instead of
// catching. Only exceptions derived from std::exception are turned; others reach whoever awaits
// the task.
QCoro::Task<OpenedBook> openBook(PartnershipRepository& repository)
{
    OpenedBook book;
    try {
        book.connection = co_await repository.connection();
    } catch (const std::exception& e) {
        book.failure = QString::fromUtf8(e.what());
    }
    co_return book;
}

// Call it from inside a catch block: the reason is read from the exception being handled, not from
// an argument. The reason goes to the notice log with the operation's name, and the returned text
// is for the user.
QString savingFailed(const QString& operation)
{
    const QString reason = error_hooks::currentExceptionText();
    notice(operation + QStringLiteral(" error: "), reason);
    return PartnershipRepository::notSavedText(reason);
}

QString readingFailed(const QString& operation)
{
    const QString reason = error_hooks::currentExceptionText();
    notice(operation + QStringLiteral(" error: "), reason);
    return translate(refusals::kNotRead).arg(reason);
}

} // namespace partnership_ledger

QCoro::Task<QueryOutcome<Money>> PartnershipRepository::getPartnerCapitalBalance(QString partnerId)
{
    try {
        SqliteConnection* c = co_await connection();
        co_return QueryOutcome<Money>{capitalBalanceWithin(*c, partnerId)};
    } catch (...) {
        co_return QueryOutcome<Money>{std::nullopt, partnership_ledger::readingFailed(QStringLiteral("getPartnerCapitalBalance"))};
    }
}

QCoro::Task<PartnershipWrite> PartnershipRepository::recordCapitalTransaction(CapitalTransactionModel movement)
{
    // A negative amount would turn the movement's direction round, since the type alone says
    // whether it adds or takes away. Zero is accepted.
    if (movement.amount.isNegative())
        co_return PartnershipWrite{translate(refusals::kAmountBelowZero)};
    try {
        SqliteConnection* c = co_await connection();
        SqliteTransaction transaction(*c);
        // Checked inside the transaction that writes, so the movement is not stored for a partner
        // with no row.
        if (c->scalar("SELECT COUNT(*) FROM partners WHERE id = ?", {movement.partnerId}).toInt() == 0)
            co_return PartnershipWrite{translate(refusals::kPartnerGone)};
        // Recording a movement again replaces it; the limit is checked without its earlier amount.
        c->run("DELETE FROM partnership_capital_transactions WHERE id = ?", {movement.id});
        // Must be read after the delete above. If a stored withdrawal of 200.00 is recorded again
        // as 250.00, the old 200.00 is back in the capital when the new amount is held against the
        // limit.
        const Money capital = capitalBalanceWithin(*c, movement.partnerId);
        const QString currency = partnership_ledger::currencyWithin(*c, movement.partnershipId);
        // Only a withdrawal above zero is held to the limit; other movement types pass without
        // this check. An amount equal to the free capital is allowed.
        if (movement.transactionType == QLatin1String("withdrawal") && movement.amount.isPositive()) {
            const partnership_ledger::Withdrawable limit{
                capital, partnership_ledger::profitAccountOn(*c, movement.partnershipId, movement.partnerId, capital).netProfitPayable};
            if (movement.amount > limit.free())
                co_return PartnershipWrite{partnership_ledger::withdrawalRefusal(limit, movement.partnerName, currency)};
        }
        // Passing the capital spares a second delete and a second sum; nothing may write to this
        // partner's ledger between reading it and this call.
        const Money balance = partnership_ledger::postWithin(*c, movement, capital);
        logAudit(*c, QStringLiteral("CAPITAL_TRANSACTION"),
                 movement.typeLabel() + QStringLiteral(" of ") + currency + QLatin1Char(' ') + auditAmount(movement.amount) + QStringLiteral(" for ") +
                     movement.partnerName + QStringLiteral(". New Balance: ") + currency + QLatin1Char(' ') + auditAmount(balance),
                 movement.id, QStringLiteral("CapitalLedger"), movement.partnershipId);
        transaction.commit();
    } catch (...) {
        co_return PartnershipWrite{partnership_ledger::savingFailed(QStringLiteral("recordCapitalTransaction"))};
    }
    // Comes after the commit and outside the try block, so a refused or failed write asks for no
    // snapshot.
    mirror().snapshotSoon(movement.businessId);
    co_return PartnershipWrite{};
}

} // namespace tv
