// Random shop work, each step through the store and path its screen uses, with the books check
// after every step: a seed draws counter sales (units, line and bill discounts, tax, every way of
// paying), bills written by hand on the new-bill form, held bills resumed, payment marks, returns
// and exchanges on bills, bill deletes and restores, vouchers of every type and their cancels,
// cash-book and ledger entries with goods, their deletes and restores. The first disagreement fails
// the seed with the steps that led to it, so it can be replayed as a fixed case.
// TALVORO_BOOKS_RUN_SEEDS ("1,2,3") and TALVORO_BOOKS_RUN_STEPS make the longer run.
#include "features/books/shop_work.h"

#include "support/books_check.h"

#include <QtCore/QtGlobal>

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
        if (!all.isEmpty())
            FAIL() << "seed " << seed << ", after step " << i << ":\n" << all.join('\n').toStdString() << "\nthe steps:\n"
                   << done.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomShopWorkTest, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<quint32>& info) { return "seed" + std::to_string(info.param); });

} // namespace
} // namespace tv
