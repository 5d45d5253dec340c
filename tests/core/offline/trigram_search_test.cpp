// The queries a search asks a trigram index: every term is one of the text's own trigrams (a term
// it lacks would lose the rows that hold it), and the fewer terms still cover each letter.
#include "core/offline/trigram_search.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

using namespace tv;

namespace {

// The terms of a query, unquoted.
QStringList termsOf(const QString& query)
{
    QStringList out;
    static const QRegularExpression term(QStringLiteral("\"((?:[^\"]|\"\")*)\""));
    for (auto m = term.globalMatch(query); m.hasNext();)
        out << m.next().captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return out;
}

} // namespace

TEST(TrigramSearchTest, TheFewerTrigramsAreTheTextsOwnAndCoverEachLetter)
{
    const QStringList texts{QStringLiteral("abc"), QStringLiteral("abcd"), QStringLiteral("goods 16 bags"), QStringLiteral("aaaaaaa"),
                            QStringLiteral("say \"50%\" now"), QStringLiteral("علی سے وصول"), QStringLiteral("rice 🍚 bag")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<QString> all = trigram_search::trigramQuery(text);
        const std::optional<QString> sparse = trigram_search::sparseTrigramQuery(text);
        ASSERT_TRUE(all && sparse);
        const QStringList every = termsOf(*all);
        const QStringList few = termsOf(*sparse);
        const QList<uint> letters = text.toUcs4();
        QList<bool> covered(letters.size(), false);
        for (const QString& term : few) {
            EXPECT_TRUE(every.contains(term)) << term.toStdString();
            // Where the term stands in the text, each of its letters is covered.
            const QList<uint> t = term.toUcs4();
            ASSERT_EQ(t.size(), 3);
            for (qsizetype i = 0; i + 3 <= letters.size(); ++i)
                if (letters.mid(i, 3) == t)
                    covered[i] = covered[i + 1] = covered[i + 2] = true;
        }
        EXPECT_FALSE(covered.contains(false));
        EXPECT_LE(few.size(), (letters.size() + 2) / 3 + 1) << "a third of the terms or so";
        EXPECT_EQ(few.size(), QSet<QString>(few.begin(), few.end()).size()) << "each term once";
    }
    for (const QString& none : {QStringLiteral("ab"), QString(), QStringLiteral("a\u0000b")})
        EXPECT_FALSE(trigram_search::sparseTrigramQuery(none)) << none.toStdString();
}
