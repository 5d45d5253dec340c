// The voucher header card and the summary card: the status badge, the date and the number; the
// summary's rows by type, the paid field that keeps what was typed, the change to give back, the
// words in English and in Urdu Nastaliq, the photo row; and their pictures in English and Urdu.
#include "core/utils/app_fonts.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "features/vouchers/models/voucher_type.h"
#include "features/vouchers/widgets/voucher_attachment_preview.h"
#include "features/vouchers/widgets/voucher_header_card.h"
#include "features/vouchers/widgets/voucher_summary_card.h"
#include "features/vouchers/widgets/voucher_type_style.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtGui/QFontInfo>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

using T = VoucherType;

Money cardRs(qint64 rupees)
{
    return Money::fromRupees(rupees);
}

QString pngDataUri()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(0xF5, 0x9E, 0x0B));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QColor textColour(QWidget* w)
{
    w->ensurePolished();
    return w->palette().color(QPalette::WindowText);
}

// A window that holds one card at the top, as the entry form and the detail screen place it.
QWidget* windowWith(QWidget* card)
{
    auto* window = new QWidget;
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(card);
    column->addStretch(1);
    return window;
}

class VoucherCardsTest : public test::ScreenTest {
protected:
    static bool shows(QWidget* card, const char* name)
    {
        auto* w = test::namedChild(card, name);
        return w && w->isVisibleTo(card);
    }
    static QString rowValue(QWidget* card, const char* row)
    {
        auto* r = test::namedChild(card, row);
        return r ? test::labelText(r, "voucherSummaryRowValue") : QStringLiteral("<no row>");
    }
};

TEST_F(VoucherCardsTest, HeaderShowsBadgeDateAndNumber)
{
    struct Case {
        const char* name;
        QString business;
        QString number;
        QDate date;
        QString status;
        const char* businessShown;
        const char* numberShown;
        const char* dateShown;
        const char* badge;
        QColor text;
        QColor background;
    };
    const QColor green(0x15, 0x80, 0x3D), slate(0x47, 0x55, 0x69), amber(0xB4, 0x53, 0x09), red(0xB9, 0x1C, 0x1C), indigo(0x43, 0x38, 0xCA);
    const Case cases[] = {
        {"approved", "Madina Store", "RV-2025-03-0001", {2025, 3, 5}, "approved", "Madina Store", "RV-2025-03-0001", "05/03/2025", "APPROVED", green, QColor(0xDC, 0xFC, 0xE7)},
        {"stored in capitals", "Madina Store", "SV-1", {2024, 12, 9}, "APPROVED", "Madina Store", "SV-1", "09/12/2024", "APPROVED", green, QColor(0xDC, 0xFC, 0xE7)},
        {"draft", "Madina Store", "JV-7", {2025, 1, 31}, "draft", "Madina Store", "JV-7", "31/01/2025", "DRAFT", slate, QColor(0xF1, 0xF5, 0xF9)},
        {"pending", "Madina Store", "PV-2", {2025, 10, 1}, "pending", "Madina Store", "PV-2", "01/10/2025", "PENDING", amber, QColor(0xFE, 0xF3, 0xC7)},
        {"Cancelled", "Madina Store", "PV-3", {2025, 2, 28}, "Cancelled", "Madina Store", "PV-3", "28/02/2025", "CANCELLED", red, QColor(0xFE, 0xE2, 0xE2)},
        {"any other status", "Madina Store", "PV-4", {2025, 2, 28}, "posted", "Madina Store", "PV-4", "28/02/2025", "POSTED", indigo, QColor(0xE0, 0xE7, 0xFF)},
        {"no number yet", "Madina Store", "", {2025, 3, 5}, "approved", "Madina Store", "AUTO-NUMBER", "05/03/2025", "APPROVED", green, QColor(0xDC, 0xFC, 0xE7)},
        {"no business name", "", "RV-1", {2025, 3, 5}, "approved", "My Business", "RV-1", "05/03/2025", "APPROVED", green, QColor(0xDC, 0xFC, 0xE7)},
        {"a name of blanks", "   ", "RV-1", {2025, 3, 5}, "approved", "   ", "RV-1", "05/03/2025", "APPROVED", green, QColor(0xDC, 0xFC, 0xE7)},
    };
    VoucherHeaderWidget card(true);
    for (const Case& c : cases) {
        // The time of day is never shown.
        card.setValues({c.business, T::receipt, c.number, QDateTime(c.date, QTime(23, 59)), c.status});
        EXPECT_EQ(test::namedChild<ElidedLabel>(&card, "voucherHeaderBusiness")->fullText(), c.businessShown) << c.name;
        EXPECT_EQ(test::namedChild<ElidedLabel>(&card, "voucherHeaderNumber")->fullText(), c.numberShown) << c.name;
        EXPECT_EQ(test::namedChild<QPushButton>(&card, "voucherDateChip")->text(), c.dateShown) << c.name;
        EXPECT_EQ(test::labelText(&card, "voucherStatusBadge"), c.badge) << c.name;
        const VoucherStatusColours colours = voucherStatusColours(c.status);
        EXPECT_EQ(colours.text, c.text) << c.name;
        EXPECT_EQ(colours.background, c.background) << c.name;
        EXPECT_EQ(textColour(test::namedChild(&card, "voucherStatusBadge")), c.text) << c.name;
    }
    EXPECT_EQ(test::labelText(&card, "voucherHeaderBrand"), "TALVORO");
}

