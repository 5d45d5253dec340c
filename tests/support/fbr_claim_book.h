#pragma once
// The shop server's claims on bills to post, kept in memory for tests without a backend: the
// same answers as the server's claim_fbr_post and settle_fbr_post for one counter, and a way to
// play another counter holding a claim.
#include "features/tax_authority/services/fbr_post_claims.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <memory>

namespace tv::test {

struct FbrClaimLedger {
    struct Claim {
        bool heldElsewhere = false; // another counter's live claim
        bool heldHere = false;
        int postsBegun = 0;
        bool answered = false;
    };
    QHash<QString, Claim> claims;
    QStringList asked;      // bill ids, in the order claims were asked
    bool unreachable = false;
};

class FbrClaimBook : public FbrPostClaims {
public:
    explicit FbrClaimBook(std::shared_ptr<FbrClaimLedger> ledger) : m_ledger(std::move(ledger)) {}
    QCoro::Task<FbrPostClaim> claim(QString, QString invoiceId) override
    {
        m_ledger->asked.append(invoiceId);
        if (m_ledger->unreachable)
            co_return FbrPostClaim::unreachable;
        FbrClaimLedger::Claim& c = m_ledger->claims[invoiceId];
        if (c.answered)
            co_return FbrPostClaim::answered;
        if (c.heldElsewhere)
            co_return FbrPostClaim::busy;
        if (c.postsBegun > 0)
            co_return FbrPostClaim::posted;
        c.heldHere = true;
        c.postsBegun = 1;
        co_return FbrPostClaim::claimed;
    }
    QCoro::Task<> settle(QString, QString invoiceId, FbrPostOutcome outcome) override
    {
        FbrClaimLedger::Claim& c = m_ledger->claims[invoiceId];
        if (c.heldHere && outcome == FbrPostOutcome::unsent)
            c.postsBegun = 0;
        if (c.heldHere && outcome == FbrPostOutcome::answered)
            c.answered = true;
        c.heldHere = false;
        co_return;
    }

private:
    std::shared_ptr<FbrClaimLedger> m_ledger;
};

} // namespace tv::test
