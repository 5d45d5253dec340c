// An answer read as it arrives comes back whole and in order, whatever the sizes it arrived in.
#include "core/backend/answer_pieces.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtCore/QThreadPool>

namespace tv {
namespace {

using AnswerPiecesTest = test::AppTest;

// Fills a buffer with lower-case letters that step by 7 through the alphabet, so a lost, doubled
// or moved byte changes what follows it. The seed shifts the start: seed 0 gives "aho", seed 1
// gives "bip", which lets neighbouring arrivals of the same size be told apart.
QByteArray patterned(qsizetype size, int seed)
{
    // The bytes may start uninitialized because the loop below writes all of them.
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char('a' + (i * 7 + seed) % 26);
    return out;
}

TEST_F(AnswerPiecesTest, ArrivalsOfAnySizeComeBackWholeAndInOrder)
{
    struct Case {
        const char* name;
        QList<qsizetype> arrivals;
        // Lets the pool finish the next block before each arrival, so that it is taken.
        bool blocksReadyAhead = false;
    };
    const QList<Case> cases = {
        {"nothing", {}},
        {"one small arrival", {120}},
        {"arrivals filling the first block exactly", {8 * 1024, 8 * 1024, 1}},
        {"single bytes", {1, 1, 1, 1, 1}},
        {"arrivals of a network read buffer, past a megabyte", QList<qsizetype>(9, 256 * 1024)},
        {"one arrival larger than the largest block", {9 * 1024 * 1024, 3}},
        {"twenty megabytes into blocks made ready ahead", QList<qsizetype>(80, 256 * 1024), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerPieces pieces;
        QByteArray expected;
        for (int i = 0; i < c.arrivals.size(); ++i) {
            const QByteArray arrival = patterned(c.arrivals[i], i);
            expected += arrival;
            QBuffer device;
            device.setData(arrival);
            device.open(QIODevice::ReadOnly);
            if (c.blocksReadyAhead)
                QThreadPool::globalInstance()->waitForDone();
            // One call has to drain the device however much it holds, as the nine-megabyte arrival
            // does.
            pieces.readFrom(device);
            EXPECT_EQ(device.bytesAvailable(), 0);
        }
        // The size is read before joining, since joining leaves the pieces empty.
        EXPECT_EQ(pieces.size(), expected.size());
        const QByteArray whole = test::run(pieces.joined());
        EXPECT_EQ(whole.size(), expected.size());
        // Compared as a bool so that a mismatch doesn't print megabytes of letters.
        EXPECT_TRUE(whole == expected);
        EXPECT_EQ(pieces.size(), 0) << "joining hands the body over";
    }
}

} // namespace
} // namespace tv
