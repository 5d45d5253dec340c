// The weight calculator's arithmetic: the product it opens on, the whole-number rate, and the
// weight and the amount following one another.
#include "features/pos/services/weight_calculation.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Passes products and typed text to the weight calculator's functions and compares what comes
// back, with nothing kept between calls. Products are made here from a name, a unit and a price in
// paisas, 120 rupees by default. Weights, rates and amounts travel as text in both directions.
// Input that gives no usable figure yields empty text, or no value where a number is asked for.
ProductModel weighedProduct(const char* name, const char* unit, qint64 paisas = 12000)
{
    ProductModel p;
    p.id = QString::fromUtf8(name).toLower();
    p.name = QString::fromUtf8(name);
    p.saleUnit = QString::fromUtf8(unit);
    p.sellingPrice = Money::fromPaisas(paisas);
    return p;
}

TEST(WeightCalculation, OpensOnTheFirstProductSoldByWeightOrVolume)
{
    // The first three products are sold by count, so the fourth unit decides. Units match whatever
    // their case, and with none sold by weight or volume the choice falls back to index 0.
    const struct {
        const char* fourthUnit;
        int expected;
    } cases[] = {{"KG", 3}, {"grams", 3}, {"Litre", 3}, {"Pcs", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourthUnit);
        const QList<ProductModel> list{weighedProduct("Soap", "Pcs"), weighedProduct("Pen", "pcs"), weighedProduct("Egg", "dozen"),
                                       weighedProduct("Sugar", c.fourthUnit)};
        EXPECT_EQ(weight_calculation::defaultProductIndex(list), c.expected);
    }
    EXPECT_EQ(weight_calculation::defaultProductIndex({}), -1) << "an empty list selects nothing";
}

TEST(WeightCalculation, TheRateIsWholeWithHalvesUpwards)
{
    EXPECT_EQ(weight_calculation::rateText(weighedProduct("Daal", "kg", 1250), QStringLiteral("retail")), "13");
    EXPECT_EQ(weight_calculation::rateText(weighedProduct("Daal", "kg", 1249), QStringLiteral("retail")), "12");
    // Both prices are set, so the tier alone decides between 110 and 120.
    ProductModel wholesale = weighedProduct("Daal", "kg", 12000);
    wholesale.wholesalePrice = Money::fromRupees(110);
    EXPECT_EQ(weight_calculation::rateText(wholesale, QStringLiteral("wholesale")), "110");
    EXPECT_EQ(weight_calculation::rateText(wholesale, QStringLiteral("retail")), "120");
}

TEST(WeightCalculation, WeightAndAmountFollowEachOtherAtTheRate)
{
    // The amount is weight x rate to two decimals, the weight is amount / rate to three: 1.5 x 120
    // = 180.00 and 100 / 120 = 0.833. A missing or zero rate blanks both results, and so does a
    // weight or amount that is not above zero.
    const struct {
        const char* rate;
        const char* weight;
        const char* amount;
        const char* amountFromWeight;
        const char* weightFromAmount;
    } cases[] = {
        {"120", "1.5", "100", "180.00", "0.833"},
        {"150", "2.5", "300", "375.00", "2.000"},
        {"13", "0.75", "13", "9.75", "1.000"},
        {"", "1.5", "100", "", ""},
        {"0", "1.5", "100", "", ""},
        {"120", "0", "-5", "", ""},
        {"120", "abc", "", "", ""},
        {"99.99", "3", "33.33", "299.97", "0.333"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " / " + c.weight + " / " + c.amount);
        EXPECT_EQ(weight_calculation::amountFor(QString::fromUtf8(c.weight), QString::fromUtf8(c.rate)), c.amountFromWeight);
        EXPECT_EQ(weight_calculation::weightFor(QString::fromUtf8(c.amount), QString::fromUtf8(c.rate)), c.weightFromAmount);
    }
}

TEST(WeightCalculation, PresetsAndTheWeightToAdd)
{
    QStringList labels;
    for (double w : weight_calculation::kPresets)
        labels << weight_calculation::presetText(w);
    EXPECT_EQ(labels, QStringList({"0.25", "0.5", "1.0", "2.0", "5.0"}));
    EXPECT_EQ(weight_calculation::weightToAdd(QStringLiteral(" 0.75 ")), 0.75);
    // Qt reads "inf" as a number, so a successful parse is not enough to accept a weight.
    for (const char* refused : {"", "0", "-1", "abc", "inf"})
        EXPECT_EQ(weight_calculation::weightToAdd(QString::fromUtf8(refused)), std::nullopt) << refused;
}

} // namespace
} // namespace tv
