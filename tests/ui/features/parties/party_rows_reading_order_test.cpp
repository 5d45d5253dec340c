// The painted ledger rows in Urdu's right-to-left layout: dates and amounts whole and inside
// their place, notes cut at their end in reading order, and a balance below zero marked by a
// minus as well as by its colour.
#include "features/parties/services/party_desk.h"
#include "features/parties/widgets/party_desk_ledger_pane.h"
#include "features/parties/widgets/party_ledger_row_delegate.h"
#include "features/parties/widgets/party_ledger_rows_model.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "ui/features/drawn_text.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QAbstractItemDelegate>
#include <QtWidgets/QListView>

namespace tv {
namespace {

// Paints single ledger rows through their delegates onto a page that records the text drawn, then
// checks the recorded runs instead of pixels. The fixture switches locale and layout direction to
// Urdu, entry() builds the one transaction a row shows, and rowOption() stands in for the style
// option a view would pass. One test borrows the desk pane's own list and delegate, another drives
// the ledger row delegate directly at several widths, and the last compares balance texts without
// painting.
const QString kUrduNote = QStringLiteral("چاول کی دو بوریاں اور چینی کا ایک تھیلا، باقی رقم اگلے ہفتے ادا ہو گی، "
                                       "اور گھی کے دو ڈبے بھی اسی حساب میں لکھے گئے ہیں");

// The amount and the running balance are given apart, so a row can pair an entry of 2,500 with an
// advance of -1,500 without the two adding up. signedAmount() is asked last, once the amount and
// the type are filled in.
LedgerRow entry(qint64 rupees, qint64 runningRupees, const QString& note)
{
    TransactionModel t;
    t.id = QStringLiteral("t1");
    t.customerId = QStringLiteral("c1");
    t.amount = Money::fromRupees(rupees);
    t.subType = TransactionSubType::creditEntry;
    t.notes = note;
    // The tests look for "16 Dec 2026" and "16 Dec" in the painted text, so this date and those
    // strings have to change together.
    t.transactionDate = QDateTime(QDate(2026, 12, 16), QTime(9, 5));
    return LedgerRow{.transaction = t, .runningBalance = Money::fromRupees(runningRupees), .counted = t.signedAmount()};
}

class PartyRowsReadingOrderTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::run(localeProvider().setLocale("ur"));
        // Widgets take their direction from the application unless given one, so the pane and the
        // view made later in a test start out right to left.
        qApp->setLayoutDirection(Qt::RightToLeft);
    }
    void TearDown() override
    {
        test::run(localeProvider().setLocale("en"));
        ScreenTest::TearDown();
    }

    // initFrom() fills in the widget's own rect, direction and state, so these are set after it.
    // The rect starts at 0,0 to match the page painted on, and the state is enabled alone, without
    // selection, hover or focus.
    static QStyleOptionViewItem rowOption(const QWidget& view, int width, int height)
    {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 0, width, height);
        option.direction = Qt::RightToLeft;
        option.state = QStyle::State_Enabled;
        return option;
    }

    // chip is the text expected for running, with its sign and thousands separator but no currency
    // symbol: -1500 reads "-1,500".
    struct DeskCase {
        const char* what;
        int width;
        qint64 running;
        QString chip;
    };
    // A failed ASSERT returns from this helper alone, so the caller's loop still goes on to the
    // next case.
    static void expectSoundDeskRow(const DeskCase& c)
    {
        PartyDeskLedgerPane pane(PartyKind::customer);
        PartyBookRow party{.id = QStringLiteral("c1"), .name = QStringLiteral("احمد خان"), .phone = QStringLiteral("03001234567")};
        pane.showParty(party, Money::fromRupees(c.running), {entry(2500, c.running, kUrduNote)}, QStringLiteral("Rs."));
        auto* list = pane.findChild<QListView*>(QStringLiteral("deskEntryList"));
        ASSERT_TRUE(list);
        const QStyleOptionViewItem option = rowOption(*list, c.width, 48);
        test::DrawnTextPage page(option.rect.size());
        {
            // The block ends the painter before the recorded runs are read and before the page
            // goes away.
            QPainter painter(&page);
            list->itemDelegate()->paint(&painter, option, list->model()->index(0, 0));
        }
        const QList<test::DrawnRun> date = page.runsWith(QStringLiteral("16 Dec 2026"));
        // A date broken into pieces or put in another order would leave no run with the whole
        // text, and a second copy would make two.
        EXPECT_EQ(date.size(), 1) << c.what << ": the day, month and year are drawn whole, in their order";
        for (const test::DrawnRun& run : date)
            EXPECT_FALSE(run.rightToLeft) << c.what;
        EXPECT_EQ(test::textOverlapFaults(page, option.rect).join(u"; ").toStdString(), "") << c.what;
        EXPECT_EQ(test::rightToLeftCutFaults(page).join(u"; ").toStdString(), "") << c.what << ": the Urdu note is cut at its end";
        EXPECT_EQ(page.runsWith(c.chip).size(), 1) << c.what << ": the running balance reads " << c.chip.toStdString();
        // Finding "1,800" does not by itself rule out "-1,800", so the signed form is looked for
        // too. For an advance the chip already begins with its minus.
        if (c.running > 0) {
            EXPECT_TRUE(page.runsWith(QStringLiteral("-") + c.chip).isEmpty()) << c.what << ": money due has no minus";
        }
    }
};

