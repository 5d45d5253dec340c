// A switched-on link is active only once it can report: the module card's badge and sentence, and
// whether the payment screen offers the tax-authority mode, for each stage of the set-up; and the
// pictures of both at desktop and phone width.
#include "fake_fbr_source.h"

#include "features/pos/widgets/payment_draft.h"
#include "features/tax_authority/widgets/fbr_module_card.h"
#include "features/tax_authority/widgets/payment_fbr_part.h"

#include "core/widgets/toggle_switch.h"
#include "support/render_png.h"

#include <QtCore/QPointer>

namespace tv::test {
namespace {

// Checks that the module card and the payment strip agree on whether a switched-on profile can
// report. A test puts a profile into the shared source, and showBoth() then builds both widgets
// afresh from it in one window, so the profile has to be stored before that call. The card's
// texts, the strip's selector, the mode in effect and the bills that reach the source are then
// compared for the same profile. A profile published later has to reach the open strip without a
// rebuild.
constexpr const char* kEnabledSentence = "Digital invoicing is enabled. Both Normal Invoices and FBR Verified Invoices are accessible.";
// The badge is the same for every gap; only the sentence tells which entries are missing.
constexpr const char* kIncomplete = "SETUP INCOMPLETE (NORMAL INVOICES ONLY)";

class FbrLinkReadinessTest : public FbrScreenTest {
protected:
    // A switched-on profile of the shop with nothing of its tax identity yet, fbr pre-selected.
    static FbrSettingsModel bare()
    {
        // The token is not cleared here: the profile is expected to come without one, since the
        // case "nothing" counts the token among the missing entries.
        FbrSettingsModel p = FakeFbrSource::enabledProfile();
        p.ntn.clear();
        p.strn.clear();
        p.posId.clear();
        // With "normal" pre-selected, an incomplete link and a complete one would both end in
        // normal mode, and the check of the mode in effect would prove nothing.
        p.defaultInvoiceMode = QStringLiteral("fbr");
        return p;
    }
    // The STRN stays empty in every profile built here, so the cases that come out active also
    // show that it is not required.
    static FbrSettingsModel with(const char* ntn, const char* posId, const char* token)
    {
        FbrSettingsModel p = bare();
        p.ntn = QString::fromLatin1(ntn);
        p.posId = QString::fromLatin1(posId);
        p.authToken = QString::fromLatin1(token);
        return p;
    }
    // The card and the payment part's strip side by side in one window.
    void showBoth(int width = 1366)
    {
        auto* both = new QWidget;
        auto* column = new QVBoxLayout(both);
        column->addWidget(card = new FbrModuleCard(both));
        // The source must hold a profile by now, because stored is dereferenced without a check.
        card->setProfile(*source.stored);
        part = std::make_unique<PaymentFbrPart>();
        // buildStrip() may return null, which leaves the strip out of the layout and makes
        // offersFbr() answer false.
        strip = part->buildStrip(new PaymentDraft(Money::fromRupees(1000), both), both);
        if (strip)
            column->addWidget(strip);
        // The stretch takes the spare height, so the card and the strip are not pulled apart to
        // fill the window.
        column->addStretch(1);
        show(both, width, 400);
    }
    // The selector has to exist and be visible; a strip alone is not an offer.
    bool offersFbr() const
    {
        auto* selector = find("paymentFbrSelector");
        return strip && selector && selector->isVisibleTo(host.get());
    }

