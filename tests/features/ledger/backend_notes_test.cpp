// The backend's notes of a ledger entry: the description joined once, and taken apart again
// however often the text goes back and forth.
#include "features/ledger/data/backend_notes.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using backend_notes::join;
using backend_notes::split;
using backend_notes::Split;

const QString kItems = QStringLiteral(R"([{"product_id":null,"name":"Rice","quantity":2,"rate":40,"total":80}])");

std::optional<QString> t(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(BackendNotesTest, JoinAndSplitTable)
{
    struct Row {
        const char* what;
        std::optional<QString> notes;
        std::optional<QString> description;
        std::optional<QString> joined;
    };
    const Row rows[] = {
        {"both", t("rice - 2 bags"), kItems, QStringLiteral("rice - 2 bags - ") + kItems},
        {"notes only", t("rice"), std::nullopt, t("rice")},
        {"items only", std::nullopt, kItems, kItems},
        {"empty notes", t(""), kItems, kItems},
        {"nothing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(join(r.notes, r.description), r.joined);
        const std::optional<QString> notes = r.notes && r.notes->isEmpty() ? std::nullopt : r.notes;
        // Apart again with this device's description and, for item lists, without it.
        EXPECT_EQ(split(r.joined, r.description), (Split{notes, r.description}));
        EXPECT_EQ(split(r.joined), (Split{notes, r.description}));
        // Joining what was joined changes nothing.
        EXPECT_EQ(join(r.joined, r.description), r.joined);
    }
    // A free-text description is told apart only by the device that holds it.
    EXPECT_EQ(split(t("Opening Balance - carried over"), t("carried over")), (Split{t("Opening Balance"), t("carried over")}));
    EXPECT_EQ(split(t("Opening Balance - carried over")), (Split{t("Opening Balance - carried over"), std::nullopt}));
    // Another device changed the notes and dropped the description this one holds.
    EXPECT_EQ(split(t("sugar"), kItems), (Split{t("sugar"), std::nullopt}));
    EXPECT_EQ(split(t("a - [not json"), std::nullopt), (Split{t("a - [not json"), std::nullopt}));
}

} // namespace
} // namespace tv
