// The console's dashboard banners: each switched on or off, edited or deleted, and new ones added,
// all through the configuration store that every home reads.
#include "banner_dialog.h"
#include "console_list_widgets.h"
#include "console_view.h"
#include "features/admin/state/admin_notifier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

// The homes turn the two characters backslash and n into a line break; one line here shows a space.
QString bannerListTitle(const QString& title)
{
    // The search text is two characters, a backslash and an n, so a stored title of Big\nSale
    // shows as "Big Sale", while a real line break is left alone. Only the list uses this form;
    // the dialog gets the title as stored.
    QString shown = title;
    shown.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    return shown;
}

// Lists the banners as cards and sends every change to the store. No row is updated in place: each
// handler changes the store and then calls render with the store's state, which rebuilds the whole
// list.
class BannersView : public ConsoleView {
public:
    BannersView(ConsoleFrame& consoleFrame, QWidget* parent) : ConsoleView(consoleFrame, parent)
    {
        setObjectName("bannersView");
        auto* column = new QVBoxLayout(this);
        // The same inset from the side panel and the window's edge as the other views.
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("Dashboard Banners"), this);
        title->setObjectName("bannersTitle");
        title->setProperty("consoleRole", QStringLiteral("title"));
        // Wrapping lets the heading give way in a narrow window while the add button keeps its
        // fixed size.
        title->setWordWrap(true);
        header->addWidget(title, 1);
        m_add = consolePrimaryButton(QStringLiteral("Add Banner"), IconKind::add, this);
        m_add->setObjectName("bannersAdd");
        header->addWidget(m_add, 0, Qt::AlignVCenter);
        column->addLayout(header);
        m_saveLine = new ConsoleSaveLine(consoleFrame, this);
        column->addWidget(m_saveLine);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("bannersScroll");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        body->setObjectName("bannersList");
        m_rows = new QVBoxLayout(body);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(10);
        m_rows->addStretch(1);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
        connect(m_add, &QPushButton::clicked, this, [this] { showAddOrEditBannerDialog(std::nullopt); });
    }

    // May be called again at any time, because it clears the old rows before it adds new ones. The
    // handlers in this class call it themselves, so the list follows a change at once.
    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        // Setting a style sheet restyles every child, so it happens only on the first render and
        // when the theme flips. m_styled is needed as well: m_styledDark starts false, so a light
        // palette would otherwise look as if it were already applied.
        if (!m_styled || m_styledDark != p.dark) {
            setStyleSheet(consoleListStyleSheet(p));
            m_styled = true;
            m_styledDark = p.dark;
        }
        // While a save is running this button and the controls in each row are disabled, so no
        // further change can start from this view until a later render.
        m_add->setEnabled(!state.isSavingConfig);
        m_saveLine->show(state);
        // This removes the trailing stretch along with the rows, so it has to be added again after
        // the last row. Without it a few cards would spread over the full height instead of
        // staying at the top.
        clearConsoleLayout(m_rows);
        for (const AdminDashboardBanner& banner : state.banners)
            m_rows->addWidget(bannerRow(banner, state.isSavingConfig));
        m_rows->addStretch(1);
    }

