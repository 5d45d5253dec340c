// What an unsent mirror document keeps when it meets storage's: the newer document, and lists
// merged record by record against the list both sides last agreed on.
#include "core/services/retail_cloud_mirror_merge.h"

#include "core/services/retail_cloud_mirror.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks the merge rules directly, with no transport, files or app context. Inputs are written as
// JSON text, turned into values by the small helpers, passed to mergeMirrorLists or
// reconcileMirrorDocuments, and the results are compared as canonical text or as an outcome. The
// first test gives the lists a common base to compare with. The reconciling tests pass a null
// base, so there a record missing from one side cannot count as deleted.
QJsonArray list(const char* json)
{
    // Text that does not parse gives an empty list here, not an error, so a mistyped literal in a
    // case quietly changes its meaning.
    return QJsonDocument::fromJson(json).array();
}

// Two values count as equal here exactly when the mirror's own serialiser writes the same text for
// both, which includes the order of lists.
QString text(const QJsonValue& value)
{
    return QString::fromUtf8(RetailCloudMirror::canonicalJson(value));
}

QJsonObject document(const QJsonValue& data, const QString& at)
{
    return {{"updated_at", at}, {"data", data}};
}

TEST(RetailCloudMirrorMerge, ListsMergeRecordByRecord)
{
    // synced is the list both sides last agreed on. remoteNewer decides only for a record that
    // both sides hold differently and whose own times do not settle it.
    struct Case {
        const char* name;
        const char* synced;
        const char* local;
        const char* remote;
        bool remoteNewer;
        const char* merged;
    };
    // A record in synced but missing from one side was deleted there. One that differs from synced
    // on a single side was changed there, so in the fourth case a takes n 2 from here and b takes
    // n 3 from storage, although storage is the newer document. With an empty synced nothing can
    // be a deletion, so the union keeps a and c.
    const Case cases[] = {
        {"added on both sides: ours first", R"([{"id":"a"}])", R"([{"id":"l"},{"id":"a"}])", R"([{"id":"r"},{"id":"a"}])", true,
         R"([{"id":"l"},{"id":"r"},{"id":"a"}])"},
        {"deleted here stays deleted, though edited there", R"([{"id":"a","n":1},{"id":"b"}])", R"([{"id":"b"}])",
         R"([{"id":"a","n":2},{"id":"b"}])", true, R"([{"id":"b"}])"},
        {"deleted there stays deleted", R"([{"id":"a"},{"id":"b"}])", R"([{"id":"a"},{"id":"b"}])", R"([{"id":"b"}])", false,
         R"([{"id":"b"}])"},
        {"changed on one side only: that change", R"([{"id":"a","n":1},{"id":"b","n":1}])", R"([{"id":"a","n":2},{"id":"b","n":1}])",
         R"([{"id":"a","n":1},{"id":"b","n":3}])", true, R"([{"id":"a","n":2},{"id":"b","n":3}])"},
        {"changed on both: the record's own newer time, whichever document is newer",
         R"([{"id":"a","n":1}])", R"([{"id":"a","n":2,"updated_at":"2026-01-15T10:05:00.000Z"}])",
         R"([{"id":"a","n":3,"updated_at":"2026-01-15T10:03:00.000Z"}])", true,
         R"([{"id":"a","n":2,"updated_at":"2026-01-15T10:05:00.000Z"}])"},
        {"changed on both, camelCase time", R"([{"id":"a","n":1}])", R"([{"id":"a","n":2,"updatedAt":"2026-01-15T10:01:00Z"}])",
         R"([{"id":"a","n":3,"updatedAt":"2026-01-15T10:02:00Z"}])", false, R"([{"id":"a","n":3,"updatedAt":"2026-01-15T10:02:00Z"}])"},
        {"changed on both without times: the newer document's", R"([{"id":"a","n":1}])", R"([{"id":"a","n":2}])",
         R"([{"id":"a","n":3}])", false, R"([{"id":"a","n":2}])"},
        {"nothing agreed yet: a union", "[]", R"([{"id":"a"},{"id":"b","n":1}])", R"([{"id":"b","n":2},{"id":"c"}])", true,
         R"([{"id":"a"},{"id":"b","n":2},{"id":"c"}])"},
        {"numeric ids match", R"([{"id":1,"n":1}])", R"([{"id":1,"n":2}])", R"([{"id":1,"n":1},{"id":2}])", true,
         R"([{"id":1,"n":2},{"id":2}])"},
    };
    for (const Case& c : cases) {
        const QJsonArray merged = mergeMirrorLists(list(c.synced), list(c.local), list(c.remote), c.remoteNewer);
        EXPECT_EQ(text(merged), text(list(c.merged))) << c.name;
    }
}

