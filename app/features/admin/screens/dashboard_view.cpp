/*
 * Builds the console's landing page: a heading with an add button, a grid of stat cards and up to
 * three merchant tiles. The widgets are made once in the constructor, and each render pushes fresh
 * values from the state into them. Cards, their descriptions and the rendered values are matched
 * by index alone, so the three lists must keep the same order. Style sheets are set again just
 * when a colour or the palette changes, while texts are set on every render. The grid works out
 * its own height from its width, because the cards inside it are placed by hand and not by a
 * layout.
 */
#include "dashboard_view.h"

#include "console_view.h"
#include "core/widgets/icons.h"
#include "features/admin/state/admin_notifier.h"
#include "features/admin/widgets/merchant_actions.h"
#include "features/admin/widgets/merchant_tile.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <array>
#include <cmath>

namespace tv::admin {

// Shortens a number to about three significant digits and a suffix: 1234567 is divided twice to
// 1.234567, written as "1.23" and returned as "1.23M", and 12345 becomes "12.3K". The sign is
// taken off first and put back at the end.
QString consoleCompactNumber(double value)
{
    static constexpr std::array<const char*, 5> suffixes{"", "K", "M", "B", "T"};
    const bool negative = value < 0;
    double scaled = std::abs(value);
    size_t step = 0;
    // Stops at the last suffix however large the value is, so 1e15 is written "1000T".
    while (scaled >= 1000.0 && step + 1 < suffixes.size()) {
        scaled /= 1000.0;
        ++step;
    }
    auto write = [](double v) {
        // Counts the digits before the point, which leaves 3 minus that many decimals. Values
        // below 1 count as one digit, as the logarithm of 0 is not finite and that of 0.05 would
        // ask for extra decimals.
        const int whole = v < 1.0 ? 1 : int(std::floor(std::log10(v))) + 1;
        QString text = QString::number(v, 'f', std::max(0, 3 - whole));
        // Zeros are cut only behind a decimal point: "1.50" becomes "1.5" and "2.00" becomes "2",
        // but "100" must stay whole.
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text;
    };
    QString text = write(scaled);
    // Rounding may carry into the next step (999.6 is "1K", not "1000").
    if (text.toDouble() >= 1000.0 && step + 1 < suffixes.size()) {
        // The rounded text is what gets divided, so 999600 goes from "1000" with K to "1M".
        ++step;
        text = write(text.toDouble() / 1000.0);
    }
    // A tiny value such as -0.004 rounds to "0" and is returned here, before it could become "-0".
    if (text == QLatin1String("0"))
        return text;
    return (negative ? QStringLiteral("-") : QString()) + text + QLatin1String(suffixes[step]);
}

namespace {

// The name becomes the card's object name and with it the selector of its style, so it has to be
// unique among the cards and valid in a style sheet.
struct DashboardCardSpec {
    const char* name;
    const char* label;
    IconKind icon;
    QRgb color;
};

// The order sets the place in the grid and must match the values list in DashboardView::render,
// which also addresses the system status card by its index, 5.
constexpr std::array<DashboardCardSpec, 8> kDashboardCards{{
    {"statTotalMerchants", "Total Merchants", IconKind::storefront, 0xFF2563EB},
    {"statActiveMerchants", "Active Merchants", IconKind::verified, 0xFF16A34A},
    {"statLedgerVolume", "App Ledger Volume", IconKind::bank, 0xFF9333EA},
    {"statActivePromos", "Active Promos", IconKind::campaign, 0xFFEA580C},
    {"statDeletedVault", "Deleted Vault", IconKind::deleteSweep, 0xFFDC2626},
    {"statSystemStatus", "System Status", IconKind::shield, 0xFF0D9488},
    {"statTotalReferrals", "Total Referrals", IconKind::groups, 0xFFF4511E},
    {"statReferralBonus", "Referral Bonus Paid", IconKind::payments, 0xFFDB2777},
}};

// Takes the place of the system status card's teal while maintenance mode is on.
constexpr QRgb kDashboardMaintenanceAmber = 0xFFD97706;

// One stat: an icon in a tinted square, the value large and bold, the label below.
class DashboardStatCard : public QFrame {
public:
    // The value and label have an ignored horizontal size policy, so a long text does not make the
    // card ask for more width than the grid gives it.
    DashboardStatCard(const DashboardCardSpec& spec, QWidget* parent)
        : QFrame(parent), m_icon(new QLabel(this)), m_value(new QLabel(this)), m_label(new QLabel(QString::fromLatin1(spec.label), this)),
          m_kind(spec.icon)
    {
        setObjectName(QLatin1String(spec.name));
        m_icon->setObjectName("statIcon");
        m_icon->setFixedSize(38, 38);
        m_icon->setAlignment(Qt::AlignCenter);
        m_value->setObjectName("statValue");
        m_label->setObjectName("statLabel");
        for (QLabel* l : {m_value, m_label})
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(2);
        column->addWidget(m_icon);
        column->addStretch();
        column->addWidget(m_value);
        column->addWidget(m_label);
    }

