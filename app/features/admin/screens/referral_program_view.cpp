// The console's referral totals: invites, active referrers and the ranking of referrers, as the
// configuration store loaded them from the backend's referral rows.
#include "console_list_widgets.h"
#include "console_view.h"
#include "referral_program_view.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

// Shown beside a referrer, from their phone's last four digits; not the code of their profile.
QString referrerDisplayCode(const QString& phone)
{
    // Only the ASCII digits are kept, so spaces, brackets and a leading plus do not matter: "+1
    // (555) 010-2345" gives "TV-2345".
    QString digits;
    for (const QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits += c;
    // Two phones with the same last four digits get the same code, and all short numbers share
    // "TV-0000", so the result is for display and cannot identify a referrer.
    return digits.size() < 4 ? QStringLiteral("TV-0000") : QStringLiteral("TV-") + digits.right(4);
}

namespace {

// The caption takes its look from the role property, while the number carries its own style sheet
// because its colour differs from box to box. The object name goes on the number, not on the box.
QWidget* referralFigureBox(const QString& caption, const char* name, int value, const QColor& color, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setProperty("consoleRole", QStringLiteral("card"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    auto* label = new QLabel(caption, box);
    label->setProperty("consoleRole", QStringLiteral("muted"));
    label->setWordWrap(true);
    auto* figure = new QLabel(QString::number(value), box);
    figure->setObjectName(QLatin1String(name));
    figure->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 26px; font-weight: 700; }").arg(color.name()));
    column->addWidget(label);
    column->addWidget(figure);
    return box;
}

// The constructor makes only the scroll area and an empty column. Everything in the column is made
// anew by render, so the class keeps no pointers to rows or figures that could outlive a rebuild.
class ReferralProgramView : public ConsoleView {
public:
    ReferralProgramView(ConsoleFrame& consoleFrame, QWidget* parent) : ConsoleView(consoleFrame, parent)
    {
        setObjectName("referralProgramView");
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("referralScroll");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Rows must fit the width given to them, since the page scrolls only up and down.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        m_column = new QVBoxLayout(body);
        m_column->setContentsMargins(0, 0, 4, 0);
        m_column->setSpacing(12);
        scroll->setWidget(body);
        outer->addWidget(scroll);
    }

    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        setStyleSheet(consoleListStyleSheet(p));
        // The column is emptied before anything is added; without this each render would append
        // another header, set of figures and ranking below the old ones.
        clearConsoleLayout(m_column);
        // The column belongs to the widget inside the scroll area. New widgets take that one as
        // their parent, so they scroll along and are owned by it.
        QWidget* body = m_column->parentWidget();

        auto* header = new QWidget(body);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QStringLiteral("Referral & Growth Program"), header);
        title->setObjectName("referralTitle");
        title->setProperty("consoleRole", QStringLiteral("title"));
        title->setWordWrap(true);
        headerRow->addWidget(title, 1);
        QPushButton* synced = consolePrimaryButton(QStringLiteral("Rewards Auto-Synced"), IconKind::info, header);
        synced->setObjectName("referralRewardsSynced");
        headerRow->addWidget(synced, 0, Qt::AlignVCenter);
        // The button only shows a message and starts no work. It is created by each render, so it
        // is connected each time, and the connection ends when the button is deleted.
        connect(synced, &QPushButton::clicked, this, [this] {
            frame().showSnack(QStringLiteral("All rewards are processed automatically by the system!"), ConsoleSnack::info);
        });
        m_column->addWidget(header);

        auto* figures = new QWidget(body);
        auto* figuresRow = new QHBoxLayout(figures);
        figuresRow->setContentsMargins(0, 0, 0, 0);
        figuresRow->setSpacing(12);
        const admin::ReferralStats& stats = state.referralStats;
        figuresRow->addWidget(referralFigureBox(QStringLiteral("Total Invites"), "referralTotalInvites", stats.totalReferrals, p.text, figures), 1);
        // This figure is the length of the ranking list itself, so it matches the number of rows
        // drawn below.
        figuresRow->addWidget(referralFigureBox(QStringLiteral("Active Referrers"), "referralActiveReferrers", int(stats.topReferrers.size()),
                                                p.success, figures),
                              1);
        m_column->addWidget(figures);

        auto* heading = new QLabel(QStringLiteral("Top Referrer Users"), body);
        heading->setObjectName("referralTopHeading");
        heading->setProperty("consoleRole", QStringLiteral("heading"));
        m_column->addWidget(heading);
        // The places follow the order of the list as it stands in the state; nothing is sorted
        // here.
        for (int i = 0; i < stats.topReferrers.size(); ++i)
            m_column->addWidget(referrerRow(i, stats.topReferrers[i], body));
        // The stretch takes up spare height, so a short ranking stays at the top instead of
        // spreading over the page.
        m_column->addStretch(1);
    }

private:
    QWidget* referrerRow(int index, const TopReferrer& entry, QWidget* parent)
    {
        const ConsolePalette& p = frame().palette();
        auto* card = new QFrame(parent);
        // Names and places count from one while the list counts from zero: index 0 becomes
        // "referrerRow_1" with the place 1.
        card->setObjectName(QStringLiteral("referrerRow_%1").arg(index + 1));
        card->setProperty("consoleRole", QStringLiteral("card"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto* place = new QLabel(QString::number(index + 1), card);
        place->setObjectName("referrerPlace");
        place->setAlignment(Qt::AlignCenter);
        // The radius of 16 in the style below is half of this fixed side, which makes the square a
        // circle. Change both together.
        place->setFixedSize(32, 32);
        place->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 16px; font-weight: 700; }").arg(p.accent.name()));
        row->addWidget(place, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ConsoleElidedLabel(entry.merchant.name, card);
        name->setObjectName("referrerName");
        name->setProperty("consoleRole", QStringLiteral("bold"));
        texts->addWidget(name);
        // Both values go into one arg call, which replaces the markers in a single pass, so a
        // percent sign inside a phone text is not taken for a marker.
        auto* detail = new ConsoleElidedLabel(
            QStringLiteral("Code: %1 • Mobile: %2").arg(referrerDisplayCode(entry.merchant.phone), entry.merchant.phone), card);
        detail->setObjectName("referrerDetail");
        detail->setProperty("consoleRole", QStringLiteral("muted"));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        QLabel* count = consoleBadge(QStringLiteral("%1 Referrals").arg(entry.count), p.success, false, card);
        count->setObjectName("referrerCount");
        row->addWidget(count, 0, Qt::AlignVCenter);
        return card;
    }

    // The only widget structure kept between renders; its contents are replaced each time.
    QVBoxLayout* m_column;
};

} // namespace

ConsoleView* makeReferralProgramView(ConsoleFrame& frame, QWidget* parent)
{
    return new ReferralProgramView(frame, parent);
}

} // namespace tv::admin