TEST_F(PartyRowsReadingOrderTest, DeskEntryRowsKeepDatesWholeNotesCutAtTheirEndAndSignedBalances)
{
    const DeskCase cases[] = {
        {"a narrow pane, an advance", 520, -1500, QStringLiteral("-1,500")},
        {"a narrow pane, money due", 520, 1800, QStringLiteral("1,800")},
        {"a wide pane, an advance", 900, -1500, QStringLiteral("-1,500")},
    };
    for (const DeskCase& c : cases)
        expectSoundDeskRow(c);
}

TEST_F(PartyRowsReadingOrderTest, LedgerRowsKeepTheDateInItsColumnAndCutTheNoteAtItsEnd)
{
    PartyLedgerRowsModel model(PartyKind::customer);
    model.setRows({entry(2500, -1500, kUrduNote)}, PartyNameMaps{});
    QListView view;
    PartyLedgerRowDelegate delegate(model);
    delegate.setCurrencySymbol(QStringLiteral("Rs."));
    for (const int width : {300, 420, 900}) {
        const std::string what = "a row " + std::to_string(width) + " px wide";
        // The height is 0 only until sizeHint() has answered for this width; the page is then made
        // to the finished rect.
        QStyleOptionViewItem option = rowOption(view, width, 0);
        option.rect.setHeight(delegate.sizeHint(option, model.index(0)).height());
        test::DrawnTextPage page(option.rect.size());
        {
            QPainter painter(&page);
            delegate.paint(&painter, option, model.index(0));
        }
        const QList<test::DrawnRun> date = page.runsWith(QStringLiteral("16 Dec"));
        ASSERT_EQ(date.size(), 1) << what;
        // The first column, with the date on top, is the leading (right) half in Urdu.
        EXPECT_GE(date[0].box.left(), option.rect.center().x() - 0.5) << what << ": the date reaches out of its column";
        // In a row 300 px wide the rect ends at 299 and its centre is 149, so the date's box must
        // lie between 148.5 and 299.5. The half pixel allows for fractional text boxes.
        EXPECT_LE(date[0].box.right(), option.rect.right() + 0.5) << what;
        EXPECT_EQ(test::textOverlapFaults(page, option.rect).join(u"; ").toStdString(), "") << what;
        EXPECT_EQ(test::rightToLeftCutFaults(page).join(u"; ").toStdString(), "") << what << ": the Urdu note is cut at its end";
        EXPECT_TRUE(page.drawnWithMinus(QStringLiteral("Rs.1500"))) << what << ": the advance's chip carries its minus";
    }
}

TEST_F(PartyRowsReadingOrderTest, BalanceChipsSayBelowZeroWithAMinusKeptBeforeTheFigure)
{
    // The minus follows owedToShop and not the sign of running: 820.6 with false reads "-Rs.821",
    // rounded up, while -1500.4 with false reads "-Rs.1500" with a single minus.
    struct Case {
        const char* what;
        double running;
        bool owedToShop;
        QString figure;
    };
    const Case cases[] = {
        {"owed to the shop", 1500, true, QStringLiteral("Rs.1500")},
        {"settled", 0, true, QStringLiteral("Rs.0")},
        {"an advance of a customer", -1500.4, false, QStringLiteral("-Rs.1500")},
        {"owed to a supplier", 820.6, false, QStringLiteral("-Rs.821")},
    };
    // U+2066 and U+2069 open and close a left-to-right isolate. Without them the minus could move
    // to the other side of the figure inside right-to-left text.
    for (const Case& c : cases)
        EXPECT_EQ(PartyLedgerRowDelegate::balanceChipText(QStringLiteral("Rs."), c.running, c.owedToShop),
                  translate(QStringLiteral("Bal. ")) + QChar(0x2066) + c.figure + QChar(0x2069))
            << c.what;
    EXPECT_EQ(party_desk::runningText(DeskTone::give, Money::fromRupees(-1500)), "-1,500");
    EXPECT_EQ(party_desk::runningText(DeskTone::get, Money::fromRupees(1500)), "1,500");
    // A default Money() is zero and reads as a bare 0, without a sign.
    EXPECT_EQ(party_desk::runningText(DeskTone::get, Money()), "0");
}

} // namespace
} // namespace tv
