// The partnership workspace used as a shop owner uses it: a first partnership made from the empty
// view, a partner added on its tab, the movement on the capital ledger, then the language changed
// while the page is open. Each step checks the figures it shows; the last one takes its pictures.
#include "core/utils/clock.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "features/partnerships/widgets/capital_tx_tile.h"
#include "features/partnerships/widgets/partnership_capital_tab.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"
#include "partnership_workspace_fixture.h"

#include <QtWidgets/QLabel>

namespace tv {
namespace {

using test::waitUntil;

constexpr QChar kFirstStrongIsolate{0x2068};
constexpr QChar kPopIsolate{0x2069};

class PartnershipWorkspaceWalkTest : public test::PartnershipWorkspaceTest {
protected:
    PartnershipDialog* shownDialog(const char* name) const
    {
        for (auto* d : screen->findChildren<PartnershipDialog*>(name))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    static LabeledField* field(PartnershipDialog* d, const char* name) { return d->findChild<LabeledField*>(name); }
    // Presses save and waits until the dialog went.
    bool save(const char* name)
    {
        PartnershipDialog* d = shownDialog(name);
        if (!d)
            return false;
        d->saveButton()->click();
        return test::waitUntil([&] { return shownDialog(name) == nullptr; });
    }
    // The texts of the labels of that name in sight, without the marks that keep a figure left to right.
    QStringList labelTexts(const char* name) const
    {
        QStringList texts;
        for (QLabel* label : screen->findChildren<QLabel*>(name))
            if (label->isVisibleTo(screen.get()))
                texts << QString(label->text()).remove(QChar(0x2066)).remove(QChar(0x2069));
        return texts;
    }
    QList<CapitalTxTile*> tiles() const
    {
        auto* tab = qobject_cast<CapitalLedgerTab*>(screen->tab(partnership_tabs::capitalLedger));
        CapitalTxList* list = tab ? tab->findChild<CapitalTxList*>() : nullptr;
        return list ? list->shownTiles() : QList<CapitalTxTile*>{};
    }
};

TEST_F(PartnershipWorkspaceWalkTest, AFirstPartnershipItsPartnerAndItsCapitalThenUrduWhileOpen)
{
    PartnershipMainScreen& s = open();
    ASSERT_EQ(s.area(), PartnershipMainScreen::emptyArea);

    // Made from the app bar's create button.
    s.createButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownDialog("partnershipCreateDialog") != nullptr; }));
    field(shownDialog("partnershipCreateDialog"), "partnershipCreateName")->setText(QStringLiteral("Madina General Store Partnership"));
    ASSERT_TRUE(save("partnershipCreateDialog"));
    ASSERT_TRUE(waitUntil([&] { return s.area() == PartnershipMainScreen::tabsArea; }));
    ASSERT_TRUE(static_cast<ElidedLabel*>(s.subtitle())->fullText().startsWith("Madina General Store Partnership • "));

