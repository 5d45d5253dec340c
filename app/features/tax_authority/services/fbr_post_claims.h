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
    posted,      // a post was begun before and never settled: check it, don't post
    unreachable, // the server did not answer: nothing is posted until it does
};

class FbrPostClaims {
public:
    virtual ~FbrPostClaims() = default;
    virtual QCoro::Task<FbrPostClaim> claim(QString businessId, QString invoiceId) = 0;
    // Ends this counter's claim: `sent` false when nothing reached the authority.
    virtual QCoro::Task<> settle(QString businessId, QString invoiceId, bool sent) = 0;
};

class BackendFbrPostClaims : public FbrPostClaims {
public:
    explicit BackendFbrPostClaims(AppContext& context) : m_context(context) {}
    QCoro::Task<FbrPostClaim> claim(QString businessId, QString invoiceId) override;
    QCoro::Task<> settle(QString businessId, QString invoiceId, bool sent) override;

private:
    AppContext& m_context;
};

} // namespace tv