    FbrModuleCard* card = nullptr;
    std::unique_ptr<PaymentFbrPart> part;
    QWidget* strip = nullptr;
};

TEST_F(FbrLinkReadinessTest, TheLinkIsActiveAndOfferedOnlyOnceItCanReport)
{
    FbrSettingsModel production = with("7249182-4", "100482", "bearer-here");
    production.environment = QStringLiteral("production");
    production.isProductionAuthorized = true;
    // A second counter: the shop's profile arrived, the token stayed on the PC that typed it.
    FbrSettingsModel testedElsewhere = with("7249182-4", "100482", "");
    // Same NTN, POS id and empty token as the case "NTN and POS id", which is incomplete. Only
    // this flag makes the link count as active here.
    testedElsewhere.sandboxTested = true;
    FbrSettingsModel authorisedElsewhere = testedElsewhere;
    // The sandbox flag is taken back so that the production authorisation alone has to make up for
    // the missing token.
    authorisedElsewhere.sandboxTested = false;
    authorisedElsewhere.isProductionAuthorized = true;
    authorisedElsewhere.environment = QStringLiteral("production");
    FbrSettingsModel off = with("7249182-4", "100482", "bearer-here");
    off.isEnabled = false;

    // An entry that is filled in but unusable counts as missing: six digits for the NTN, "12a4" or
    // "0" for the POS id, blanks for the token. The sentence names just the gaps, joined as "A",
    // "A and B" or "A, B and C".
    struct Case {
        const char* what;
        FbrSettingsModel profile;
        const char* badge;
        const char* sentence;
        bool offered;
    } cases[] = {
        {"nothing", bare(), kIncomplete, "Enter the NTN, the POS Registration ID and the token to start FBR invoicing.", false},
        {"NTN only", with("7249182-4", "", ""), kIncomplete, "Enter the POS Registration ID and the token to start FBR invoicing.", false},
        {"NTN and POS id", with("7249182-4", "100482", ""), kIncomplete, "Enter the token to start FBR invoicing.", false},
        {"all three", with("7249182-4", "100482", "bearer-here"), "ACTIVE (SANDBOX)", kEnabledSentence, true},
        {"production", production, "ACTIVE (PRODUCTION)", kEnabledSentence, true},
        {"an NTN of six digits", with("724918", "100482", "bearer-here"), kIncomplete, "Enter the NTN to start FBR invoicing.", false},
        {"a POS id that is no number", with("7249182-4", "12a4", "bearer-here"), kIncomplete,
         "Enter the POS Registration ID to start FBR invoicing.", false},
        {"a POS id of 0", with("7249182-4", "0", "bearer-here"), kIncomplete, "Enter the POS Registration ID to start FBR invoicing.", false},
        {"a token of blanks", with("7249182-4", "100482", "   "), kIncomplete, "Enter the token to start FBR invoicing.", false},
        {"only a token", with("", "", "bearer-here"), kIncomplete, "Enter the NTN and the POS Registration ID to start FBR invoicing.", false},
        {"tested on another counter", testedElsewhere, "ACTIVE (SANDBOX)", kEnabledSentence, true},
        {"authorised on another counter", authorisedElsewhere, "ACTIVE (PRODUCTION)", kEnabledSentence, true},
        {"switched off", off, "OFF (NORMAL INVOICES ONLY)",
         "Default Mode: Normal Invoices. All invoicing and accounting operates normally without FBR verification.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.stored = c.profile;
        // Emptied for each case, so the size checked below counts this case's bill alone.
        source.stamped.clear();
        showBoth();
        EXPECT_EQ(text("fbrModuleBadge"), c.badge);
        EXPECT_EQ(text("fbrModuleDescription"), c.sentence);
        EXPECT_EQ(card->moduleSwitch()->isChecked(), c.profile.isEnabled) << "the switch shows what was chosen";
        EXPECT_EQ(offersFbr(), c.offered);
        // Nobody has touched the selector, so this is the profile's own default after the
        // completeness check: "fbr" is stored in every case, yet an incomplete or switched-off
        // link gives "normal".
        EXPECT_EQ(part->choice().effectiveMode(c.profile), c.offered ? "fbr" : "normal") << "the pre-selected mode";
        const QVariantMap bill = run(part->stamp({{QStringLiteral("billNo"), QStringLiteral("INV-0042")}}, QPointer<QWidget>(host.get())));
        EXPECT_EQ(source.stamped.size(), c.offered ? 1 : 0) << "only a complete link reports the bill";
        // A bill that is not reported still comes back, marked as a normal one.
        if (!c.offered) {
            EXPECT_EQ(bill.value("invoiceMode").toString(), "normal");
        }
    }
}

TEST_F(FbrLinkReadinessTest, TheOfferFollowsTheProfileWhileTheScreenIsOpen)
{
    // A screen opened while the profile loads shows the selector once the token makes it complete.
    source.loading = true;
    showBoth();
    // The strip must be there even while nothing can be offered, or the selector would have no
    // place to appear in later.
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(offersFbr());
    source.loading = false;
    // The arrival of a profile is not enough: this one still lacks the token, and the next one
    // differs from it by the token alone.
    source.publish(with("7249182-4", "100482", ""));
    settle();
    EXPECT_FALSE(offersFbr());
    source.publish(with("7249182-4", "100482", "bearer-here"));
    settle();
    EXPECT_TRUE(offersFbr());
}

TEST_F(FbrLinkReadinessTest, PicturesOfTheCardAndTheStrip)
{
    struct Look {
        const char* name;
        FbrSettingsModel profile;
        int width;
    } looks[] = {
        {"fbr_link_incomplete_wide", with("7249182-4", "", ""), 1366},
        {"fbr_link_incomplete_narrow", bare(), 400},
        {"fbr_link_active_wide", with("7249182-4", "100482", "bearer-here"), 1366},
        {"fbr_link_active_narrow", with("7249182-4", "100482", "bearer-here"), 400},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        source.stored = look.profile;
        showBoth(look.width);
        EXPECT_FALSE(renderPng(*host, QString::fromLatin1(look.name), look.width, 400).isEmpty());
        // A layout whose minimum width exceeds the asked width would push the window wider, and
        // the picture would no longer show the phone size.
        EXPECT_EQ(host->width(), look.width) << "nothing holds the window wider";
        // The badge, the sentence, the switch and the mode buttons lie inside the window, whole.
        for (const char* name : {"fbrModuleBadge", "fbrModuleDescription", "fbrModuleSwitch", "paymentFbrNormal", "paymentFbrDigital"}) {
            // What is absent or hidden is skipped, as the mode buttons are when the selector is
            // not shown.
            QWidget* w = find(name);
            if (!w || !w->isVisibleTo(host.get()))
                continue;
            // Brings the widget's position into the window's coordinates. In a 400 px window the
            // columns run from 0 to 399, so a widget 21 px wide starting at 380 ends at 400 and
            // fails.
            const QRect at(w->mapTo(host.get(), QPoint()), w->size());
            EXPECT_TRUE(QRect(0, 0, look.width, 400).contains(at)) << name << " at " << look.width << " px";
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name << " is cut at " << look.width << " px";
            // For wrapping text the needed height depends on the width it was given, so the height
            // is compared with what that width asks for.
            if (w->hasHeightForWidth()) {
                EXPECT_GE(w->height(), w->heightForWidth(w->width())) << name << " loses a line at " << look.width << " px";
            }
        }
        // The expectation comes from the model's own list of gaps, which ties the strip to the
        // same rule for each picture.
        const bool incomplete = look.profile.setupGaps().size() > 0;
        EXPECT_EQ(find("paymentFbrSelector") && find("paymentFbrSelector")->isVisibleTo(host.get()), !incomplete);
    }
}

} // namespace
} // namespace tv::test