    // A partner with its opening capital, from the partners tab's empty view.
    pickTab(s, partnership_tabs::partners);
    QPushButton* addFirst = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (addFirst = s.findChild<QPushButton*>("partnersAddFirstButton")) && addFirst->isVisible(); }));
    addFirst->click();
    ASSERT_TRUE(waitUntil([&] { return shownDialog("partnerDialog") != nullptr; }));
    PartnershipDialog* partner = shownDialog("partnerDialog");
    field(partner, "partnerNameField")->setText(QStringLiteral("Sana Malik"));
    field(partner, "partnerInvestmentField")->setText(QStringLiteral("250000"));
    field(partner, "partnerShareField")->setText(QStringLiteral("100"));
    ASSERT_TRUE(save("partnerDialog"));
    ASSERT_TRUE(waitUntil([&] { return labelTexts("partnerCardCapital") == QStringList{"PKR 250,000.00"}; }))
        << labelTexts("partnerCardCapital").join(" | ").toStdString();
    EXPECT_EQ(labelTexts("partnerCardEquity"), QStringList{"100.0%"});

    // The opening capital is the ledger's one movement, dated today.
    pickTab(s, partnership_tabs::capitalLedger);
    ASSERT_TRUE(waitUntil([&] { return tiles().size() == 1; }));
    const QDate today = Clock::instance().now().date();
    EXPECT_EQ(tiles()[0]->titleText(), "Sana Malik • Initial Investment");
    EXPECT_TRUE(tiles()[0]->subtitleText().startsWith(shownDate(AppLocale(), today, "dd MMM yyyy"))) << tiles()[0]->subtitleText().toStdString();
    const PartnershipTab* englishTab = s.tab(partnership_tabs::capitalLedger);

    // Urdu chosen while the page is open: the tab on screen is made again in Urdu, its date with
    // the Urdu month, the typed name kept in its own direction.
    test::chooseLanguage(QStringLiteral("ur"));
    ASSERT_TRUE(waitUntil([&] { return s.tab(partnership_tabs::capitalLedger) != englishTab && tiles().size() == 1; }));
    const AppLocale urdu = AppLocale::fromCode(QStringLiteral("ur"));
    EXPECT_EQ(tiles()[0]->titleText(), kFirstStrongIsolate + QStringLiteral("Sana Malik") + kPopIsolate + " • " + translate("Initial Investment"));
    EXPECT_TRUE(tiles()[0]->subtitleText().startsWith(shownDate(urdu, today, "dd MMM yyyy"))) << tiles()[0]->subtitleText().toStdString();
    EXPECT_NE(shownDate(urdu, today, "MMM"), shownDate(AppLocale(), today, "MMM")) << "the month is written in Urdu";
    EXPECT_TRUE(s.tab(partnership_tabs::partners) == nullptr) << "a tab off screen is made when it is next shown";
    pickTab(s, partnership_tabs::partners);
    ASSERT_TRUE(waitUntil([&] { return labelTexts("partnerCardCapital") == QStringList{"PKR 250,000.00"}; }));
    QStringList english = test::englishTextsShown(s.tab(partnership_tabs::partners));
    english.removeAll(QStringLiteral("Sana Malik"));
    EXPECT_EQ(english, QStringList());
}

TEST_F(PartnershipWorkspaceWalkTest, InUrduAPayoutsMethodAndReferenceReadAsOneRun)
{
    ASSERT_FALSE(useDemoBook().isEmpty());
    test::chooseLanguage(QStringLiteral("ur"));
    PartnershipMainScreen& s = open();
    pickTab(s, partnership_tabs::payouts);
    QStringList details;
    ASSERT_TRUE(waitUntil([&] {
        details.clear();
        for (auto* label : s.findChildren<ElidedLabel*>("payoutCardDetail"))
            if (label->isVisibleTo(&s))
                details << label->fullText();
        return !details.isEmpty();
    }));
    // Without the run the closing bracket of "BANK_TRANSFER (IBFT-…)" is drawn at the other end.
    for (const QString& detail : details)
        EXPECT_TRUE(detail.contains(QChar(0x2066) + QStringLiteral("BANK_TRANSFER (")) || detail.contains(QChar(0x2066) + QStringLiteral("EASYPAISA (")))
            << detail.toStdString();
}

TEST_F(PartnershipWorkspaceWalkTest, PicturesOfALongNamedPartnershipsLedgerInEveryLook)
{
    // A name longer than the picker and a partner's name longer than a phone's tile: both are
    // elided at their end, in Urdu too, and nothing is cut.
    const PartnershipModel p = addPartnership(QStringLiteral("Muhammad Abdullah General Store Partnership"));
    addPartnership(QStringLiteral("Second Partnership"), 30);
    addInvestments(addPartner(p, QStringLiteral("Chaudhry Muhammad Abdullah Khan Niazi"), 60000, 100), 2, 5000);
    auto ledger = [](PartnershipMainScreen& s) { return tabSettled(s, partnership_tabs::capitalLedger) && s.picker()->isVisibleTo(&s); };
    renderWorkspace(QStringLiteral("partnership_walk_ledger"), partnership_tabs::capitalLedger, ledger);
    test::chooseLanguage(QStringLiteral("ur"));
    renderWorkspace(QStringLiteral("partnership_walk_ledger_urdu"), partnership_tabs::capitalLedger, ledger, kUrduLooks);
}

} // namespace
} // namespace tv