    // The text is set on every call, but the style and icon are rebuilt only when the colour or
    // the dark flag differs from the last call. The stored colour starts out invalid, so the first
    // call with a real colour does not stop at the test.
    void present(const QString& value, const QColor& color, const ConsolePalette& palette)
    {
        m_value->setText(value);
        if (color == m_color && palette.dark == m_dark)
            return;
        m_color = color;
        m_dark = palette.dark;
        // The sheet is set on this card and reaches just the card and its children, which is why
        // all cards can share the names statValue, statLabel and statIcon.
        setStyleSheet(palette.cardStyle(objectName()) +
                      QStringLiteral("#statValue { color: %1; font-size: 22px; font-weight: 800; }"
                                     "#statLabel { color: %2; font-size: 12px; }"
                                     "#statIcon { background: %3; border-radius: 10px; }")
                          .arg(palette.text.name(), palette.mutedText.name(), ConsolePalette::rgba(color, 0.15)));
        m_icon->setPixmap(makeIcon(m_kind, color, 22).pixmap(22, 22));
    }

private:
    QLabel* m_icon;
    QLabel* m_value;
    QLabel* m_label;
    IconKind m_kind;
    QColor m_color;
    bool m_dark = false;
};

// The eight cards in rows of four on wide windows and two otherwise, each card's height set by
// its width, so the grid is as tall as its rows and never scrolls by itself.
class DashboardStatGrid : public QWidget {
public:
    static constexpr int kGap = 14;

    explicit DashboardStatGrid(QWidget* parent) : QWidget(parent)
    {
        setObjectName("dashboardStatGrid");
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Adding does not place the card; that happens on the next resize or change of column count.
    // The card must already be a child of the grid.
    void add(DashboardStatCard* card) { m_cards << card; }
    void setWide(bool wide)
    {
        if (wide == m_wide)
            return;
        // Changing the column count need not change the width, so no resize may follow; height and
        // positions are therefore worked out here, with the flag already set as both depend on it.
        m_wide = wide;
        fitHeight();
        place();
    }
    int columns() const { return m_wide ? 4 : 2; }

    bool hasHeightForWidth() const override { return true; }
    // Rounds the rows up, so a last row that is not full still gets its height. Eight wide cards
    // at 600 pixels: (600 - 42) / 4 gives a width of 139, 139 / 1.8 a height of 77, and two rows
    // with one gap make 168. With two columns the same width gives 878.
    int heightForWidth(int width) const override
    {
        const int cols = columns();
        const int rows = int((m_cards.size() + cols - 1) / cols);
        return rows * cardHeight(width) + (rows - 1) * kGap;
    }
    QSize sizeHint() const override { return QSize(600, heightForWidth(600)); }
    QSize minimumSizeHint() const override { return QSize(200, heightForWidth(200)); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Fixing the height can cause another resize event, but the height depends on the width
        // alone, so the second pass finds it already right and the chain ends.
        fitHeight();
        place();
    }

private:
    // The scroll area's column asks no height of its own: the grid fixes the one its width needs.
    void fitHeight()
    {
        const int h = heightForWidth(width());
        if (h != height())
            setFixedHeight(h);
    }
    // The gaps lie between the columns only, one fewer than there are columns. The lower bound of
    // 1 keeps the size positive when the grid is narrower than its gaps.
    int cardWidth(int width) const { return std::max(1, (width - (columns() - 1) * kGap) / columns()); }
    int cardHeight(int width) const { return int(std::lround(cardWidth(width) / (m_wide ? 1.8 : 1.4))); }
    void place()
    {
        const int w = cardWidth(width());
        const int h = cardHeight(width());
        // Fills row by row: with four columns, card 5 stands in column 1 of row 1, which at 600
        // pixels is x 153, y 91.
        for (int i = 0; i < m_cards.size(); ++i)
            m_cards[i]->setGeometry((i % columns()) * (w + kGap), (i / columns()) * (h + kGap), w, h);
    }

    QList<DashboardStatCard*> m_cards;
    bool m_wide = true;
};

class DashboardView : public ConsoleView {
public:
    DashboardView(ConsoleFrame& frame, QWidget* parent) : ConsoleView(frame, parent)
    {
        setObjectName("dashboardView");
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName("dashboardScroll");
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(m_scroll);
        m_content = new QWidget(m_scroll);
        m_content->setObjectName("dashboardContent");
        auto* column = new QVBoxLayout(m_content);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(14);

        auto* top = new QHBoxLayout;
        m_heading = new QLabel(QStringLiteral("System Overview"), m_content);
        m_heading->setObjectName("dashboardHeading");
        m_add = new QPushButton(QStringLiteral("Add Merchant"), m_content);
        m_add->setObjectName("dashboardAddMerchant");
        m_add->setCursor(Qt::PointingHandCursor);
        connect(m_add, &QPushButton::clicked, this, [this] { showAddMerchantDialog(this->frame()); });
        top->addWidget(m_heading, 1);
        top->addWidget(m_add);
        column->addLayout(top);

        m_grid = new DashboardStatGrid(m_content);
        // The grid places the cards and the view fills them, so both keep the same pointers in the
        // same order; the cards are owned by the grid as its children.
        for (const DashboardCardSpec& spec : kDashboardCards) {
            auto* card = new DashboardStatCard(spec, m_grid);
            m_grid->add(card);
            m_cards << card;
        }
        column->addWidget(m_grid);

        auto* recent = new QHBoxLayout;
        m_recentHeading = new QLabel(QStringLiteral("Recent Merchants"), m_content);
        m_recentHeading->setObjectName("recentMerchantsHeading");
        m_viewAll = new QPushButton(m_content);
        m_viewAll->setObjectName("viewAllMerchants");
        m_viewAll->setCursor(Qt::PointingHandCursor);
        connect(m_viewAll, &QPushButton::clicked, this, [this] { this->frame().selectView(ConsoleViewIndex::merchants); });
        recent->addWidget(m_recentHeading, 1);
        recent->addWidget(m_viewAll);
        column->addLayout(recent);
        // Three tiles are made up front and stay hidden until render has a merchant for them, so
        // no tile is created or deleted later.
        for (int i = 0; i < 3; ++i) {
            auto* tile = new MerchantTile(frame, m_content);
            tile->hide();
            column->addWidget(tile);
            m_recent << tile;
        }
        column->addStretch();
        m_scroll->setWidget(m_content);
    }

    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        // The stored value starts at -1, which equals neither light nor dark, so the first render
        // sets the styles.
        if (m_styledDark != int(p.dark)) {
            m_styledDark = int(p.dark);
            m_content->setStyleSheet(QStringLiteral("#dashboardContent { background: %1; }"
                                                    "#dashboardHeading, #recentMerchantsHeading { color: %2; font-size: 18px;"
                                                    " font-weight: 700; }")
                                         .arg(p.background.name(), p.text.name()));
            m_scroll->setStyleSheet(QStringLiteral("#dashboardScroll { background: %1; }").arg(p.background.name()));
            m_add->setStyleSheet(ConsolePalette::filledButtonStyle(p.accent));
            m_add->setIcon(makeIcon(IconKind::personAdd, Qt::white, 18));
            m_viewAll->setStyleSheet(ConsolePalette::textButtonStyle(p.accent));
        }
        m_grid->setWide(frame().isWide());

