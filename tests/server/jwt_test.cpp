// Access tokens: the claims of a token signed here come back while it lasts, from the first check
// and from every later one of the same bytes; a token that ran out, was altered or was signed with
// another secret never does, whether or not its bytes were checked before.
#include "auth/jwt.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonObject>

namespace tvb {
namespace {

constexpr qint64 kNow = 1'750'000'000;

QJsonObject claimsUntil(qint64 exp, const QString& session = QStringLiteral("s-1"))
{
    return QJsonObject{{"sub", "9d6e4a52-1111-4222-8333-944455556666"}, {"role", "authenticated"}, {"session_id", session},
                       {"exp", double(exp)}};
}

// The same token with one letter of its signature changed.
QByteArray altered(QByteArray token)
{
    token[token.size() - 2] = token[token.size() - 2] == 'A' ? 'B' : 'A';
    return token;
}

struct Check {
    const char* what;
    QByteArray token;
    qint64 now;
    bool accepted;
};

TEST(JwtTest, EachCheckAnswersWhatTheTokenSaysAtThatTime)
{
    const Jwt jwt("the-server-secret");
    const Jwt other("another-secret");
    const QByteArray lasting = jwt.sign(claimsUntil(kNow + 3600));
    const QByteArray ending = jwt.sign(claimsUntil(kNow + 10, QStringLiteral("s-2")));
    const QByteArray ended = jwt.sign(claimsUntil(kNow - 1, QStringLiteral("s-3")));
    const QByteArray foreign = other.sign(claimsUntil(kNow + 3600));
    // In order, on one verifier: later rows meet tokens the earlier ones checked.
    const Check checks[] = {
        {"a token signed here", lasting, kNow, true},
        {"the same token again", lasting, kNow + 1, true},
        {"the same token with its signature altered", altered(lasting), kNow + 1, false},
        {"a token that lasts ten seconds", ending, kNow, true},
        {"that token at its expiry", ending, kNow + 10, false},
        {"that token after its expiry", ending, kNow + 60, false},
        {"a token that ran out before its first check", ended, kNow, false},
        {"that token once more", ended, kNow, false},
        {"a token signed with another secret", foreign, kNow, false},
        {"that token once more", foreign, kNow, false},
        {"not a token", QByteArray("a.b"), kNow, false},
        {"the first token, still lasting", lasting, kNow + 3599, true},
        {"the first token at its expiry", lasting, kNow + 3600, false},
    };
    for (const Check& c : checks) {
        const std::optional<QJsonObject> claims = jwt.verify(c.token, c.now);
        EXPECT_EQ(claims.has_value(), c.accepted) << c.what;
        if (claims && c.accepted)
            EXPECT_EQ(*claims, jwt.verify(c.token, c.now).value_or(QJsonObject())) << c.what;
    }
    EXPECT_EQ(jwt.verify(lasting, kNow).value_or(QJsonObject()), claimsUntil(kNow + 3600));
}

TEST(JwtTest, TokensPastTheKeptNumberAreStillCheckedRight)
{
    const Jwt jwt("the-server-secret");
    QList<QByteArray> tokens;
    for (int i = 0; i < Jwt::kKept + 10; ++i)
        tokens.append(jwt.sign(claimsUntil(kNow + 100 + i, QStringLiteral("s-%1").arg(i))));
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < tokens.size(); ++i) {
            const std::optional<QJsonObject> claims = jwt.verify(tokens[i], kNow);
            ASSERT_TRUE(claims) << "token " << i << ", round " << round;
            EXPECT_EQ(claims->value("session_id").toString(), QStringLiteral("s-%1").arg(i));
            ASSERT_FALSE(jwt.verify(altered(tokens[i]), kNow)) << "altered token " << i;
        }
    EXPECT_FALSE(jwt.verify(tokens.first(), kNow + 100));
    EXPECT_TRUE(jwt.verify(tokens.last(), kNow + 100));
}

} // namespace
} // namespace tvb
