// Every slip the builder makes reads back as genuine with the fields it printed: random shops,
// bill numbers, amounts and times from a fixed seed, so a failure repeats exactly.
#include "features/printer/services/receipt_qr_helper.h"

#include <gtest/gtest.h>

#include <random>

namespace tv {
namespace {

const QString kRoundTripSalt = QStringLiteral("round-trip-slip-salt");

// Letters a shop or bill may be typed with, and the ones a field must never carry onto a slip.
const QList<QString> kFragments = {"A", "z", "7", "-", "_", "/", "#", ".", " ", "  ", QString::fromUtf8("\u00A0"), "|", "||", "\t",
                                "\n", "\r\n", QString(QChar(0x01)), QString(QChar(0x7F)), QString(QChar(0x85)),
                                QString::fromUtf8("چینی"), QString::fromUtf8("دودھ"), QString::fromUtf8("😀"), "INV", "TVR1|"};

// What a field becomes on the slip, worked out independently of the builder: control characters
// and separators gone, blanks around it trimmed, the stand-in when nothing is left.
QString expectedField(const QString& typed, const QString& standIn)
{
    QString kept;
    for (const QChar ch : typed)
        if (ch.category() != QChar::Other_Control && ch != u'|')
            kept += ch;
    kept = kept.trimmed();
    return kept.isEmpty() ? standIn : kept;
}

class SlipGenerator {
public:
    explicit SlipGenerator(std::uint32_t seed) : m_random(seed) {}

    QString text(int maxFragments)
    {
        QString out;
        const int n = pick(0, maxFragments);
        for (int i = 0; i < n; ++i)
            out += kFragments[pick(0, int(kFragments.size()) - 1)];
        return out;
    }
    QString shop()
    {
        switch (pick(0, 3)) {
        case 0: return QStringLiteral("%1-%2").arg(m_random(), 8, 16, QLatin1Char('0')).arg(m_random() % 10000);
        case 1: return QString();
        default: return text(6);
        }
    }
    QString bill()
    {
        if (pick(0, 2) == 0)
            return QStringLiteral("INV-%1").arg(pick(1, 999999));
        return text(8);
    }
    Money amount()
    {
        switch (pick(0, 4)) {
        case 0: return Money::fromPaisas(Money::kMaxPaisas * (pick(0, 1) ? 1 : -1));
        case 1: return Money::fromPaisas(pick(-100000, 100000));
        default: {
            std::uniform_int_distribution<qint64> any(-Money::kMaxPaisas, Money::kMaxPaisas);
            return Money::fromPaisas(any(m_random));
        }
        }
    }
    QDateTime when()
    {
        const QDateTime start(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
        return start.addSecs(std::uniform_int_distribution<qint64>(0, qint64(100) * 365 * 24 * 3600)(m_random));
    }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

TEST(ReceiptSlipRoundTrip, EverySlipTheBuilderMakesReadsBackGenuine)
{
    const ReceiptQrHelper slips(kRoundTripSalt);
    SlipGenerator gen(20260315u);
    for (int i = 0; i < 4000; ++i) {
        const QString shop = gen.shop();
        const QString bill = gen.bill();
        const Money amount = gen.amount();
        const QDateTime when = gen.when();
        SCOPED_TRACE(testing::Message() << "slip " << i << ": shop \"" << shop.toStdString() << "\" bill \"" << bill.toStdString()
                                        << "\" paisas " << amount.paisas());
        const QString slip = slips.buildUniqueQrPayload(bill, shop, when, amount);
        ASSERT_EQ(slip.count(u'|'), 5) << slip.toStdString();
        const auto read = slips.parseScannedToken(slip);
        ASSERT_TRUE(read) << slip.toStdString();
        const QString expectedShop = expectedField(shop, ReceiptQrHelper::kDefaultShop);
        EXPECT_TRUE(read->isStructured);
        EXPECT_TRUE(read->isSignatureValid) << slip.toStdString();
        EXPECT_TRUE(read->isGenuineSlipOf(expectedShop));
        EXPECT_EQ(read->shopId, expectedShop);
        EXPECT_EQ(read->invoiceNumber, expectedField(bill, ReceiptQrHelper::kDefaultBill));
        ASSERT_TRUE(read->amount);
        EXPECT_EQ(Money::fromDouble(*read->amount), amount);
        EXPECT_EQ(read->issuedAt, when);
        // What a wedge scanner adds around the text changes nothing.
        const auto scanned = slips.parseScannedToken(QStringLiteral("\t") + slip + QStringLiteral("\r\n"));
        ASSERT_TRUE(scanned);
        EXPECT_EQ(*scanned, *read);
    }
}

TEST(ReceiptSlipRoundTrip, AnAmountABillCannotHoldMakesNoSlip)
{
    const ReceiptQrHelper slips(kRoundTripSalt);
    const QDateTime when(QDate(2026, 3, 15), QTime(18, 45, 2), Qt::LocalTime);
    const double within[] = {0.0, 1250.5, -99.99, 9999999999999.99, -9999999999999.99};
    for (const double amount : within) {
        SCOPED_TRACE(amount);
        const QString slip = slips.buildUniqueQrPayload("INV-9", "shop-1", when, amount);
        const auto read = slips.parseScannedToken(slip);
        ASSERT_TRUE(read && read->isSignatureValid) << slip.toStdString();
        EXPECT_EQ(Money::fromDouble(*read->amount), Money::fromDouble(amount));
    }
    const double beyond[] = {1e13, -1e13, 9.3e16, 1e17, -1e17, 1e300, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double amount : beyond) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(slips.buildUniqueQrPayload("INV-9", "shop-1", when, amount), QString()) << "refused, not written as 0";
    }
    // A figure past the range on a scanned text is no slip of ours, whatever its tag.
    for (const char* paisas : {"1000000000000000", "-1000000000000000", "99999999999999999", "9223372036854775807"}) {
        SCOPED_TRACE(paisas);
        const QString body = QStringLiteral("shop-1|INV-9|%1|20260315184502").arg(QLatin1String(paisas));
        EXPECT_FALSE(slips.parseScannedToken(QStringLiteral("TVR1|") + body + QStringLiteral("|") + ReceiptQrHelper::sign(body + "|" + kRoundTripSalt)));
    }
}

} // namespace
} // namespace tv