TEST_F(VoucherCardsTest, HeaderTextsAreTranslated)
{
    test::chooseLanguage(QStringLiteral("ur"));
    VoucherHeaderWidget card(false);
    card.setValues({QString(), T::sales, QString(), QDateTime(QDate(2025, 3, 5), QTime()), QStringLiteral("cancelled")});
    EXPECT_EQ(test::namedChild<ElidedLabel>(&card, "voucherHeaderBusiness")->fullText(), translate(QStringLiteral("My Business")));
    EXPECT_NE(translate(QStringLiteral("My Business")), "My Business");
    EXPECT_NE(test::namedChild<ElidedLabel>(&card, "voucherHeaderNumber")->fullText(), "AUTO-NUMBER");
    EXPECT_EQ(test::labelText(&card, "voucherStatusBadge"), translate(QStringLiteral("CANCELLED")));
    EXPECT_NE(test::labelText(&card, "voucherStatusBadge"), "CANCELLED");
    card.show();
    EXPECT_EQ(test::englishTextsShown(&card), QStringList());
    test::chooseLanguage(QStringLiteral("en"));
}

TEST_F(VoucherCardsTest, EveryTypeShowsItsChip)
{
    VoucherHeaderWidget card(false);
    for (T type : voucher_type::all()) {
        card.setValues({QStringLiteral("Madina Store"), type, QStringLiteral("X-1"), QDateTime::currentDateTime(), QStringLiteral("approved")});
        EXPECT_EQ(test::labelText(&card, "voucherTypeChipCode"), voucher_type::code(type)) << voucher_type::name(type).toStdString();
        EXPECT_EQ(textColour(test::namedChild(&card, "voucherTypeChipCode")), voucherTypeStyle(type).colour) << voucher_type::name(type).toStdString();
    }
    card.setValues({QStringLiteral("Madina Store"), T::purchase, QStringLiteral("X-1"), QDateTime::currentDateTime(), QStringLiteral("approved")});
    EXPECT_EQ(test::labelText(&card, "voucherTypeChipCode"), "PurchV");
}

