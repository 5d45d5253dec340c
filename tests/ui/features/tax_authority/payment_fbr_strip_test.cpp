// The tax authority's part of the payment screen: the invoice-mode selector and its effective
// mode, the tier-1 notice with its way to the settings, the bill as the part stamps it, and the
// tax the reporting line shows.
#include "fake_fbr_source.h"

#include "features/pos/screens/pos_payment_screen.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/payment_draft.h"
#include "features/products/models/product_model.h"
#include "features/tax_authority/widgets/payment_fbr_part.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/snack_bar.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>

namespace tv::test {
namespace {

class PaymentFbrStripTest : public FbrScreenTest {
protected:
    // The part of one payment screen, its strip (if any) shown in a window.
    QWidget* build()
    {
        part = std::make_unique<PaymentFbrPart>();
        host = std::make_unique<QWidget>();
        host->resize(760, 300);
        auto* column = new QVBoxLayout(host.get());
        strip = part->buildStrip(new PaymentDraft(Money::fromRupees(1000), host.get()), host.get());
        if (strip)
            column->addWidget(strip);
        column->addStretch(1);
        host->show();
        settle();
        return strip;
    }
    bool shown(const char* name) const
    {
        auto* w = find(name);
        return w && w->isVisibleTo(host.get());
    }
    QVariantMap stamp(QPointer<QWidget> screen)
    {
        QVariantMap bill{{QStringLiteral("billNo"), QStringLiteral("INV-0042")}, {QStringLiteral("invoiceMode"), QStringLiteral("normal")}};
        return run(part->stamp(bill, screen));
    }
    // A complete link: the shop's tax identity and the token on this PC.
    static FbrSettingsModel withDefault(const char* mode)
    {
        FbrSettingsModel p = FakeFbrSource::enabledProfile();
        p.authToken = QStringLiteral("bearer-on-this-pc");
        p.defaultInvoiceMode = QString::fromLatin1(mode);
        return p;
    }
    static void expectNormal(const QVariantMap& bill)
    {
        EXPECT_EQ(bill.value("invoiceMode").toString(), "normal");
        for (const char* key : {"fbrInvoiceNumber", "fbrStatus", "fbrQrCode", "fbrPosId"}) {
            EXPECT_TRUE(bill.contains(QLatin1String(key))) << key;
            EXPECT_TRUE(bill.value(QLatin1String(key)).isNull()) << key;
        }
    }

    std::unique_ptr<PaymentFbrPart> part;
    QWidget* strip = nullptr;
};

TEST_F(PaymentFbrStripTest, TheDefaultModeIsHighlightedBeforeAnyTapAndATapDecides)
{
    source.stored = withDefault("fbr");
    source.stampAnswer.bill = {{QStringLiteral("invoiceMode"), QStringLiteral("fbr")}, {QStringLiteral("fbrStatus"), QStringLiteral("accepted")}};
    ASSERT_NE(build(), nullptr);
    EXPECT_TRUE(shown("paymentFbrSelector"));
    EXPECT_FALSE(shown("paymentFbrTier1Notice"));
    EXPECT_EQ(find<KitButton>("paymentFbrDigital")->kind(), ButtonKind::filled);
    EXPECT_EQ(find<KitButton>("paymentFbrNormal")->kind(), ButtonKind::outlined);
    EXPECT_EQ(find<KitButton>("paymentFbrNormal")->text(), "Normal Invoice");
    EXPECT_EQ(find<KitButton>("paymentFbrDigital")->text(), "FBR Digital Invoice");
    EXPECT_TRUE(shown("paymentFbrCaption"));
    EXPECT_EQ(find<ElidedLabel>("paymentFbrCaption")->fullText(), "FBR REZ Mode • POS ID: 100482 • Tax: Rs. 0.00 • Scannable IRN & QR");

    const QVariantMap reported = stamp(QPointer<QWidget>(host.get()));
    ASSERT_EQ(source.stamped.size(), 1) << "the bill was handed to the submission";
    EXPECT_EQ(source.stamped[0].value("billNo").toString(), "INV-0042");
    EXPECT_EQ(reported.value("fbrStatus").toString(), "accepted");

    click("paymentFbrNormal");
    EXPECT_EQ(find<KitButton>("paymentFbrNormal")->kind(), ButtonKind::filled);
    EXPECT_FALSE(shown("paymentFbrCaption"));
    expectNormal(stamp(QPointer<QWidget>(host.get())));
    EXPECT_EQ(source.stamped.size(), 1) << "a normal bill is not submitted";
}

TEST_F(PaymentFbrStripTest, TheEffectiveModeOfEachProfile)
{
    struct Case {
        const char* name;
        std::optional<FbrSettingsModel> profile;
        std::optional<QString> picked;
        const char* mode;
    };
    FbrSettingsModel off = withDefault("fbr");
    off.isEnabled = false;
    FbrSettingsModel noToken = withDefault("fbr");
    noToken.authToken.clear();
    FbrSettingsModel testedElsewhere = noToken;
    testedElsewhere.sandboxTested = true;
    const Case cases[] = {
        {"not loaded", std::nullopt, QStringLiteral("fbr"), "normal"},
        {"module off", off, QStringLiteral("fbr"), "normal"},
        {"no token anywhere", noToken, QStringLiteral("fbr"), "normal"},
        {"a token proved on another counter", testedElsewhere, std::nullopt, "fbr"},
        {"default fbr", withDefault("fbr"), std::nullopt, "fbr"},
        {"default normal", withDefault("normal"), std::nullopt, "normal"},
        {"default normal, fbr picked", withDefault("normal"), QStringLiteral("fbr"), "fbr"},
        {"default unknown", withDefault("FBR!"), std::nullopt, "normal"},
    };
    for (const Case& c : cases) {
        PaymentFbrChoice choice{c.picked};
        EXPECT_EQ(choice.effectiveMode(c.profile), c.mode) << c.name;
    }
}

TEST_F(PaymentFbrStripTest, ATierOneShopWithTheModuleOffIsShownTheWayToTheSettings)
{
    FbrSettingsModel p = withDefault("fbr");
    p.isEnabled = false;
    p.isTier1Retailer = true;
    source.stored = p;
    ASSERT_NE(build(), nullptr);
    EXPECT_TRUE(shown("paymentFbrTier1Notice"));
    EXPECT_FALSE(shown("paymentFbrSelector"));
    EXPECT_EQ(text("paymentFbrTier1Text"),
              "Statutory Notice: Tier-1 Retailers are legally required to integrate FBR Digital Invoicing per Section 40C.");
    routerProvider().go(QStringLiteral("/dashboard"));
    settle();
    click("paymentFbrEnable");
    EXPECT_EQ(routerProvider().location(), "/fbr-settings");
    expectNormal(stamp(QPointer<QWidget>(host.get())));
    EXPECT_TRUE(source.stamped.isEmpty());

    // Not tier-1 and off: nothing at all.
    p.isTier1Retailer = false;
    source.stored = p;
    EXPECT_EQ(build(), nullptr);
    // Still loading: a strip that waits, showing nothing yet, and a normal bill meanwhile.
    source.stored.reset();
    source.loading = true;
    ASSERT_NE(build(), nullptr);
    EXPECT_FALSE(strip->isVisibleTo(host.get()));
    source.loading = false;
    source.publish(withDefault("fbr"));
    settle();
    EXPECT_TRUE(shown("paymentFbrSelector"));
}

TEST_F(PaymentFbrStripTest, TheSubmissionNoticeIsShownOnlyWhileTheScreenIsThere)
{
    source.stored = withDefault("fbr");
    source.stampAnswer = {{{QStringLiteral("invoiceMode"), QStringLiteral("fbr")}, {QStringLiteral("fbrStatus"), QStringLiteral("pending_upload")}},
                          QStringLiteral("FBR did not answer: the bill waits for upload."),
                          false};
    build();
    SnackBar::clearLast();
    EXPECT_EQ(stamp(QPointer<QWidget>(host.get())).value("fbrStatus").toString(), "pending_upload");
    EXPECT_EQ(SnackBar::lastText(), "FBR did not answer: the bill waits for upload.");
    EXPECT_NE(SnackBar::lastKind(), SnackKind::error);

    source.stampAnswer.notice = QStringLiteral("POS Registration ID is missing or not a number. Set it in FBR settings.");
    source.stampAnswer.noticeIsError = true;
    stamp(QPointer<QWidget>(host.get()));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);