private:
    // The card is created without a parent; adding it to m_rows hands it to the list's body, which
    // then owns it. The child names are the same in each row, and only the card's own name
    // contains the banner's id.
    QWidget* bannerRow(const AdminDashboardBanner& banner, bool saving)
    {
        const ConsolePalette& p = frame().palette();
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("bannerRow_%1").arg(banner.id));
        card->setProperty("consoleRole", QStringLiteral("card"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 12, 8, 12);
        row->setSpacing(10);
        row->addWidget(consoleIconLabel(IconKind::image, QColor::fromRgba(banner.colorCode), 26, card), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* title = new ConsoleElidedLabel(bannerListTitle(banner.title), card);
        title->setObjectName("bannerTitle");
        title->setProperty("consoleRole", QStringLiteral("bold"));
        texts->addWidget(title);
        auto* subtitle = new ConsoleElidedLabel(banner.subtitle, card);
        subtitle->setObjectName("bannerSubtitle");
        subtitle->setProperty("consoleRole", QStringLiteral("muted"));
        texts->addWidget(subtitle);
        auto* button = new ConsoleElidedLabel(QStringLiteral("Button: %1 (%2)").arg(banner.buttonText, banner.buttonLink), card);
        button->setObjectName("bannerButton");
        button->setProperty("consoleRole", QStringLiteral("muted"));
        texts->addWidget(button);
        // The stretch gives the texts all the width the icon and controls leave, and the eliding
        // labels shorten themselves to fit it.
        row->addLayout(texts, 1);
        auto* active = new ConsoleSwitch(p, card);
        active->setObjectName("bannerSwitch");
        active->setAccessibleName(QStringLiteral("Active"));
        active->setChecked(banner.active);
        active->setEnabled(!saving);
        row->addWidget(active, 0, Qt::AlignVCenter);
        QPushButton* edit = consoleIconButton(IconKind::edit, p.accent, QStringLiteral("Edit Banner"), card);
        edit->setObjectName("bannerEdit");
        edit->setEnabled(!saving);
        row->addWidget(edit, 0, Qt::AlignVCenter);
        QPushButton* remove = consoleIconButton(IconKind::bin, p.danger, QStringLiteral("Delete Banner"), card);
        remove->setObjectName("bannerDelete");
        remove->setEnabled(!saving);
        row->addWidget(remove, 0, Qt::AlignVCenter);
        // The signal clicked comes from a user's click, not from the setChecked above, so drawing
        // a row never writes to the store. The new value is the opposite of the captured record: a
        // card drawn with active true sends false. The render that follows removes the switch
        // still emitting this signal, which works because clearConsoleLayout deletes its widgets
        // later.
        connect(active, &QAbstractButton::clicked, this, [this, banner] {
            AdminDashboardBanner flipped = banner;
            flipped.active = !banner.active;
            frame().store().updateBanner(flipped);
            render(frame().store().state());
        });
        connect(edit, &QPushButton::clicked, this, [this, banner] { showAddOrEditBannerDialog(banner); });
        const QString id = banner.id;
        connect(remove, &QPushButton::clicked, this, [this, id] {
            frame().store().deleteBanner(id);
            render(frame().store().state());
        });
        return card;
    }

    // Without a banner the dialog adds one; with a banner it edits that one.
    void showAddOrEditBannerDialog(std::optional<AdminDashboardBanner> banner)
    {
        // Noted now because the signal carries only the finished record, which does not say
        // whether it is new or edited.
        const bool editing = banner.has_value();
        // The console's widget is preferred as parent so that the dialog belongs to the whole
        // console; this view stands in when there is none.
        auto* dialog = new BannerDialog(frame().palette(), std::move(banner), frame().consoleWidget() ? frame().consoleWidget() : this);
        // Each call creates a new dialog, and without this flag closed ones would pile up under
        // the parent until it is destroyed.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Passing this as the context ends the connection when the view is destroyed, so a dialog
        // that outlives the view cannot call into it.
        connect(dialog, &BannerDialog::bannerConfirmed, this, [this, editing](const AdminDashboardBanner& record) {
            if (editing)
                frame().store().updateBanner(record);
            else
                frame().store().addBanner(record);
            render(frame().store().state());
        });
        // Unlike exec, open returns at once, so the outcome arrives only through the signal
        // connected above.
        dialog->open();
    }

    QPushButton* m_add;
    ConsoleSaveLine* m_saveLine;
    QVBoxLayout* m_rows;
    bool m_styled = false;
    bool m_styledDark = false;
};

} // namespace

// The class is local to this source, so other code gets the view through this function. The parent
// given owns the result.
ConsoleView* makeBannersView(ConsoleFrame& frame, QWidget* parent)
{
    return new BannersView(frame, parent);
}

} // namespace tv::admin
