#pragma once
// The shop server's word on who posts a bill to the tax authority: one counter at a time, and a
// bill whose post may have reached the authority is never posted again (see the server's
// claim_fbr_post). The one in use asks the backend; a test puts its own in place.
#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace tv {

class AppContext;

enum class FbrPostClaim {
    claimed,     // post it now
    busy,        // another counter is posting it
    answered,    // another counter has the answer: it reaches this one on the bill
    posted,      // a post was begun before and never answered: check it, don't post
    unreachable, // the server did not answer: nothing is posted until it does
};

// How this counter's post ended.
enum class FbrPostOutcome {
    unsent,   // nothing reached the authority: the bill may be posted again
    answered, // the authority answered (the answer goes onto the bill)
    lost,     // it may have taken the bill; no answer came back
};

class FbrPostClaims {
public:
    virtual ~FbrPostClaims() = default;
    virtual QCoro::Task<FbrPostClaim> claim(QString businessId, QString invoiceId) = 0;
    // Ends this counter's claim with how its post ended.
    virtual QCoro::Task<> settle(QString businessId, QString invoiceId, FbrPostOutcome outcome) = 0;
};

class BackendFbrPostClaims : public FbrPostClaims {
public:
    explicit BackendFbrPostClaims(AppContext& context) : m_context(context) {}
    QCoro::Task<FbrPostClaim> claim(QString businessId, QString invoiceId) override;
    QCoro::Task<> settle(QString businessId, QString invoiceId, FbrPostOutcome outcome) override;

private:
    AppContext& m_context;
};

} // namespace tv
