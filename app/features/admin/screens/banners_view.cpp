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
    QString shown = title;
    shown.replace(QStringLiteral("\\n"), QStringLiteral(" "));
    return shown;
}

class BannersView : public ConsoleEditableList {
public:
    BannersView(ConsoleFrame& consoleFrame, QWidget* parent)
        : ConsoleEditableList(consoleFrame, parent, QStringLiteral("banners"), QStringLiteral("Dashboard Banners"), QStringLiteral("Add Banner"))
    {
    }

protected:
    void addRows(const AdminState& state, QVBoxLayout* rows) override
    {
        for (const AdminDashboardBanner& banner : state.banners)
            rows->addWidget(bannerRow(banner, state.isSavingConfig));
    }
    void addPressed() override { showAddOrEditBannerDialog(std::nullopt); }

private:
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

    void showAddOrEditBannerDialog(std::optional<AdminDashboardBanner> banner)
    {
        const bool editing = banner.has_value();
        auto* dialog = new BannerDialog(frame().palette(), std::move(banner), frame().consoleWidget() ? frame().consoleWidget() : this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &BannerDialog::bannerConfirmed, this, [this, editing](const AdminDashboardBanner& record) {
            if (editing)
                frame().store().updateBanner(record);
            else
                frame().store().addBanner(record);
            render(frame().store().state());
        });
        dialog->open();
    }
};

} // namespace

ConsoleView* makeBannersView(ConsoleFrame& frame, QWidget* parent)
{
    return new BannersView(frame, parent);
}

} // namespace tv::admin
