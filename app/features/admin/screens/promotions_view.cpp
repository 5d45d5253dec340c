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

// Draws the promotions afresh from the store's state at each render; the rows keep no data of
// their own apart from the id their buttons act on. A click changes the store and then renders
// what the store holds.
class PromotionsView : public ConsoleView {
public:
    PromotionsView(ConsoleFrame& consoleFrame, QWidget* parent) : ConsoleView(consoleFrame, parent)
    {
        setObjectName("promotionsView");
        auto* column = new QVBoxLayout(this);
        // The same inset from the side panel and the window's edge as the other views.
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("Active Promotions"), this);
        title->setObjectName("promotionsTitle");
        title->setProperty("consoleRole", QStringLiteral("title"));
        title->setWordWrap(true);
        header->addWidget(title, 1);
        m_add = consolePrimaryButton(QStringLiteral("Add Promo"), IconKind::add, this);
        m_add->setObjectName("promotionsAdd");
        header->addWidget(m_add, 0, Qt::AlignVCenter);
        column->addLayout(header);
        m_saveLine = new ConsoleSaveLine(consoleFrame, this);
        column->addWidget(m_saveLine);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("promotionsScroll");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        body->setObjectName("promotionsList");
        m_rows = new QVBoxLayout(body);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(10);
        // Keeps the rows packed at the top. Render clears this stretch along with the rows and
        // adds a new one after the last row.
        m_rows->addStretch(1);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
        connect(m_add, &QPushButton::clicked, this, [this] { showAddPromoDialog(); });
    }

    void render(const AdminState& state) override
    {
        const ConsolePalette& p = frame().palette();
        // m_styled is needed beside the flag: m_styledDark starts as false, so a first render with
        // a light palette would otherwise look already styled and be skipped.
        if (!m_styled || m_styledDark != p.dark) {
            setStyleSheet(consoleListStyleSheet(p));
            m_styled = true;
            m_styledDark = p.dark;
        }
        // While a save is running, the add button is disabled here, and the switches and delete
        // buttons in the rows below.
        m_add->setEnabled(!state.isSavingConfig);
        m_saveLine->show(state);
        // The old rows must go first, or each render would add a second set beneath them.
        clearConsoleLayout(m_rows);
        for (const AdminPromo& promo : state.promos)
            m_rows->addWidget(promoRow(promo, state.isSavingConfig));
        m_rows->addStretch(1);
        // Each render offers its state to the pending announcement, so the message can appear on
        // whichever later state meets its condition.
        announceIfSaved(state);
    }

private:
    QWidget* promoRow(const AdminPromo& promo, bool saving)
    {
        const ConsolePalette& p = frame().palette();
        // Made without a parent: adding it to m_rows gives it to the scroll area's body.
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
        // Ignored drops the text's own preferred width, so a long title wraps in the room left
        // beside the badge instead of widening the row. The description does the same.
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
        // Set from the state before the connection below, which listens to clicked and not
        // toggled. A change made by code therefore never reaches togglePromo.
        active->setChecked(promo.active);
        active->setEnabled(!saving);
        row->addWidget(active, 0, Qt::AlignVCenter);
        QPushButton* remove = consoleIconButton(IconKind::bin, p.danger, QStringLiteral("Delete Promo"), card);
        remove->setObjectName("promoDelete");
        remove->setEnabled(!saving);
        row->addWidget(remove, 0, Qt::AlignVCenter);
        // Copied because promo is a reference into the state being drawn, while the handlers run
        // later, when the store may have replaced that list.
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
        // The dialog belongs to the console's widget when there is one, and to this view
        // otherwise.
        auto* dialog = new PromoDialog(frame().palette(), frame().consoleWidget() ? frame().consoleWidget() : this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<PromotionsView> self(this);
        // This view is the connection's context, so the handler is dropped if the view is
        // destroyed while a dialog owned by the console is still open.
        connect(dialog, &PromoDialog::promoConfirmed, this, [this](const QString& title, const QString& description, const QString& code) {
            frame().store().addPromo(title, description, code);
            // Said once the backend holds it: a failed save keeps the promotion marked unsaved.
            m_announcement.arm(QStringLiteral("Promo \"%1\" created!").arg(title), [title, description, code](const AdminState& s) {
                // Looks only at the first promotion, so it counts on addPromo putting the new one
                // at the front. The texts are captured by value because the check can run after
                // the dialog has gone.
                return !s.promos.isEmpty() && s.promos.first().title == title && s.promos.first().code == code &&
                       s.promos.first().description == description;
            });
            // Comes after the announcement is armed, since render ends by settling it against the
            // current state.
            render(frame().store().state());
        });
        // open returns at once, so the result comes through the signal, and the dialog must live
        // on the heap and delete itself on closing.
        dialog->open();
    }

    // Shows the snack only when settle hands back a text; otherwise this render says nothing.
    void announceIfSaved(const AdminState& state)
    {
        if (const std::optional<QString> text = m_announcement.settle(state))
            frame().showSnack(*text, ConsoleSnack::success);
    }

    QPushButton* m_add;
    ConsoleSaveLine* m_saveLine;
    QVBoxLayout* m_rows;
    SavedEditAnnouncement m_announcement;
    bool m_styled = false;
    bool m_styledDark = false;
};

} // namespace

ConsoleView* makePromotionsView(ConsoleFrame& frame, QWidget* parent)
{
    return new PromotionsView(frame, parent);
}

} // namespace tv::admin
