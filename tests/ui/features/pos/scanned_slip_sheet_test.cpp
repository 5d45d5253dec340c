// The scanned-slip sheet: its verdict for each kind of slip, the details of the local bill or of
// the slip itself, and which actions it offers: a return or edit only for a bill of this shop's
// own bill book, at once from its signed slip, from a bare number once the cashier confirms it.
#include "features/pos/widgets/scanned_slip_action_sheet.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

// Shows the scanned-slip sheet for a bill and a scanned text that the tests pair up, and reads its
// labels and buttons by object name. The bill and the signed slip are built from the same number,
// time and amount, so a case differs from the plain one only in what it changes. The fixture's
// open() parses the scan, hands both to the sheet and passes actions only when there is a bill.
// Those actions do nothing but write their name into a list, which shows what was run and in which
// order.
const QString kShop = QStringLiteral("b0000000-0000-4000-8000-00000000000b");
const QString kOtherShop = QStringLiteral("c0000000-0000-4000-8000-00000000000c");
// Five past two in the afternoon, so the 12-hour text "02:05 PM" cannot be mistaken for a 24-hour
// one.
const QDateTime kIssued(QDate(2026, 3, 1), QTime(14, 5));

// An unpaid bill of kShop with three lines. Its total is set on the bill and not added up from the
// lines, and the blanks around the cashier's name are there to be trimmed by the sheet.
InvoiceModel localBill()
{
    InvoiceModel b;
    b.id = "i-42";
    b.businessId = kShop;
    b.invoiceNumber = "INV-0042";
    b.totalAmount = Money::fromRupees(1250);
    b.status = InvoiceStatus::unpaid;
    b.createdAt = kIssued;
    b.cashierName = "  Bilal ";
    InvoiceItemModel a;
    a.productName = "Sugar";
    a.quantity = 1.5;
    a.unitPrice = Money::fromRupees(500);
    InvoiceItemModel c;
    c.productName = "Tea";
    c.quantity = 1;
    c.unitPrice = Money::fromRupees(250);
    InvoiceItemModel d;
    d.productName = "Salt";
    d.quantity = 0.5;
    c.quantity = 0.5;
    b.items = QList<InvoiceItemModel>{a, c, d};
    return b;
}

// The helper signs the payload, so a slip from here counts as genuine whichever shop it names.
// Time and amount are those of localBill().
QString slipOf(const QString& shop, const QString& number = "INV-0042")
{
    return ReceiptQrHelper().buildUniqueQrPayload(number, shop, kIssued, Money::fromRupees(1250));
}

// The same slip with its amount changed by hand.
QString alteredSlip()
{
    QStringList fields = slipOf(kShop).split('|');
    // Counting from 0, field 3 is the amount. The other fields, the signature among them, stay as
    // they were built for 1250, so the signature no longer fits the data.
    fields[3] = "100";
    return fields.join('|');
}

class ScannedSlipSheetTest : public test::ScreenTest {
protected:
    void TearDown() override
    {
        // The window goes before the base takes its surroundings down, and takes with it what is
        // parented to it.
        host.reset();
        ScreenTest::TearDown();
    }
    ScannedSlipActionSheet* open(const std::optional<InvoiceModel>& bill, const QString& scanned, bool withActions = true)
    {
        // A new window replaces the one from an earlier call, so a sheet pointer from that call
        // must not be used any more.
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        host->show();
        const auto token = ReceiptQrHelper().parseScannedToken(scanned);
        std::function<void()> onOpen;
        std::function<void()> onReturn;
        // Without a bill both functions stay empty, which leaves the sheet with nothing to open or
        // return.
        if (bill && withActions) {
            onOpen = [this] { ran << "open"; };
            onReturn = [this] { ran << "return"; };
        }
        ScannedSlipActionSheet* sheet = showScannedSlipActionSheet(host.get(), kShop, "Rs", bill, onOpen, onReturn, token, scanned);
        test::settle();
        return sheet;
    }
    // A missing label gives "(none)", so a comparison fails with a readable value instead of the
    // test crashing on a null pointer.
    static QString text(QWidget* sheet, const char* name)
    {
        auto* label = sheet->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("(none)");
    }
    static QString rowValue(QWidget* sheet, const char* row)
    {
        // The value labels share one object name across the rows, so the row is found first and
        // the label is searched for inside it.
        QWidget* w = sheet->findChild<QWidget*>(row);
        return w ? text(w, "slipRowValue") : QStringLiteral("(none)");
    }

    std::unique_ptr<QWidget> host;
    // Kept across several open() calls within a test, so later checks see the earlier actions as
    // well.
    QStringList ran;
};

