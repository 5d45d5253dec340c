// The capital ledger: each movement's tile, the tab over the ledger, and the dialog that records a
// further investment or a withdrawal within what the partner may take out.
#include "features/partnerships/widgets/capital_tx_tile.h"
#include "ui/features/screen_test.h"

namespace tv {
namespace {

// The tile's texts without the isolate marks that keep figures left to right in Urdu.
QString plain(QString text)
{
    text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
    return text;
}

CapitalTransactionModel movement(const QString& type, qint64 paisas, qint64 balancePaisas, std::optional<QString> narration)
{
    CapitalTransactionModel m;
    m.id = QStringLiteral("CAP_1");
    m.partnerName = QStringLiteral("Ahmed Raza");
    m.transactionType = type;
    m.amount = Money::fromPaisas(paisas);
    m.balanceAfter = Money::fromPaisas(balancePaisas);
    m.narration = std::move(narration);
    m.transactionDate = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
    return m;
}

class CapitalTxTileTest : public test::ScreenTest {};

TEST_F(CapitalTxTileTest, ShowsDirectionKindAmountAndWholeBalance)
{
    struct Case {
        const char* what;
        CapitalTransactionModel movement;
        QString currency;
        QString title, subtitle, amount, balance;
    };
    const Case cases[] = {
        {"an opening credit, two decimals beside a whole balance", movement("initial_investment", 25'000'050, 25'000'050, QStringLiteral("Opening")),
         "PKR", "Ahmed Raza • Initial Investment", "05 Mar 2026 • Opening", "+ PKR 250,000.50", "Bal: PKR 250,001"},
        {"a withdrawal beyond the balance", movement("withdrawal", 7'000'000, -2'000'000, QStringLiteral("Shop rent")), "PKR",
         "Ahmed Raza • Capital Withdrawal", "05 Mar 2026 • Shop rent", "- PKR 70,000.00", "Bal: -PKR 20,000"},
        {"a narration left blank shows nothing after the bullet", movement("additional_investment", 100'000, 100'000, QString()), "PKR",
         "Ahmed Raza • Additional Capital", "05 Mar 2026 • ", "+ PKR 1,000.00", "Bal: PKR 1,000"},
        {"no narration at all shows the method", movement("loss_debit", 50'000, 0, std::nullopt), "USD",
         "Ahmed Raza • Loss Absorption", "05 Mar 2026 • cash", "- USD 500.00", "Bal: USD 0"},
        {"a profit credit", movement("profit_credit", 1'234'500, 5'000'000, QStringLiteral("March")), "PKR",
         "Ahmed Raza • Profit Allocation", "05 Mar 2026 • March", "+ PKR 12,345.00", "Bal: PKR 50,000"},
    };
    CapitalTxTile tile;
    for (const Case& c : cases) {
        tile.setMovement(c.movement, c.currency);
        EXPECT_EQ(tile.titleText(), c.title) << c.what;
        EXPECT_EQ(tile.subtitleText(), c.subtitle) << c.what;
        EXPECT_EQ(plain(tile.amountText()), c.amount) << c.what;
        EXPECT_EQ(plain(tile.balanceText()), c.balance) << c.what;
    }
}

} // namespace
} // namespace tv