        int active = 0;
        Money volume;
        for (const AdminMerchant& m : state.merchants) {
            if (m.status == QLatin1String("Active"))
                ++active;
            volume += m.totalVolume;
        }
        const auto promos = std::count_if(state.promos.begin(), state.promos.end(), [](const AdminPromo& promo) { return promo.active; });
        // One value per card in the order of kDashboardCards; a card added there needs its value
        // at the same position, or the loop below would read past the end.
        const QStringList values{
            QString::number(state.merchants.size()),
            QString::number(active),
            QStringLiteral("Rs ") + consoleCompactNumber(volume.toDouble()),
            QString::number(promos),
            QStringLiteral("0"),
            state.maintenanceMode ? QStringLiteral("Maintenance") : QStringLiteral("Healthy"),
            QString::number(state.referralStats.totalReferrals),
            QStringLiteral("Rs ") + consoleCompactNumber(state.referralStats.totalRewardsPaid.toDouble()),
        };
        for (int i = 0; i < m_cards.size(); ++i) {
            QColor color = QColor::fromRgba(kDashboardCards[size_t(i)].color);
            if (i == 5 && state.maintenanceMode)
                color = QColor::fromRgba(kDashboardMaintenanceAmber);
            m_cards[i]->present(values[i], color, p);
        }
        m_viewAll->setText(QStringLiteral("View All (%1)").arg(state.merchants.size()));
        const QStringList& saving = frame().fields().merchantStatusSaving;
        for (int i = 0; i < m_recent.size(); ++i) {
            // Takes the first merchants in the order of the state. With two merchants the third
            // tile is not bound and is hidden. The saving flag tells a tile that its merchant's
            // block or unblock still waits for the backend.
            const bool shown = i < state.merchants.size();
            if (shown)
                m_recent[i]->bind(state.merchants[i], saving.contains(state.merchants[i].id));
            m_recent[i]->setVisible(shown);
        }
    }

private:
    QScrollArea* m_scroll;
    QWidget* m_content;
    QLabel* m_heading;
    QPushButton* m_add;
    DashboardStatGrid* m_grid;
    QList<DashboardStatCard*> m_cards;
    QLabel* m_recentHeading;
    QPushButton* m_viewAll;
    QList<MerchantTile*> m_recent;
    int m_styledDark = -1;
};

} // namespace

ConsoleView* makeDashboardView(ConsoleFrame& frame, QWidget* parent)
{
    return new DashboardView(frame, parent);
}

} // namespace tv::admin
