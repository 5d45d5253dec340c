// The QR payment card sheet as a shopkeeper meets it: what it opens on, the wallet tabs, the
// field, the picture of the card (its size and that it scans back), its file name, saving and
// sharing through the outbox, what a failure says, the buttons while the card is captured, and
// its pictures in English and Urdu.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "core/config/build_settings.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/dashboard/services/qr_payment_content.h"
#include "features/dashboard/widgets/home_actions.h"
#include "features/dashboard/widgets/qr_payment_card.h"
#include "features/dashboard/widgets/qr_payments_sheet.h"
#include "l10n/translate.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;
using W = QrWallet;

// Kept as text: the leading zero belongs to the number, and the tests compare it character by
// character with what the code holds.
const QString kPhone = QStringLiteral("03214567890");

struct Scanned {
    QString text;
    QString level;
};

// What a phone's scanner reads off the picture: the text and the error-correction level.
std::optional<Scanned> scan(const QImage& picture)
{
    // On white, as a printed or shown card is; the card's round corners are see-through.
    QImage flat(picture.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it has to be filled before the picture, with its
    // transparent corners, is drawn over it.
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    // The painter must let go of the image before the image is converted.
    p.end();
    const QImage grey = flat.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    // The view borrows the pixels without copying them, so grey has to live until the read is
    // done. The row length is passed because QImage pads rows to four bytes: a picture 810 pixels
    // wide takes 812 bytes a row, and without it the rows would be read skewed.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result read = ZXing::ReadBarcode(view, hints);
    if (!read.isValid())
        return std::nullopt;
    // With ZX_USE_UTF8 defined ahead of the ZXing header, text() is a UTF-8 std::string, which is
    // what fromStdString expects. The Urdu content further down depends on this.
    return Scanned{QString::fromStdString(read.text()), QString::fromStdString(read.ecLevel())};
}

// A test sets the active business, opens the sheet over a host window and works it through its
// fields and buttons. The order matters, as the sheet takes its owner from the business that is
// active when it opens. The results are read from the sheet, the outbox folder, the fake share
// plugin and the last snack bar.
class QrPaymentsSheetTest : public ScreenTest {
protected:
    // The window and the sheet inside it are destroyed before the base class tears down. Left to
    // the member's destructor, they would go after it and could outlive what they use.
    void TearDown() override
    {
        host.reset();
        ScreenTest::TearDown();
    }
    // The active business, with or without a phone; none at all when name is empty.
    static void activeBusiness(const QString& name, std::optional<QString> phone = std::nullopt)
    {
        BusinessNotifier& businesses = businessProvider();
        // A load still running could finish later and overwrite the state set by hand here.
        ASSERT_TRUE(waitUntil([&] { return !businesses.state().isLoading; }));
        if (name.isEmpty()) {
            // A default state holds no business and no active id, which is the case of a shop that
            // isn't set up yet.
            businesses.setState(BusinessState{});
            return;
        }
        Business b;
        b.id = QStringLiteral("b1");
        b.name = name;
        b.phone = std::move(phone);
        // The active id must match the id of a business in the list. The state is put straight
        // into the notifier, without going through the form or call that adds a business.
        businesses.setState(BusinessState{.businesses = {b}, .activeBusinessId = b.id});
    }
    // Shows the sheet over a new host window. The sheet is a child of that window, so the returned
    // pointer holds until the sheet is closed, the host is reset or open() is called again, which
    // replaces the host.
    QrPaymentsSheet* open(int width = 1366, int height = 768)
    {
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        host->show();
        settle();
        QrPaymentsSheet* sheet = showQrPaymentsSheet(host.get());
        settle();
        return sheet;
    }
    // Replaces the field's text by key presses, so the sheet sees edits as from a keyboard.
    // Selecting all and pressing Backspace empties the field first; typing then starts from
    // nothing, also when the new text is just blanks.
    static void type(QrPaymentsSheet* sheet, const QString& text)
    {
        QLineEdit* edit = sheet->contentField()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        settle();
    }
    QString outbox() const { return home() + QStringLiteral("/outbox"); }
    QStringList outboxFiles(const QString& pattern) const
    {
        // Name filters ignore case unless told otherwise, and then "qr_code_*" would also pick up
        // the downloads, which start with "QR_Code_". Sorting by name gives the shares in order of
        // time, since their names differ in the timestamp. A folder that doesn't exist yet gives
        // an empty list.
        return QDir(outbox(), pattern, QDir::Name, QDir::Files | QDir::CaseSensitive).entryList();
    }
    // The pointer from the registry is dereferenced unchecked, so the fake must already be
    // registered under the share plugin's name.
    static FakeShare& share() { return *PluginRegistry::instance().get<FakeShare>(plugin_names::share); }
    // Presses the button and waits until the work it started is over.
    static void press(QrPaymentsSheet* sheet, KitButton* button)
    {
        button->click();
        ASSERT_TRUE(waitUntil([sheet] { return !sheet->isBusy(); }));
        settle();
    }

    // Share files are named after this clock's milliseconds, so a test can foretell their names
    // and move the time between two shares.
    FakeClock clock;
    std::unique_ptr<QWidget> host;
};

// The sheet opens on the first wallet with the shop's phone as its content, or with the payment
// page's address when there is none. Without a business the card carries a general merchant name.
TEST_F(QrPaymentsSheetTest, OpensOnJazzCashWithThePhoneOrThePaymentPage)
{
    // The input is expected in four places: the field, the sheet's content, the encoded text and
    // the line on the card. The label is the merchant's name on the card.
    struct Case {
        const char* name;
        QString business;
        std::optional<QString> phone;
        QString input;
        QString label;
    } cases[] = {
        {"a business with a phone", QStringLiteral("Ali Traders"), kPhone, kPhone, QStringLiteral("Ali Traders")},
        {"a phone of blanks is no phone", QStringLiteral("Ali Traders"), QStringLiteral("  "), qrPaymentPageUrl(), QStringLiteral("Ali Traders")},
        {"a business without a phone", QStringLiteral("Sara Store"), std::nullopt, qrPaymentPageUrl(), QStringLiteral("Sara Store")},
        {"no business at all", QString(), std::nullopt, qrPaymentPageUrl(), QStringLiteral("Talvoro Merchant")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activeBusiness(c.business, c.phone);
        QrPaymentsSheet* sheet = open();
        EXPECT_EQ(sheet->titleLabel()->text(), "QR Code Generator");
        EXPECT_EQ(sheet->selectedWallet(), W::jazzCash);
        EXPECT_EQ(sheet->contentField()->text(), c.input);
        EXPECT_EQ(sheet->qrContent(), c.input);
        EXPECT_EQ(sheet->card()->encodedText(), c.input);
        EXPECT_EQ(sheet->card()->merchantLabel()->fullText(), c.label);
        EXPECT_EQ(sheet->card()->contentLabel()->fullText(), c.input);
        EXPECT_EQ(sheet->card()->chip()->text(), "JAZZCASH");
        EXPECT_EQ(sheet->card()->accent(), QColor::fromRgba(0xFFFF6B00));
        EXPECT_TRUE(sheet->walletTab(W::jazzCash)->isChecked());
        EXPECT_EQ(sheet->card()->width(), 270);
        EXPECT_EQ(sheet->card()->codeBox()->size(), QSize(190, 190));
        // The cast drops the fraction: 768 * 0.88 is 675.84, so the panel must be 675 high.
        EXPECT_EQ(sheet->panel()->height(), int(768 * 0.88)) << "the sheet takes most of the window";
        // QPointer becomes null when its object is destroyed, so the check after the click proves
        // that the sheet was deleted and not merely hidden.
        QPointer<QrPaymentsSheet> watched(sheet);
        sheet->closeButton()->click();
        settle();
        EXPECT_FALSE(watched) << "the cross closes the sheet";
        host.reset();
    }
}

TEST_F(QrPaymentsSheetTest, TheHomesQrTileOpensTheSheet)
{
    activeBusiness(QStringLiteral("Ali Traders"), kPhone);
    host = std::make_unique<QWidget>();
    host->resize(400, 800);
    host->show();
    settle();
    // Goes through the home's own action instead of showQrPaymentsSheet, which covers the link
    // between the tile's sheet kind and this sheet.
    openHomeSheet(HomeSheet::qrGenerator, host.get());
    settle();
    auto* sheet = host->findChild<QrPaymentsSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->owner().merchantLabel, "Ali Traders");
}

TEST_F(QrPaymentsSheetTest, EachTabSetsItsTextAndColourAndCustomKeepsWhatIsTyped)
{
    // Every wallet is tried without and with a phone. The bank puts a prefix before the number,
    // the two mobile wallets use it bare, and custom gives the same result either way because it
    // doesn't draw on the phone.
    struct Case {
        const char* name;
        std::optional<QString> phone;
        W wallet;
        QString input;
        QRgb accent;
        const char* chip;
    } cases[] = {
        {"jazzcash without a phone", std::nullopt, W::jazzCash, QString(), 0xFFFF6B00, "JAZZCASH"},
        {"easypaisa without a phone", std::nullopt, W::easypaisa, QString(), 0xFF00C853, "EASYPAISA"},
        {"bank without a phone", std::nullopt, W::bank, QString(), 0xFF1E3A8A, "BANK"},
        {"custom without a phone", std::nullopt, W::custom, QStringLiteral("Paid at counter 2"), 0xFF5F5AF6, "CUSTOM"},
        {"jazzcash with a phone", kPhone, W::jazzCash, kPhone, 0xFFFF6B00, "JAZZCASH"},
        {"easypaisa with a phone", kPhone, W::easypaisa, kPhone, 0xFF00C853, "EASYPAISA"},
        {"bank with a phone", kPhone, W::bank, QStringLiteral("Bank Account: ") + kPhone, 0xFF1E3A8A, "BANK"},
        {"custom with a phone", kPhone, W::custom, QStringLiteral("Paid at counter 2"), 0xFF5F5AF6, "CUSTOM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activeBusiness(QStringLiteral("Ali Traders"), c.phone);
        QrPaymentsSheet* sheet = open();
        // Something is typed before the tab is clicked, so a wallet tab must really replace the
        // text, even by nothing when there is no phone, and the custom tab must really keep it.
        type(sheet, QStringLiteral("  Paid at counter 2 "));
        sheet->walletTab(c.wallet)->click();
        settle();
        EXPECT_EQ(sheet->selectedWallet(), c.wallet);
        // The field and the code part ways here: on the custom tab the field keeps its outer
        // blanks, while the code holds "Paid at counter 2" without them.
        const QString trimmed = c.wallet == W::custom ? QStringLiteral("Paid at counter 2") : c.input;
        if (c.wallet != W::custom)
            EXPECT_EQ(sheet->contentField()->text(), c.input);
        else
            EXPECT_EQ(sheet->contentField()->text(), "  Paid at counter 2 ") << "the custom tab leaves the field as typed";
        EXPECT_EQ(sheet->qrContent(), trimmed);
        EXPECT_EQ(sheet->card()->encodedText(), trimmed);
        EXPECT_EQ(sheet->card()->accent(), QColor::fromRgba(c.accent));
        EXPECT_EQ(sheet->card()->chip()->text(), c.chip);
        // Goes through all the wallets to show that the clicked tab is checked and the others are
        // not.
        for (const W other : kQrWallets)
            EXPECT_EQ(sheet->walletTab(other)->isChecked(), other == c.wallet) << qrWalletName(other).toStdString();
        sheet->reject();
        host.reset();
        settle();
    }
}

TEST_F(QrPaymentsSheetTest, WithoutAPhoneTheWalletTabsAskForItAndEncodeNoNumber)
{
    for (const W wallet : {W::jazzCash, W::easypaisa, W::bank}) {
        SCOPED_TRACE(qrWalletName(wallet).toStdString());
        activeBusiness(QStringLiteral("Sara Store"), std::nullopt);
        QrPaymentsSheet* sheet = open();
        // For JazzCash this clicks the tab that is already selected. The sheet opened with the
        // payment page in the field, and the click must still clear it and ask for the number.
        sheet->walletTab(wallet)->click();
        settle();
        EXPECT_FALSE(sheet->card()->hasCode()) << "no made-up wallet or account number is encoded";
        EXPECT_EQ(sheet->card()->encodedText(), "");
        EXPECT_EQ(sheet->contentField()->text(), "");
        // The label named qrCodeTooLong serves for both reasons a card has no code: a missing
        // number here, and text that doesn't fit in a later test.
        EXPECT_EQ(labelText(sheet, "qrCodeTooLong"), "Add your shop's phone in Business Profile");
        EXPECT_FALSE(sheet->card()->verifiedLabel()->isVisible()) << "nothing checked is claimed without a code";
        EXPECT_FALSE(sheet->findChild<KitButton*>("qrDownload")->isEnabled());
        EXPECT_FALSE(sheet->findChild<KitButton*>("qrShare")->isEnabled());
        // The number the owner types is what the code holds.
        type(sheet, kPhone);
        // Typing is enough to bring back the code, the verified label and the buttons; no tab has
        // to be clicked again.
        EXPECT_TRUE(sheet->card()->hasCode());
        EXPECT_EQ(sheet->card()->encodedText(), kPhone);
        EXPECT_TRUE(sheet->card()->verifiedLabel()->isVisible());
        EXPECT_TRUE(sheet->findChild<KitButton*>("qrShare")->isEnabled());
        sheet->reject();
        host.reset();
        settle();
    }
}

// Blanks typed by the owner fall back to the merchant's name, unlike the field a wallet tab leaves
// empty for want of a phone, which gives no code at all.
TEST_F(QrPaymentsSheetTest, ClearingTheFieldEncodesTheMerchantAndCustomKeepsIt)
{
    activeBusiness(QStringLiteral("Ali Traders"), kPhone);
    QrPaymentsSheet* sheet = open();
    type(sheet, QStringLiteral("   "));
    EXPECT_EQ(sheet->qrContent(), "Ali Traders");
    EXPECT_EQ(sheet->card()->encodedText(), "Ali Traders");
    sheet->walletTab(W::custom)->click();
    settle();
    // Moving to custom touches neither side: the field keeps its three blanks and the code goes on
    // holding the name.
    EXPECT_EQ(sheet->qrContent(), "Ali Traders");
    EXPECT_EQ(sheet->contentField()->text(), "   ");
    sheet->walletTab(W::easypaisa)->click();
    settle();
    EXPECT_EQ(sheet->qrContent(), kPhone) << "a wallet tab puts its number back";
}

TEST_F(QrPaymentsSheetTest, TheCardIsAPictureThreeTimesItsSizeThatScansBackToWhatItHolds)
{
    activeBusiness(QStringLiteral("Ali Traders"), kPhone);
    QrPaymentsSheet* sheet = open(400, 800);
    // Covers digits alone, text with a prefix, an address with reserved characters, and Urdu with
    // a dash outside ASCII, which comes back intact only if encoder and scanner agree on UTF-8.
    const QString contents[] = {
        kPhone,
        QStringLiteral("Bank Account: ") + kPhone,
        QStringLiteral("https://talvoro.app/pay?shop=ali&amount=1500"),
        QStringLiteral("علی ٹریڈرز — ادائیگی"),
    };
    for (const QString& content : contents) {
        SCOPED_TRACE(content.toStdString());
        // Set in one go and not typed, because QTest's key clicks pass through Latin-1 and could
        // not produce the Urdu letters.
        sheet->contentField()->setText(content);
        settle();
        const std::optional<QByteArray> png = run(sheet->captureQrImage());
        ASSERT_TRUE(png);
        // PNG data opens with the byte 0x89 and the letters PNG. The escape ends by itself before
        // the P, which is not a hexadecimal digit.
        EXPECT_TRUE(png->startsWith("\x89PNG"));
        const QImage picture = QImage::fromData(*png, "PNG");
        // The card is 270 wide on the sheet, and 270 * 3 is 810. Its height depends on the
        // content, so it is compared with the live card.
        EXPECT_EQ(picture.width(), 810);
        EXPECT_EQ(picture.height(), sheet->card()->height() * 3);
        const std::optional<Scanned> read = scan(picture);
        ASSERT_TRUE(read) << "the picture scans";
        EXPECT_EQ(read->text, content);
        // H is the highest of the four correction levels of a QR code. It also lowers how much
        // text fits, which the next part of the test runs into.
        EXPECT_EQ(read->level, "H") << "the code survives a smudge or a fold";
    }

    // More than a QR code holds: no code on the card, so no picture of it either.
    sheet->contentField()->setText(QString(2000, u'x'));
    settle();
    EXPECT_FALSE(sheet->card()->hasCode());
    EXPECT_TRUE(labelText(sheet, "qrCodeTooLong").contains("too long"));
    EXPECT_FALSE(run(sheet->captureQrImage()));
    // Text that is too long leaves the buttons working, so the failure shows after the press.
    // Share reports it as an error, while download ends silently.
    press(sheet, sheet->shareButton());
    EXPECT_EQ(SnackBar::lastText(), "Failed to generate QR image for sharing.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(share().sharedFiles.isEmpty());
    // The error from the share is cleared first; otherwise the check for an empty text would read
    // that message.
    SnackBar::clearLast();
    press(sheet, sheet->downloadButton());
    EXPECT_EQ(SnackBar::lastText(), "") << "no picture, nothing saved and nothing said";
    EXPECT_TRUE(outboxFiles("*.png").isEmpty());
}

TEST(QrPaymentFileName, KeepsLettersDigitsBlanksUnderscoresAndHyphens)
{
    // Each character outside the kept set becomes one underscore, with no merging. "../secrets"
    // has three such characters, so with the underscore of the prefix four stand in a row. The
    // three Urdu letters go the same way, so letters here means Latin ones. A tab and a line break
    // are replaced too; of the blanks, the plain space stays.
    struct Case {
        QString label;
        QString file;
    } cases[] = {
        {QStringLiteral("Ali Traders"), QStringLiteral("QR_Code_Ali Traders.png")},
        {QStringLiteral("Shah-Jee_2 Store"), QStringLiteral("QR_Code_Shah-Jee_2 Store.png")},
        {QStringLiteral("A/B\\C"), QStringLiteral("QR_Code_A_B_C.png")},
        {QStringLiteral("../secrets"), QStringLiteral("QR_Code____secrets.png")},
        {QStringLiteral("علی Store"), QStringLiteral("QR_Code____ Store.png")},
        {QStringLiteral("Tea\tShop\nNo.1"), QStringLiteral("QR_Code_Tea_Shop_No_1.png")},
        {QStringLiteral("Talvoro Merchant"), QStringLiteral("QR_Code_Talvoro Merchant.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_EQ(qrDownloadFileName(c.label), c.file);
    }
    // The share name is built from the time in milliseconds, not from the merchant's name.
    EXPECT_EQ(qrShareFileName(1766000000123), "qr_code_1766000000123.png");
}

TEST_F(QrPaymentsSheetTest, DownloadSavesOverItsOlderFileAndEachShareWritesItsOwn)
{
    activeBusiness(QStringLiteral("Ali Traders"), kPhone);
    QrPaymentsSheet* sheet = open();
    const QString saved = outbox() + QStringLiteral("/QR_Code_Ali Traders.png");
    press(sheet, sheet->downloadButton());
    EXPECT_EQ(SnackBar::lastText(), "✓ QR Code downloaded successfully!\nFile: " + saved);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(QImage(saved).width(), 810);

    // Another wallet changes what the card holds, so the second download can be told from the
    // first when the saved file is scanned.
    sheet->walletTab(W::bank)->click();
    settle();
    SnackBar::clearLast();
    press(sheet, sheet->downloadButton());
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // The name comes from the merchant alone and not from the wallet, so the bank card lands on
    // the JazzCash card's file.
    EXPECT_EQ(outboxFiles("QR_Code_*"), QStringList{"QR_Code_Ali Traders.png"}) << "the same business saves over its card";
    const std::optional<Scanned> read = scan(QImage(saved));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "Bank Account: " + kPhone) << "the file is the newer card";

    press(sheet, sheet->shareButton());
    // Without this step both shares would get the same millisecond in their names, and the second
    // would write over the first.
    clock.advance(std::chrono::milliseconds(1));
    press(sheet, sheet->shareButton());
    const QStringList shared = outboxFiles("qr_code_*.png");
    ASSERT_EQ(shared.size(), 2) << "every share a file of its own";
    ASSERT_EQ(share().sharedFiles.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(share().sharedFiles[i].size(), 1);
        // The files sorted by name line up with the order in which the plugin received them,
        // because the later share has the larger timestamp.
        EXPECT_EQ(share().sharedFiles[i].first(), outbox() + u'/' + shared[i]);
        EXPECT_EQ(share().sharedFileTexts[i],
                  "Scan this QR Code for Ali Traders\nPayload: Bank Account: " + kPhone + "\nGenerated via Talvoro App");
        EXPECT_EQ(QImage(share().sharedFiles[i].first()).width(), 810);
    }
    // The clock was moved by one millisecond after the first share, so the first file carries the
    // present time less 1.
    EXPECT_EQ(shared.first(), QStringLiteral("qr_code_%1.png").arg(clock.now().toMSecsSinceEpoch() - 1));
}

TEST_F(QrPaymentsSheetTest, AFailedWriteOrShareIsSaidInRed)
{
    activeBusiness(QStringLiteral("Ali Traders"), kPhone);
    QrPaymentsSheet* sheet = open();
    // A folder where the picture would go: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(outbox() + QStringLiteral("/QR_Code_Ali Traders.png")));
    press(sheet, sheet->downloadButton());
    // Just the start is compared, since the reason that follows comes from the failed write and
    // may differ between systems.
    EXPECT_TRUE(SnackBar::lastText().startsWith("The QR Code could not be saved: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);

    // Makes the plugin refuse, and its own words must reach the shopkeeper after the sheet's
    // opening phrase.
    share().failWith = QStringLiteral("no application takes pictures");
    press(sheet, sheet->shareButton());
    EXPECT_EQ(SnackBar::lastText(), "The QR Code could not be shared: no application takes pictures");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);

    // No outbox at all: a file stands where the folder would be.
    share().failWith.clear();
    // Clears away the outbox with the blocking folder and anything the earlier share wrote, so
    // that its path is free for a plain file.
    ASSERT_TRUE(QDir(outbox()).removeRecursively());
    QFile blocker(outbox());
    // Opening for writing creates the empty file, and closing it leaves it in place. A folder
    // can't be created where a file has that name.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    press(sheet, sheet->shareButton());
    EXPECT_TRUE(SnackBar::lastText().startsWith("The QR Code could not be shared: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // The list is empty over the whole test, so the share refused earlier left no entry in it
    // either.
    EXPECT_TRUE(share().sharedFiles.isEmpty()) << "a share without its file never reaches the share sheet";
}

TEST_F(QrPaymentsSheetTest, BothButtonsAreInactiveWhileTheCardIsCaptured)
{
    activeBusiness(QStringLiteral("Ali Traders"), kPhone);
    QrPaymentsSheet* sheet = open();
    // Clicked directly and not through press(), which would wait until the capture is over and
    // miss the state checked here. The sheet must be busy as soon as the click returns.
    sheet->shareButton()->click();
    EXPECT_TRUE(sheet->isBusy());
    EXPECT_FALSE(sheet->shareButton()->isEnabled());
    EXPECT_FALSE(sheet->downloadButton()->isEnabled());
    // A second press meanwhile starts nothing.
    startDetached(sheet->downloadQrCode());
    // The methods are called on the sheet itself, because a disabled button would swallow a click.
    // This way the refusal has to come from the methods and not just from the buttons.
    startDetached(sheet->shareQrCode());
    ASSERT_TRUE(waitUntil([sheet] { return !sheet->isBusy(); }));
    settle();
    EXPECT_TRUE(sheet->shareButton()->isEnabled());
    EXPECT_TRUE(sheet->downloadButton()->isEnabled());
    EXPECT_FALSE(sheet->shareButton()->icon().isNull()) << "the icons come back with the buttons";
    EXPECT_FALSE(sheet->downloadButton()->icon().isNull());
    // One shared file accounts for the first click, and no download file exists, so neither extra
    // call did any work, even later.
    EXPECT_EQ(share().sharedFiles.size(), 1);
    EXPECT_TRUE(outboxFiles("QR_Code_*").isEmpty());
}

TEST_F(QrPaymentsSheetTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    // A long name, so the pictures show how the card copes with a merchant label that has little
    // room.
    activeBusiness(QStringLiteral("Muhammad Usman Khan General Store & Sons"), kPhone);
    // Opens the sheet over the window that renderLooks gets from the function before it. It is
    // shared by the English and Urdu pictures.
    const auto sheetOver = [](QWidget& window) -> QWidget* { return showQrPaymentsSheet(&window); };
    renderLooks("qr_payments_sheet", [] { return new QWidget; }, sheetOver, kWindowLooks);
    renderLooks(
        "qr_payments_sheet_bank", [] { return new QWidget; },
        [](QWidget& window) -> QWidget* {
            QrPaymentsSheet* sheet = showQrPaymentsSheet(&window);
            // Chosen before the picture is taken, so it shows the bank card. One look is enough
            // for this variant.
            sheet->selectWallet(QrWallet::bank);
            return sheet;
        },
        std::span(kWindowLooks, 1));
    renderLooks("qr_payments_sheet", [] { return new QWidget; }, sheetOver, std::span(kLooks + 1, 1));

    // The language is chosen before the host and sheet are built, so both are made in Urdu from
    // the start.
    chooseLanguage(QStringLiteral("ur"));
    host = std::make_unique<QWidget>();
    host->resize(400, 800);
    host->show();
    QrPaymentsSheet* sheet = showQrPaymentsSheet(host.get());
    settle();
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(sheet->titleLabel()->text(), translate(QStringLiteral("QR Code Generator")));
    // Equality with translate() would also hold if it returned the English, so the title must
    // differ from it too.
    EXPECT_NE(sheet->titleLabel()->text(), "QR Code Generator") << "the sheet speaks Urdu";
    EXPECT_EQ(sheet->walletTab(W::easypaisa)->text(), "Easypaisa") << "the wallets keep their names";
    EXPECT_EQ(englishTextsShown(sheet), QStringList{}) << "every fixed text of the sheet speaks Urdu";
    expectSoundLayout(QStringLiteral("qr_payments_sheet_urdu_check"), *host);
    // The checked sheet and its window go before the pictures, which build windows of their own.
    sheet->reject();
    host.reset();
    settle();
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("qr_payments_sheet", [] { return new QWidget; }, sheetOver, kUrduLooks);
    // Puts English back, since the other tests here compare the sheet's texts in English.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