TEST(RetailCloudMirrorMerge, TheNewerDocumentIsKeptAndOnlyNewsIsSent)
{
    using Outcome = MirrorReconciliation::Outcome;
    const QString earlier = "2026-01-15T09:00:00.000Z";
    const QString later = "2026-01-15T10:00:00.000Z";
    const QJsonObject ours{{"tax_rate", 17}};
    const QJsonObject theirs{{"tax_rate", 16}};
    struct Case {
        const char* name;
        QJsonObject local;
        // nullopt stands for no object in storage at all, which is different from an object whose
        // content is unexpected.
        std::optional<QJsonValue> remote;
        Outcome outcome;
    };
    // The list cases show that content outranks time: an empty list here, saved later, still meets
    // storage's b and becomes [b], which is what storage already holds, so nothing is sent. Equal
    // values also end in takeRemote, although the local time is later.
    const Case cases[] = {
        {"storage has none", document(ours, earlier), std::nullopt, Outcome::sendLocal},
        {"storage older", document(ours, later), document(theirs, earlier), Outcome::sendLocal},
        {"storage newer", document(ours, earlier), document(theirs, later), Outcome::takeRemote},
        {"storage without a time counts as older", document(ours, earlier), QJsonValue(theirs), Outcome::sendLocal},
        {"the same value", document(ours, later), document(ours, earlier), Outcome::takeRemote},
        {"a list with news on both sides", document(list(R"([{"id":"a"}])"), earlier), document(list(R"([{"id":"b"}])"), later),
         Outcome::sendMerged},
        {"a list whose merge is storage's", document(list("[]"), later), document(list(R"([{"id":"b"}])"), earlier), Outcome::takeRemote},
        {"a list whose merge is ours", document(list(R"([{"id":"a"}])"), earlier), document(list("[]"), later), Outcome::sendLocal},
    };
    for (const Case& c : cases) {
        const MirrorReconciliation r = reconcileMirrorDocuments(c.local, c.remote, QJsonValue());
        EXPECT_EQ(int(r.outcome), int(c.outcome)) << c.name;
    }
    // The table compares outcomes only, so the merged content is checked here, with the local
    // record in front.
    const auto both = reconcileMirrorDocuments(document(list(R"([{"id":"a"}])"), earlier), document(list(R"([{"id":"b"}])"), later), QJsonValue());
    EXPECT_EQ(text(both.merged), text(list(R"([{"id":"a"},{"id":"b"}])")));
}

TEST(RetailCloudMirrorMerge, ABookKeptUnderItemsMergesLikeAList)
{
    using Outcome = MirrorReconciliation::Outcome;
    const QString earlier = "2026-01-15T09:00:00.000Z";
    const QString later = "2026-01-15T10:00:00.000Z";
    // Puts a list one level down, under "items", so the value to merge is an object and not a bare
    // list.
    const auto book = [](const char* json) { return QJsonObject{{"items", list(json)}}; };

    // Each counter added its own voucher: both stay, this counter's first.
    const auto added = reconcileMirrorDocuments(document(book(R"([{"id":"a"}])"), earlier), document(book(R"([{"id":"b"}])"), later), QJsonValue());
    EXPECT_EQ(int(added.outcome), int(Outcome::sendMerged));
    EXPECT_EQ(text(added.merged), text(book(R"([{"id":"a"},{"id":"b"}])")));

    // One voucher changed on both sides: its own stamp decides, not the document's.
    const auto changed = reconcileMirrorDocuments(
        document(book(R"([{"id":"a","status":"cancelled","updated_at":"2026-01-15T09:30:00.000Z"}])"), earlier),
        document(book(R"([{"id":"a","status":"approved","updated_at":"2026-01-15T09:10:00.000Z"}])"), later), QJsonValue());
    // The local voucher's 09:30 beats storage's 09:10, although storage's document is an hour
    // newer. The merged book then equals the local one, so the outcome is sendLocal and not
    // sendMerged.
    EXPECT_EQ(int(changed.outcome), int(Outcome::sendLocal));

    // A map holding no list under "items" is still taken whole from the newer document.
    const auto settings = reconcileMirrorDocuments(document(QJsonObject{{"items", 3}}, earlier), document(QJsonObject{{"items", 4}}, later), QJsonValue());
    EXPECT_EQ(int(settings.outcome), int(Outcome::takeRemote));
}

} // namespace
} // namespace tv
