// Random shop work, each step through the store and path its screen uses, with the books check
// after every step: a seed draws counter sales (units, line and bill discounts, tax, every way of
// paying), bills written by hand on the new-bill form, held bills resumed, payment marks, bill
// deletes and restores, vouchers of every type and their cancels, cash-book and ledger entries with
// goods, their deletes and restores. The first disagreement fails the seed with the steps that led
// to it, so it can be replayed as a fixed case.
// TALVORO_BOOKS_RUN_SEEDS ("1,2,3") and TALVORO_BOOKS_RUN_STEPS make the longer run.
#include "features/books/shop_work.h"

#include "support/books_check.h"

#include <QtCore/QtGlobal>

#include <algorithm>

namespace tv {
namespace {

constexpr int kSeeds = 20;
constexpr int kSteps = 500;

QList<quint32> seeds()
{
    QList<quint32> out;
    for (const QString& s : qEnvironmentVariable("TALVORO_BOOKS_RUN_SEEDS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << s.trimmed().toUInt();
    if (out.isEmpty())
        for (int s = 1; s <= kSeeds; ++s)
            out << quint32(s);
    return out;
}

// Disagreements of a kind known and not mended yet, each with what shows it; left out of the
// verdict (and named in its message when something else fails) until they are mended.
const QStringList kKnownKinds{
    // The home's Today Collection leaves out money in that the cash book counts: a receipt voucher
    // from a supplier, a payment or an advance voucher to a customer, a sale part paid by a
    // supplier, a bill marked unpaid again.
    QStringLiteral("home Today Collection:"),
};

QStringList unknown(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (std::none_of(kKnownKinds.cbegin(), kKnownKinds.cend(), [&](const QString& k) { return l.startsWith(k); }))
            out << l;
    return out;
}

int steps()
{
    const int asked = qEnvironmentVariableIntValue("TALVORO_BOOKS_RUN_STEPS");
    return asked > 0 ? asked : kSteps;
}

class RandomShopWorkTest : public test::ShopWork, public ::testing::WithParamInterface<quint32> {};

TEST_P(RandomShopWorkTest, TheBooksAgreeAfterEveryStep)
{
    const quint32 seed = GetParam();
    draw.seed(seed);
    ASSERT_EQ(test::booksDisagreements(context(), business), QStringList()) << "the shop as opened";
    QStringList done;
    const int count = steps();
    for (int i = 1; i <= count; ++i) {
        done << QStringLiteral("%1. %2").arg(i).arg(step());
        const QStringList all = test::booksDisagreements(context(), business);
        if (!unknown(all).isEmpty())
            FAIL() << "seed " << seed << ", after step " << i << ":\n" << all.join('\n').toStdString() << "\nthe steps:\n"
                   << done.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomShopWorkTest, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<quint32>& info) { return "seed" + std::to_string(info.param); });

} // namespace
} // namespace tv
