// The console's ad campaigns: a list kept only while the console is open, starting with four
// samples; a tap runs or pauses a campaign and the dialog adds one. Nothing of it is saved.
#include "ad_campaign_dialog.h"
#include "console_list_widgets.h"
#include "console_view.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

// Shows the campaigns held in the frame's shared fields; the view itself keeps just the layout of
// the cards. Each change is made in the fields first, and then showCampaigns rebuilds the cards
// from them, so a card's index matches its place in the list.
class AdCampaignsView : public ConsoleView {
public:
    AdCampaignsView(ConsoleFrame& consoleFrame, QWidget* parent) : ConsoleView(consoleFrame, parent)
    {
        setObjectName("adCampaignsView");
        ConsoleFields& fields = consoleFrame.fields();
        // The flag, and not an empty list, tells whether the samples were put in, so a view built
        // later on the same fields keeps the changes made before.
        if (!fields.adCampaignsFilled) {
            fields.adCampaigns = sampleAdCampaigns();
            fields.adCampaignsFilled = true;
        }
        auto* column = new QVBoxLayout(this);
        // The same inset from the side panel and the window's edge as the other views.
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("Ad Campaigns"), this);
        title->setObjectName("adCampaignsTitle");
        title->setProperty("consoleRole", QStringLiteral("title"));
        title->setWordWrap(true);
        header->addWidget(title, 1);
        auto* add = consolePrimaryButton(QStringLiteral("New Ad"), IconKind::image, this);
        add->setObjectName("adCampaignsNew");
        header->addWidget(add, 0, Qt::AlignVCenter);
        column->addLayout(header);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("adCampaignsScroll");
        // The body follows the width of the scroll area; with the horizontal bar switched off, the
        // cards have to fit that width.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        body->setObjectName("adCampaignsList");
        // This layout belongs to the body, so its parent widget, used as the parent of new cards,
        // is the scrolled body and not the view.
        m_rows = new QVBoxLayout(body);
        m_rows->setContentsMargins(0, 0, 4, 0);
        m_rows->setSpacing(10);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
        connect(add, &QPushButton::clicked, this, [this] { showAddAdDialog(); });
    }

    // The state is not used, as the campaigns live in the frame's fields. The cards are rebuilt as
    // well as restyled, because their icon and badge colours are taken from the palette when a
    // card is made.
    void render(const AdminState&) override
    {
        setStyleSheet(consoleListStyleSheet(frame().palette()));
        showCampaigns();
    }

private:
    void showCampaigns()
    {
        // The old cards and the closing stretch have to go first, or each redraw would add a
        // second set below them.
        clearConsoleLayout(m_rows);
        const QList<AdCampaign>& campaigns = frame().fields().adCampaigns;
        for (int i = 0; i < campaigns.size(); ++i)
            m_rows->addWidget(adCard(i, campaigns[i]));
        // The stretch takes up the spare height, so a few cards stay at the top at their own size.
        m_rows->addStretch(1);
    }

    QWidget* adCard(int index, const AdCampaign& campaign)
    {
        const ConsolePalette& p = frame().palette();
        // The card captures its position, not the campaign. This holds because toggle and the add
        // dialog both redraw the list after changing it.
        auto* card = new ConsoleTapCard([this, index] { toggle(index); }, m_rows->parentWidget());
        card->setObjectName(QStringLiteral("adCard_%1").arg(index));
        card->setAccessibleName(campaign.name);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(12);
        row->addWidget(consoleIconLabel(IconKind::campaign, p.accent, 26, card), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* title = new ConsoleElidedLabel(campaign.name, card);
        title->setObjectName("adTitle");
        title->setProperty("consoleRole", QStringLiteral("bold"));
        texts->addWidget(title);
        // The first sample reads "Ad network • 12500 impressions (tap to toggle)".
        auto* detail = new QLabel(QStringLiteral("%1 • %2 impressions (tap to toggle)").arg(campaign.network).arg(campaign.impressions), card);
        detail->setObjectName("adDetail");
        detail->setProperty("consoleRole", QStringLiteral("muted"));
        detail->setWordWrap(true);
        // With its width hint ignored, a long line wraps within the card instead of pushing the
        // card wider than the scroll area.
        detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        // Running and Paused have their own colours; any other status, such as Draft, is muted.
        const QColor color = campaign.status == QLatin1String("Running")  ? p.success
                             : campaign.status == QLatin1String("Paused") ? p.missing
                                                                          : p.mutedText;
        QLabel* status = consoleBadge(campaign.status, color, true, card);
        status->setObjectName("adStatus");
        row->addWidget(status, 0, Qt::AlignVCenter);
        return card;
    }

    void toggle(int index)
    {
        QList<AdCampaign>& campaigns = frame().fields().adCampaigns;
        // The index comes from a card, so it is checked against the list as it is now.
        if (index < 0 || index >= campaigns.size())
            return;
        AdCampaign& campaign = campaigns[index];
        // Anything that is not Running starts to run, so a Draft goes to Running on the first tap
        // and from then on switches between Running and Paused.
        campaign.status = campaign.status == QLatin1String("Running") ? QStringLiteral("Paused") : QStringLiteral("Running");
        showCampaigns();
    }

    void showAddAdDialog()
    {
        // The dialog belongs to the whole console where there is one, otherwise to this view.
        auto* dialog = new AdCampaignDialog(frame().palette(), frame().consoleWidget() ? frame().consoleWidget() : this);
        // open returns at once, so the dialog cannot live on the stack; it deletes itself when
        // closed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // This view is the connection's context, so the handler is dropped if the view is
        // destroyed before the dialog.
        connect(dialog, &AdCampaignDialog::campaignConfirmed, this, [this](const QString& title, const QString& network) {
            // The new campaign goes to the top, which moves every other one down by one; the
            // redraw that follows gives the cards their new indexes.
            frame().fields().adCampaigns.prepend(
                AdCampaign{.name = title, .network = network, .status = QStringLiteral("Running"), .impressions = 0});
            showCampaigns();
            frame().showSnack(QStringLiteral("Campaign \"%1\" activated!").arg(title), ConsoleSnack::success);
        });
        dialog->open();
    }

    QVBoxLayout* m_rows;
};

} // namespace

// The view is owned by the given parent, as usual for Qt widgets; the frame is kept by reference
// and has to outlive it.
ConsoleView* makeAdCampaignsView(ConsoleFrame& frame, QWidget* parent)
{
    return new AdCampaignsView(frame, parent);
}

} // namespace tv::admin