TEST_F(VoucherCardsTest, OnlyTheFormsDateChipAnswersATap)
{
    for (const bool tappable : {true, false}) {
        VoucherHeaderWidget card(tappable);
        card.setValues({QStringLiteral("Madina Store"), T::receipt, QStringLiteral("RV-1"), QDateTime(QDate(2025, 3, 5), QTime()), QStringLiteral("approved")});
        QSignalSpy tapped(&card, &VoucherHeaderWidget::dateTapped);
        card.show();
        QTest::mouseClick(test::namedChild<QPushButton>(&card, "voucherDateChip"), Qt::LeftButton);
        EXPECT_EQ(tapped.count(), tappable ? 1 : 0) << (tappable ? "entry form" : "detail screen");
        EXPECT_EQ(test::namedChild<QPushButton>(&card, "voucherDateChip")->text(), "05/03/2025");
    }
}

TEST_F(VoucherCardsTest, SummaryRowsFollowTheTypeAndFigures)
{
    struct Case {
        const char* name;
        VoucherSummaryValues values;
        const char* subtotal; // nullptr: the row is hidden
        const char* discount;
        const char* tax;
        const char* total;
        bool paidRow;
        const char* remaining;
        bool owes;
        const char* change;
        const char* english;
        const char* urdu;
    };
    const Case cases[] = {
        {"receipt of 1500", {.type = T::receipt, .subtotal = cardRs(1500), .total = cardRs(1500)},
         nullptr, nullptr, nullptr, "PKR 1500.00", false, nullptr, false, nullptr, "Rupees One Thousand Five Hundred Only", "ایک ہزار پانچ سو روپے فقط"},
        {"sale with discount and tax", {.type = T::sales, .subtotal = cardRs(1000), .discount = cardRs(50), .tax = cardRs(85), .total = cardRs(1035), .remaining = cardRs(1035)},
         "PKR 1000.00", "- PKR 50.00", "+ PKR 85.00", "PKR 1035.00", true, "PKR 1035.00", true, nullptr, nullptr, nullptr},
        {"2 x 100 at 10 %, paid 50", {.type = T::sales, .subtotal = cardRs(200), .discount = cardRs(20), .total = cardRs(180), .paidTyped = cardRs(50), .paid = cardRs(50), .remaining = cardRs(130)},
         "PKR 200.00", "- PKR 20.00", nullptr, "PKR 180.00", true, "PKR 130.00", true, nullptr, nullptr, nullptr},
        {"2 x 100 at 10 %, paid 500: change", {.type = T::sales, .subtotal = cardRs(200), .discount = cardRs(20), .total = cardRs(180), .paidTyped = cardRs(500), .paid = cardRs(180), .change = cardRs(320)},
         "PKR 200.00", "- PKR 20.00", nullptr, "PKR 180.00", true, "PKR 0.00", false, "PKR 320.00", nullptr, nullptr},
        {"purchase paid in full", {.type = T::purchase, .subtotal = cardRs(400), .total = cardRs(400), .paidTyped = cardRs(400), .paid = cardRs(400)},
         "PKR 400.00", nullptr, nullptr, "PKR 400.00", true, "PKR 0.00", false, nullptr, nullptr, nullptr},
        {"stock adjustment with a subtotal", {.type = T::stockAdjustment, .subtotal = cardRs(300), .total = cardRs(300)},
         "PKR 300.00", nullptr, nullptr, "PKR 300.00", false, nullptr, false, nullptr, nullptr, nullptr},
        {"sales return", {.type = T::salesReturn, .subtotal = cardRs(90), .total = cardRs(90)},
         "PKR 90.00", nullptr, nullptr, "PKR 90.00", false, nullptr, false, nullptr, nullptr, nullptr},
        {"journal: no subtotal row", {.type = T::journal, .subtotal = cardRs(700), .total = cardRs(700)},
         nullptr, nullptr, nullptr, "PKR 700.00", false, nullptr, false, nullptr, nullptr, nullptr},
        {"total 0", {.type = T::receipt},
         nullptr, nullptr, nullptr, "PKR 0.00", false, nullptr, false, nullptr, "Rupees Zero Only", "صفر روپے فقط"},
    };
    for (const Case& c : cases) {
        VoucherSummaryCard card;
        card.setValues(c.values);
        card.show();
        EXPECT_EQ(shows(&card, "voucherSummarySubtotal"), c.subtotal != nullptr) << c.name;
        EXPECT_EQ(shows(&card, "voucherSummaryDiscount"), c.discount != nullptr) << c.name;
        EXPECT_EQ(shows(&card, "voucherSummaryTax"), c.tax != nullptr) << c.name;
        if (c.subtotal)
            EXPECT_EQ(rowValue(&card, "voucherSummarySubtotal"), c.subtotal) << c.name;
        if (c.discount) {
            EXPECT_EQ(rowValue(&card, "voucherSummaryDiscount"), c.discount) << c.name;
            EXPECT_EQ(textColour(test::namedChild(&card, "voucherSummaryDiscount")->findChild<QLabel*>("voucherSummaryRowValue")), QColor(0x15, 0x80, 0x3D)) << c.name;
        }
        if (c.tax)
            EXPECT_EQ(rowValue(&card, "voucherSummaryTax"), c.tax) << c.name;
        EXPECT_EQ(test::labelText(&card, "voucherSummaryTotal"), c.total) << c.name;
        EXPECT_EQ(textColour(test::namedChild(&card, "voucherSummaryTotal")), voucherTypeStyle(c.values.type).colour) << c.name;
        EXPECT_EQ(shows(&card, "voucherSummaryPaidRow"), c.paidRow) << c.name;
        if (c.remaining) {
            EXPECT_EQ(test::labelText(&card, "voucherSummaryRemaining"), c.remaining) << c.name;
            EXPECT_EQ(textColour(test::namedChild(&card, "voucherSummaryRemaining")), c.owes ? QColor(0xDC, 0x26, 0x26) : QColor(0x15, 0x80, 0x3D)) << c.name;
        }
        // Money handed over beyond the total goes back: shown as change, never as paid.
        EXPECT_EQ(shows(&card, "voucherSummaryChange"), c.change != nullptr) << c.name;
        if (c.change)
            EXPECT_EQ(rowValue(&card, "voucherSummaryChange"), c.change) << c.name;
        if (c.english)
            EXPECT_EQ(test::labelText(&card, "voucherSummaryEnglishWords"), c.english) << c.name;
        if (c.urdu)
            EXPECT_EQ(test::labelText(&card, "voucherSummaryUrduWords"), QString::fromUtf8(c.urdu)) << c.name;
        EXPECT_TRUE(shows(&card, "voucherSummaryAttach")) << c.name;
        EXPECT_FALSE(shows(&card, "voucherSummaryChangePhoto")) << c.name;
    }
}