TEST_F(ScannedSlipSheetTest, VerdictsAndTheActionsEachKindOfSlipOffers)
{
    // An immediate return needs both a local bill and an unaltered slip of this shop, for which
    // the code "TV-SHOP" counts too. Another shop's slip offers nothing even when a local bill has
    // the same number, since that is a different sale. An altered slip still lets its bill be
    // opened but not returned, and a bare number asks for confirmation first.
    const struct {
        const char* name;
        std::optional<InvoiceModel> bill;
        QString scanned;
        QString verdict;
        bool red;
        bool offersOpen;
        bool offersReturn;
        bool asksConfirm; // the return waits for the cashier to confirm the bill
    } cases[] = {
        {"this shop, genuine", localBill(), slipOf(kShop), "Genuine Talvoro Slip • Same Shop Verified", false, true, true, false},
        {"this shop's default code", localBill(), slipOf("TV-SHOP"), "Genuine Talvoro Slip • Same Shop Verified", false, true, true, false},
        {"other shop, same number here", localBill(), slipOf(kOtherShop), "Genuine Talvoro Slip • Other Branch/Shop (" + kOtherShop + ")",
         false, false, false, false},
        {"altered", localBill(), alteredSlip(), "Warning: QR signature mismatch (altered slip data)", true, true, false, false},
        {"plain bill number of this shop", localBill(), "#inv-0042", "Matched Bill Record in Bill Book", false, true, false, true},
        {"not in the local bill book", std::nullopt, "INV-9999", "Slip token recognized", false, false, false, false},
        {"other shop, not here", std::nullopt, slipOf(kOtherShop, "INV-5"), "Genuine Talvoro Slip • Other Branch/Shop (" + kOtherShop + ")",
         false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScannedSlipActionSheet* sheet = open(c.bill, c.scanned);
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_EQ(text(sheet, "slipVerdict"), c.verdict);
        // The error colour's name in the style sheet is what makes the verdict red, and it must be
        // absent from every other verdict.
        EXPECT_EQ(sheet->findChild<QLabel*>("slipVerdict")->styleSheet().contains(KitTheme::colors().error.name()), c.red);
        EXPECT_EQ(sheet->findChild<QLabel*>("slipVerdictIcon")->property("tvIcon").toString(), c.red ? "brokenShield" : "verified");
        // An action that is not offered has no button at all; a hidden or disabled one would still
        // be found and fail the check.
        EXPECT_EQ(sheet->findChild<QPushButton*>("slipOpenButton") != nullptr, c.offersOpen);
        EXPECT_EQ(sheet->findChild<QPushButton*>("slipReturnButton") != nullptr, c.offersReturn);
        EXPECT_EQ(sheet->findChild<QPushButton*>("slipConfirmButton") != nullptr, c.asksConfirm);
        sheet->reject();
        test::settle();
    }
}

TEST_F(ScannedSlipSheetTest, ALocalBillShowsItsFiguresAndEachButtonClosesThenActs)
{
    ScannedSlipActionSheet* sheet = open(localBill(), slipOf(kShop));
    EXPECT_EQ(text(sheet, "slipTitle"), "Scanned Slip: INV-0042");
    EXPECT_EQ(rowValue(sheet, "slipTotalRow"), "Rs 1250.00");
    EXPECT_EQ(rowValue(sheet, "slipStatusRow"), "UNPAID");
    // The quantities are 1.5 + 0.5 + 0.5 = 2.5 over three lines.
    EXPECT_EQ(rowValue(sheet, "slipItemsRow"), "3 items (2.5 qty)");
    EXPECT_EQ(rowValue(sheet, "slipDateRow"), "01 Mar 2026 · 02:05 PM");
    EXPECT_EQ(rowValue(sheet, "slipCashierRow"), "Bilal");
    // Watches the sheet through its closing, after which it may be hidden or already deleted;
    // either will do.
    QPointer<ScannedSlipActionSheet> watched(sheet);
    sheet->findChild<QPushButton*>("slipReturnButton")->click();
    test::settle();
    EXPECT_TRUE(!watched || !watched->isVisible());
    EXPECT_EQ(ran, QStringList{"return"});

    InvoiceModel noCashier = localBill();
    // A name of blanks is empty once trimmed, and then the whole row is left out rather than shown
    // without a value.
    noCashier.cashierName = "  ";
    sheet = open(noCashier, "INV-0042");
    EXPECT_FALSE(sheet->findChild<QWidget*>("slipCashierRow"));
    sheet->findChild<QPushButton*>("slipOpenButton")->click();
    test::settle();
    EXPECT_EQ(ran, (QStringList{"return", "open"}));
}

// A bare number carries no signature, so the sheet spells the bill out by number, time, total and
// customer, and holds the return back until the cashier agrees.
TEST_F(ScannedSlipSheetTest, ABareNumberNamesTheBillAndOffersItsReturnOnceConfirmed)
{
    ScannedSlipActionSheet* sheet = open(localBill(), "INV-0042");
    EXPECT_FALSE(sheet->findChild<QPushButton*>("slipReturnButton"));
    EXPECT_FALSE(sheet->findChild<QLabel*>("slipNoReturnReason")) << "nothing refuses the return, it waits for the cashier";
    // This bill has no party name, so the text for a walk-in customer stands in its place; further
    // down a named party appears there with its blanks trimmed.
    EXPECT_EQ(text(sheet, "slipConfirmBill"), "INV-0042 · 01 Mar 2026 · 02:05 PM · Rs 1250.00 · Walk-in / Cash Customer");
    EXPECT_TRUE(sheet->findChild<QPushButton*>("slipOpenButton")) << "the bill can still be looked at";
    auto* confirm = sheet->findChild<QPushButton*>("slipConfirmButton");
    ASSERT_TRUE(confirm);
    confirm->click();
    test::settle();
    EXPECT_TRUE(sheet->isVisible()) << "confirming keeps the sheet open";
    EXPECT_TRUE(ran.isEmpty()) << "confirming alone does nothing to the bill";
    EXPECT_FALSE(sheet->findChild<QWidget*>("slipConfirmStep")->isVisible());
    // The same lookup found nothing before the confirmation: the button comes into being with it,
    // on the sheet already open.
    auto* ret = sheet->findChild<QPushButton*>("slipReturnButton");
    ASSERT_TRUE(ret);
    ret->click();
    test::settle();
    EXPECT_EQ(ran, QStringList{"return"});

    InvoiceModel named = localBill();
    named.partyName = " Khalid ";
    sheet = open(named, "INV-0042");
    EXPECT_EQ(text(sheet, "slipConfirmBill"), "INV-0042 · 01 Mar 2026 · 02:05 PM · Rs 1250.00 · Khalid");
    sheet->reject();
    test::settle();
}

// With no local bill, the amount and the time can come only from the slip. A signed payload
// carries both, while the bare "INV-9999" has neither, so those rows are missing from the second
// sheet.
TEST_F(ScannedSlipSheetTest, ASlipWithoutItsBillShowsWhatTheSlipSays)
{
    ScannedSlipActionSheet* sheet = open(std::nullopt, slipOf(kOtherShop, "INV-5"));
    EXPECT_EQ(rowValue(sheet, "slipRecordRow"), "Issued by another shop/branch");
    EXPECT_EQ(rowValue(sheet, "slipAmountRow"), "Rs 1250.00");
    EXPECT_EQ(rowValue(sheet, "slipIssuedRow"), "01 Mar 2026 · 02:05 PM");
    sheet->reject();
    test::settle();

    sheet = open(std::nullopt, "INV-9999");
    EXPECT_EQ(rowValue(sheet, "slipRecordRow"), "Not found in current local Bill Book");
    EXPECT_FALSE(sheet->findChild<QWidget*>("slipAmountRow"));
    EXPECT_FALSE(sheet->findChild<QWidget*>("slipIssuedRow"));
    sheet->reject();
    test::settle();
}

TEST_F(ScannedSlipSheetTest, PicturesShowTheSheetWhole)
{
    // Used in place of open() because the window comes from the caller. The two empty lambdas
    // still count as actions that are set, so the buttons are there to be pictured.
    const auto sheetOver = [](QWidget& window) -> QWidget* {
        const QString scanned = ReceiptQrHelper().buildUniqueQrPayload("INV-0042", kShop, kIssued, Money::fromRupees(1250));
        return showScannedSlipActionSheet(&window, kShop, "Rs", localBill(), [] {}, [] {}, ReceiptQrHelper().parseScannedToken(scanned),
                                          scanned);
    };
    renderLooks("scanned_slip_sheet", [] { return new QWidget; }, sheetOver, kWindowLooks);
    // A bare number: the bill named for the cashier's confirmation, whole at every width too.
    renderLooks("scanned_slip_sheet_confirm", [] { return new QWidget; },
                [](QWidget& window) -> QWidget* {
                    return showScannedSlipActionSheet(&window, kShop, "Rs", localBill(), [] {}, [] {},
                                                      ReceiptQrHelper().parseScannedToken("INV-0042"), "INV-0042");
                },
                kWindowLooks);

    test::run(localeProvider().setLocale(QStringLiteral("ur")));
    QWidget window;
    window.resize(1366, 768);
    window.show();
    // sheetOver returns a plain QWidget to suit renderLooks; what it makes is this sheet, so the
    // static cast holds.
    auto* sheet = static_cast<ScannedSlipActionSheet*>(sheetOver(window));
    test::settle();
    EXPECT_EQ(text(sheet, "slipVerdict"), translate(QStringLiteral("Genuine Talvoro Slip • Same Shop Verified")));
    // If the Urdu text were missing and translate() gave its input back, the check above would
    // still pass; this one would not.
    EXPECT_NE(text(sheet, "slipVerdict"), "Genuine Talvoro Slip • Same Shop Verified") << "the sheet speaks Urdu";
    EXPECT_EQ(rowValue(sheet, "slipCashierRow"), "Bilal") << "a name typed by the user is never translated";
    sheet->reject();
    test::settle();
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("scanned_slip_sheet", [] { return new QWidget; }, sheetOver, kUrduLooks);
    // The language is shared through localeProvider(), so it is set back for whatever runs next.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
}

} // namespace
} // namespace tv
