// The console's promotions: each with its code, switched on or off, deleted, or created in a
// dialog; every change goes to the configuration store, which saves it for every installation.
#include "console_list_widgets.h"
#include "console_view.h"
#include "promo_dialog.h"
#include "features/admin/state/admin_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

class PromotionsView : public ConsoleEditableList {
public:
    PromotionsView(ConsoleFrame& consoleFrame, QWidget* parent)
        : ConsoleEditableList(consoleFrame, parent, QStringLiteral("promotions"), QStringLiteral("Active Promotions"), QStringLiteral("Add Promo"))
    {
    }

protected:
    void addRows(const AdminState& state, QVBoxLayout* rows) override
    {
        for (const AdminPromo& promo : state.promos)
            rows->addWidget(promoRow(promo, state.isSavingConfig));
    }
    void addPressed() override { showAddPromoDialog(); }
    void rendered(const AdminState& state) override { announceIfSaved(state); }

private:
    QWidget* promoRow(const AdminPromo& promo, bool saving)
    {
        const ConsolePalette& p = frame().palette();
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("promoRow_%1").arg(promo.id));
        card->setProperty("consoleRole", QStringLiteral("card"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 12, 10, 12);
        row->setSpacing(12);
        row->addWidget(consoleIconLabel(IconKind::percent, p.accent, 26, card), 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        auto* title = new QLabel(promo.title, card);
        title->setObjectName("promoTitle");
        title->setProperty("consoleRole", QStringLiteral("bold"));
        title->setWordWrap(true);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        top->addWidget(title, 1);
        QLabel* code = consoleBadge(promo.code, p.accent, false, card);
        code->setObjectName("promoCode");
        top->addWidget(code, 0, Qt::AlignVCenter);
        texts->addLayout(top);
        auto* description = new QLabel(promo.description, card);
        description->setObjectName("promoDescription");
        description->setProperty("consoleRole", QStringLiteral("muted"));
        description->setWordWrap(true);
        description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        description->setVisible(!promo.description.isEmpty());
        texts->addWidget(description);
        row->addLayout(texts, 1);
        auto* active = new ConsoleSwitch(p, card);
        active->setObjectName("promoSwitch");
        active->setAccessibleName(QStringLiteral("Active"));
        active->setChecked(promo.active);
        active->setEnabled(!saving);
        row->addWidget(active, 0, Qt::AlignVCenter);
        QPushButton* remove = consoleIconButton(IconKind::bin, p.danger, QStringLiteral("Delete Promo"), card);
        remove->setObjectName("promoDelete");
        remove->setEnabled(!saving);
        row->addWidget(remove, 0, Qt::AlignVCenter);
        const QString id = promo.id;
        // The store flips the flag; the switch shows what the store then holds.
        connect(active, &QAbstractButton::clicked, this, [this, id] {
            frame().store().togglePromo(id);
            render(frame().store().state());
        });
        connect(remove, &QPushButton::clicked, this, [this, id] {
            frame().store().deletePromo(id);
            render(frame().store().state());
        });
        return card;
    }

    void showAddPromoDialog()
    {
        auto* dialog = new PromoDialog(frame().palette(), frame().consoleWidget() ? frame().consoleWidget() : this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<PromotionsView> self(this);
        connect(dialog, &PromoDialog::promoConfirmed, this, [this](const QString& title, const QString& description, const QString& code) {
            frame().store().addPromo(title, description, code);
            // Said once the backend holds it: a failed save keeps the promotion marked unsaved.
            m_announcement.arm(QStringLiteral("Promo \"%1\" created!").arg(title), [title, description, code](const AdminState& s) {
                return !s.promos.isEmpty() && s.promos.first().title == title && s.promos.first().code == code &&
                       s.promos.first().description == description;
            });
            render(frame().store().state());
        });
        dialog->open();
    }

    void announceIfSaved(const AdminState& state)
    {
        if (const std::optional<QString> text = m_announcement.settle(state))
            frame().showSnack(*text, ConsoleSnack::success);
    }

    SavedEditAnnouncement m_announcement;
};

} // namespace

ConsoleView* makePromotionsView(ConsoleFrame& frame, QWidget* parent)
{
    return new PromotionsView(frame, parent);
}

} // namespace tv::admin