TEST_F(VoucherCardsTest, UrduWordsAreSetRightToLeftInNastaliq)
{
    VoucherSummaryCard card;
    card.setValues({.type = T::receipt, .total = cardRs(1500)});
    auto* urdu = test::namedChild<QLabel>(&card, "voucherSummaryUrduWords");
    EXPECT_EQ(urdu->font().family(), urduNastaliqFamily());
    EXPECT_EQ(QFontInfo(urdu->font()).family(), QStringLiteral("Noto Nastaliq Urdu")) << "the face is found";
    EXPECT_EQ(urdu->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(urdu->alignment() & Qt::AlignRight);
}

TEST_F(VoucherCardsTest, ThePaidFieldKeepsWhatWasTyped)
{
    VoucherSummaryCard card;
    QSignalSpy edited(&card, &VoucherSummaryCard::paidEdited);
    card.setValues({.type = T::sales, .total = cardRs(1000), .paidTyped = cardRs(500), .paid = cardRs(500), .remaining = cardRs(500)});
    card.show();
    auto* paid = test::namedChild<QLineEdit>(&card, "voucherSummaryPaid");
    EXPECT_EQ(paid->text(), "500.0");
    EXPECT_EQ(edited.count(), 0) << "the first text is no edit";

    struct Step {
        const char* typed;
        qint64 paisas;
    };
    const Step steps[] = {{"", 0}, {"12", 1200}, {"12.", 1200}, {"12.5", 1250}, {"12.55", 1255}, {".", 0}};
    for (const Step& s : steps) {
        paid->clear();
        QTest::keyClicks(paid, QLatin1String(s.typed));
        // An emptied field is an edit too.
        if (!*s.typed) {
            QTest::keyClick(paid, Qt::Key_9);
            QTest::keyClick(paid, Qt::Key_Backspace);
        }
        // The form works out its figures and rebuilds the card with them: the text stays.
        card.setValues({.type = T::sales, .total = cardRs(1000), .paidTyped = cardRs(7), .paid = cardRs(7), .remaining = cardRs(993)});
        EXPECT_EQ(paid->text(), QLatin1String(s.typed)) << s.typed;
        ASSERT_GE(edited.count(), 1) << s.typed;
        EXPECT_EQ(edited.last().at(0).value<Money>().paisas(), s.paisas) << s.typed;
    }
    // No sign, no letters, no third decimal.
    paid->clear();
    QTest::keyClicks(paid, QStringLiteral("-4a5.678"));
    EXPECT_EQ(paid->text(), "45.67");
    EXPECT_EQ(voucherPaidFromText(QStringLiteral("abc")), Money());
    EXPECT_EQ(voucherPaidFieldText(Money()), QString());
    EXPECT_EQ(voucherPaidFieldText(Money::fromPaisas(1250)), "12.5");
    EXPECT_EQ(voucherPaidFieldText(Money::fromPaisas(1255)), "12.55");
}

TEST_F(VoucherCardsTest, ThePhotoRowAttachesChangesAndRemoves)
{
    VoucherSummaryCard card;
    QSignalSpy attach(&card, &VoucherSummaryCard::attachRequested);
    QSignalSpy remove(&card, &VoucherSummaryCard::removeAttachmentRequested);
    card.show();
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  \t "))}) {
        card.setValues({.type = T::receipt, .total = cardRs(100), .attachment = none});
        EXPECT_TRUE(shows(&card, "voucherSummaryAttach"));
        EXPECT_FALSE(shows(&card, "voucherSummaryChangePhoto"));
        EXPECT_EQ(card.findChild<VoucherAttachmentPreview*>(), nullptr);
    }
    test::namedChild<QPushButton>(&card, "voucherSummaryAttach")->click();
    EXPECT_EQ(attach.count(), 1);

    card.setValues({.type = T::receipt, .total = cardRs(100), .attachment = pngDataUri()});
    auto* preview = card.findChild<VoucherAttachmentPreview*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(shows(&card, "voucherSummaryAttach"));
    EXPECT_TRUE(shows(&card, "voucherSummaryChangePhoto"));
    // A rebuild with the same photo keeps the preview it has.
    card.setValues({.type = T::receipt, .total = cardRs(120), .attachment = pngDataUri()});
    EXPECT_EQ(card.findChild<VoucherAttachmentPreview*>(), preview);
    test::namedChild<QPushButton>(&card, "voucherSummaryChangePhoto")->click();
    EXPECT_EQ(attach.count(), 2);
    test::namedChild<QToolButton>(preview, "voucherAttachmentRemove")->click();
    EXPECT_EQ(remove.count(), 1);
    // The form then holds no photo and rebuilds the card.
    card.setValues({.type = T::receipt, .total = cardRs(120)});
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(shows(&card, "voucherSummaryAttach"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card.findChild<VoucherAttachmentPreview*>(), nullptr);
}

// The form clears the photo at once from inside the Remove click: the preview whose button is
// still emitting lives until that click has returned, out of sight.
TEST_F(VoucherCardsTest, RemovingThePhotoFromItsOwnClickKeepsThePreviewUntilTheClickReturns)
{
    VoucherSummaryCard card;
    card.show();
    card.setValues({.type = T::receipt, .total = cardRs(100), .attachment = pngDataUri()});
    QPointer<VoucherAttachmentPreview> preview = card.findChild<VoucherAttachmentPreview*>();
    ASSERT_TRUE(preview);
    bool aliveInClick = false;
    bool hiddenInClick = false;
    int removes = 0;
    QObject::connect(&card, &VoucherSummaryCard::removeAttachmentRequested, &card, [&] {
        ++removes;
        card.setValues({.type = T::receipt, .total = cardRs(100)});
        aliveInClick = !preview.isNull();
        hiddenInClick = preview && !preview->isVisible();
    });
    QTest::mouseClick(test::namedChild<QToolButton>(preview, "voucherAttachmentRemove"), Qt::LeftButton);
    EXPECT_EQ(removes, 1);
    EXPECT_TRUE(aliveInClick) << "not deleted inside its own emission";
    EXPECT_TRUE(hiddenInClick);
    EXPECT_TRUE(shows(&card, "voucherSummaryAttach"));
    EXPECT_FALSE(shows(&card, "voucherSummaryChangePhoto"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
    // A photo attached again gets a fresh preview that answers its own click.
    card.setValues({.type = T::receipt, .total = cardRs(100), .attachment = pngDataUri()});
    auto* again = card.findChild<VoucherAttachmentPreview*>();
    ASSERT_TRUE(again);
    QTest::mouseClick(test::namedChild<QToolButton>(again, "voucherAttachmentRemove"), Qt::LeftButton);
    EXPECT_EQ(removes, 2);
}

TEST_F(VoucherCardsTest, SummaryTextsAreTranslated)
{
    test::chooseLanguage(QStringLiteral("ur"));
    VoucherSummaryCard card;
    card.setValues({.type = T::sales, .subtotal = cardRs(200), .discount = cardRs(20), .tax = cardRs(5), .total = cardRs(185), .paidTyped = cardRs(500), .paid = cardRs(185), .change = cardRs(315),
                    .attachment = pngDataUri()});
    card.show();
    EXPECT_EQ(test::englishTextsShown(&card), QStringList());
    test::chooseLanguage(QStringLiteral("en"));
}

TEST_F(VoucherCardsTest, PicturesInEnglishAndUrdu)
{
    const QString photo = pngDataUri();
    const auto header = [] {
        auto* card = new VoucherHeaderWidget(true);
        card->setValues({QStringLiteral("Madina General Store & Wholesale Traders of Anarkali Bazaar"), T::purchase, QStringLiteral("PurchV-2025-03-0012"),
                         QDateTime(QDate(2025, 3, 5), QTime(10, 0)), QStringLiteral("approved")});
        return windowWith(card);
    };
    const auto summary = [photo] {
        auto* card = new VoucherSummaryCard;
        card->setValues({.type = T::sales, .subtotal = cardRs(200), .discount = cardRs(20), .tax = cardRs(5), .total = cardRs(185), .paidTyped = cardRs(500),
                         .paid = cardRs(185), .change = cardRs(315), .attachment = photo});
        return windowWith(card);
    };
    const auto unnumbered = [] {
        auto* card = new VoucherHeaderWidget(false);
        card->setValues({QString(), T::stockAdjustment, QString(), QDateTime(QDate(2024, 12, 9), QTime()), QStringLiteral("draft")});
        return windowWith(card);
    };
    static constexpr Look kEnglish[] = {kWindowLooks[0], kWindowLooks[2]};
    static constexpr Look kUrdu[] = {kWindowLooks[1], kWindowLooks[3]};
    renderLooks("voucher_header_card", header, {}, kEnglish);
    renderLooks("voucher_summary_card", summary, {}, kEnglish);
    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks("voucher_header_card", header, {}, kUrdu);
    renderLooks("voucher_header_card_new", unnumbered, {}, kUrdu);
    renderLooks("voucher_summary_card", summary, {}, kUrdu);
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