    SnackBar::clearLast();
    stamp(QPointer<QWidget>());
    EXPECT_EQ(SnackBar::lastText(), "") << "the screen closed meanwhile: no message";
}

// The reporting line shows the tax the bill carries, from the basket the payment screen bills.
TEST_F(PaymentFbrStripTest, TheReportingLineShowsTheTaxOfTheBill)
{
    source.stored = withDefault("fbr");
    installPaymentTaxAuthority([] { return std::make_unique<PaymentFbrPart>(); });
    const auto uninstall = qScopeGuard([] {
        installPaymentTaxAuthority({});
        cartProvider().clearCart();
    });
    ProductModel rice;
    rice.id = QStringLiteral("rice");
    rice.name = QStringLiteral("Rice");
    rice.sellingPrice = Money::fromRupees(250);
    rice.saleUnit = QStringLiteral("Kg");
    struct Case {
        const char* what;
        double taxPercent;
        const char* caption;
    } cases[] = {
        {"a bill of untaxed goods", 0, "FBR REZ Mode • POS ID: 100482 • Tax: Rs. 0.00 • Scannable IRN & QR"},
        {"a bill taxed at 18%", 18, "FBR REZ Mode • POS ID: 100482 • Tax: Rs. 180.00 • Scannable IRN & QR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cartProvider().clearCart();
        cartProvider().addProduct(rice, 4);
        cartProvider().setTax(c.taxPercent, false);
        const Money total = Money::fromRupees(1000) + Money::fromRupees(1000).times(c.taxPercent / 100);
        show(new POSPaymentScreen(total), 760, 600);
        ASSERT_TRUE(shown("paymentFbrCaption"));
        EXPECT_EQ(find<ElidedLabel>("paymentFbrCaption")->fullText(), c.caption);
    }
}

TEST_F(PaymentFbrStripTest, ThePaymentScreenShowsTheSelectorOnceInstalled)
{
    source.stored = withDefault("fbr");
    installPaymentTaxAuthority([] { return std::make_unique<PaymentFbrPart>(); });
    const auto uninstall = qScopeGuard([] { installPaymentTaxAuthority({}); });
    show(new POSPaymentScreen(Money::fromDouble(1000).value_or(Money{})));
    EXPECT_TRUE(shown("paymentFbrSelector"));
    EXPECT_EQ(find<KitButton>("paymentFbrDigital")->kind(), ButtonKind::filled);
}

} // namespace
} // namespace tv::test
