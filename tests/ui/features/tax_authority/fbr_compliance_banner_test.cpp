// The compliance banner: its verdict for the tier-1 flag, the details that stay open through a
// change of verdict, the bills waiting for upload and what a switched-on link still lacks.
#include "fake_fbr_source.h"

#include "features/tax_authority/widgets/fbr_compliance_banner.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QToolButton>

namespace tv::test {
namespace {

// Feeds the banner from two sides: a profile handed to setProfile() and the waiting count held by
// the shared fake source. Each test opens one banner in the host window, changes an input or
// clicks the toggle, and reads the result back through object names, so renaming a widget breaks
// the checks. A count needed for the first look is set before open(); a later change of it is
// followed by settle() before anything is read.
class FbrComplianceBannerTest : public FbrScreenTest {
protected:
    FbrComplianceBanner& open() { return show(new FbrComplianceBanner, 900, 500); }
    bool shown(const char* name) const
    {
        auto* w = find(name);
        return w && w->isVisibleTo(host.get());
    }
    // findChildren() does not look at visibility, so this also returns the bullets of closed
    // details.
    QStringList bullets() const
    {
        QStringList lines;
        for (QLabel* line : host->findChildren<QLabel*>("fbrBannerBullet"))
            lines << textShownBy(line);
        return lines;
    }
    // The label may hold HTML, so its text goes through a QTextDocument, which drops the tags and
    // decodes the entities. The checks can then compare plain words.
    static QString textShownBy(QLabel* label)
    {
        QTextDocument doc;
        doc.setHtml(label->text());
        return doc.toPlainText();
    }
};

TEST_F(FbrComplianceBannerTest, TheVerdictFollowsTheTierOneFlagAndTheDetailsStayOpen)
{
    FbrComplianceBanner& banner = open();
    EXPECT_EQ(text("fbrBannerTitle"), "FBR Digital Invoicing Status (Optional)");
    EXPECT_TRUE(text("fbrBannerSentence").startsWith("FBR integration is completely optional in Talvoro."));
    EXPECT_EQ(find<QToolButton>("fbrBannerToggle")->text(), "Legal Info");
    EXPECT_FALSE(shown("fbrBannerDetails"));

    click("fbrBannerToggle");
    EXPECT_TRUE(shown("fbrBannerDetails"));
    EXPECT_EQ(find<QToolButton>("fbrBannerToggle")->text(), "Hide Details");
    const QStringList optional = bullets();
    // Stops the test on a wrong count, because optional[2] is read next.
    ASSERT_EQ(optional.size(), 4);
    EXPECT_EQ(optional[2], "• No Fake References: Talvoro strictly prints FBR IRN and QR codes ONLY for verified, accepted FBR invoices. "
                           "Normal invoices never show fake references.");

    // Only the tier-1 flag differs from the default profile, so the new title and sentence can
    // come from nothing else.
    FbrSettingsModel tier1 = FbrSettingsModel::defaultForBusiness(QStringLiteral("shop"));
    tier1.isTier1Retailer = true;
    banner.setProfile(tier1);
    EXPECT_EQ(text("fbrBannerTitle"), "FBR Statutory Compliance Notice (Tier-1 Mandate)");
    EXPECT_TRUE(text("fbrBannerSentence").endsWith("FBR digital integration is legally mandatory."));
    EXPECT_TRUE(banner.isExpanded()) << "a new verdict leaves the details open";
    EXPECT_EQ(bullets(), optional) << "the same rules for both verdicts";

    tier1.isTier1Retailer = false;
    banner.setProfile(tier1);
    EXPECT_EQ(text("fbrBannerTitle"), "FBR Digital Invoicing Status (Optional)");
    // The details were opened once and stayed open through both verdicts, so this single click
    // closes them.
    click("fbrBannerToggle");
    EXPECT_FALSE(shown("fbrBannerDetails"));
}

TEST_F(FbrComplianceBannerTest, ItCountsTheBillsWaitingForUploadAsTheQueueChanges)
{
    source.waiting = 0;
    open();
    EXPECT_FALSE(shown("fbrBannerWaiting"));
    source.setWaiting(3);
    settle();
    EXPECT_TRUE(shown("fbrBannerWaiting"));
    EXPECT_EQ(text("fbrBannerWaiting"), "3 bills waiting for FBR upload");
    // At zero the line goes away; it does not read "0 bills".
    source.setWaiting(0);
    settle();
    EXPECT_FALSE(shown("fbrBannerWaiting"));
}

TEST_F(FbrComplianceBannerTest, ItNamesWhatASwitchedOnLinkLacks)
{
    // The POS id must be a number in either environment, while the token is asked for only in
    // production. With " " and "Production" both are missing: blanks are no number, the capital
    // letter still means production, and the two gaps are joined by "; ". The last row has the
    // same gaps but is switched off, so no line appears.
    struct Case {
        bool enabled;
        const char* posId;
        const char* environment;
        const char* token;
        const char* line; // nothing: no line
    } cases[] = {
        {true, "", "sandbox", "", "FBR link is not fully set up: a POS Registration ID that is a number"},
        {true, "POS-7", "sandbox", "", "FBR link is not fully set up: a POS Registration ID that is a number"},
        {true, "100482", "production", "", "FBR link is not fully set up: the bearer token on this PC"},
        {true, " ", "Production", "",
         "FBR link is not fully set up: a POS Registration ID that is a number; the bearer token on this PC"},
        {true, "100482", "sandbox", "", nullptr},
        {true, "100482", "production", "secret", nullptr},
        {false, "", "production", "", nullptr},
    };
    // One banner serves all the cases, so each profile must also undo what the one before it
    // showed: the fifth case has to hide the line left by the fourth.
    FbrComplianceBanner& banner = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.posId) + " " + c.environment);
        FbrSettingsModel p = FbrSettingsModel::defaultForBusiness(QStringLiteral("shop"));
        p.isEnabled = c.enabled;
        p.posId = QString::fromLatin1(c.posId);
        p.environment = QString::fromLatin1(c.environment);
        p.authToken = QString::fromLatin1(c.token);
        banner.setProfile(p);
        EXPECT_EQ(shown("fbrBannerSetUp"), c.line != nullptr);
        if (c.line) {
            EXPECT_EQ(text("fbrBannerSetUp"), c.line);
        }
    }
}

} // namespace
} // namespace tv::test
