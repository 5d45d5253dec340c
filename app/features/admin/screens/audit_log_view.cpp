/*
 * Shows a searchable list of audit entries taken from a fixed set of samples. The search text and
 * the chosen module live in the frame's ConsoleFields, not in the view, and typing or clicking a
 * chip writes there first. Both then call showRows(), as render() does, which reads the fields
 * back, sets the chips and rebuilds the rows that pass the filter. The constructor builds no rows,
 * so the list stays empty until the first render().
 */
#include "audit_log_view.h"

#include "console_list_widgets.h"
#include "console_view.h"

#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

// Entries are shown in the order given here, newest first; nothing sorts them. The times are plain
// text, so a new entry has to be put in its place by hand.
QList<AuditLogEntry> auditLogSamples()
{
    const QString admin = QStringLiteral("Super Admin");
    return {
        {QStringLiteral("Bismillah Karyana Store"), QStringLiteral("Created invoice #INV-902"), QStringLiteral("2 mins ago"),
         QStringLiteral("INVOICE"), IconKind::receipt, QColor(0x2563EB)},
        {admin, QStringLiteral("Added new merchant \"Madina Traders\""), QStringLiteral("10 mins ago"), QStringLiteral("MERCHANT"),
         IconKind::personAdd, QColor(0x16A34A)},
        {QStringLiteral("Al-Noor Garments"), QStringLiteral("Added new product \"Basmati Rice 5kg\""), QStringLiteral("25 mins ago"),
         QStringLiteral("PRODUCT"), IconKind::inventory, QColor(0xEA580C)},
        {QStringLiteral("Hafiz Sweets"), QStringLiteral("Logged in from Android 14"), QStringLiteral("1 hour ago"), QStringLiteral("AUTH"),
         IconKind::key, QColor(0x9333EA)},
        {QStringLiteral("Bismillah Karyana Store"), QStringLiteral("Executed cloud backup"), QStringLiteral("2 hours ago"),
         QStringLiteral("BACKUP"), IconKind::cloudUpload, QColor(0x0D9488)},
        {admin, QStringLiteral("Toggled promo \"EID50\""), QStringLiteral("3 hours ago"), QStringLiteral("PROMO"), IconKind::campaign,
         QColor(0xD97706)},
        {admin, QStringLiteral("Sent a broadcast push message to all users"), QStringLiteral("4 hours ago"), QStringLiteral("NOTIF"),
         IconKind::bellRinging, QColor(0x4F46E5)},
        {QStringLiteral("Madina Traders"), QStringLiteral("Recorded cash sale Rs. 15,200"), QStringLiteral("5 hours ago"),
         QStringLiteral("INVOICE"), IconKind::pointOfSale, QColor(0x0D9488)},
    };
}

// Gives the chips in their order on screen. Each string is both the caption and the filter value,
// so it must match an entry's module exactly, case included. "All" is no module but the value that
// auditLogPasses() lets through for every entry; rename it in both places.
QStringList auditLogModules()
{
    return {QStringLiteral("All"),     QStringLiteral("AUTH"),  QStringLiteral("MERCHANT"), QStringLiteral("INVOICE"),
            QStringLiteral("PROMO"),   QStringLiteral("NOTIF"), QStringLiteral("BACKUP")};
}

// An entry must pass both the text and the module test. The text may occur in the user or the
// action, in any case; time and module are not searched. With "madina" and "All" two samples pass,
// the added merchant by its action and the cash sale by its user; with "madina" and "INVOICE" only
// the cash sale is left.
bool auditLogPasses(const AuditLogEntry& entry, const QString& query, const QString& module)
{
    const bool text = query.isEmpty() || entry.user.contains(query, Qt::CaseInsensitive) || entry.action.contains(query, Qt::CaseInsensitive);
    return text && (module == QLatin1String("All") || entry.module == module);
}

namespace {

class AuditLogView : public ConsoleView {
public:
    // The parameter is not called frame because that would hide the inherited frame(), which the
    // lambdas below call. They call it on later events, so the frame must outlive the view.
    AuditLogView(ConsoleFrame& consoleFrame, QWidget* parent) : ConsoleView(consoleFrame, parent)
    {
        setObjectName("auditLogView");
        auto* column = new QVBoxLayout(this);
        // The same inset from the side panel and the window's edge as the other views.
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(12);
        m_search = new QLineEdit(this);
        m_search->setObjectName("auditSearch");
        m_search->setPlaceholderText(QStringLiteral("Search audit logs by merchant or event..."));
        m_search->setAccessibleName(QStringLiteral("Search audit logs"));
        m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
        // The field shows the query that filters, so the two never disagree after a switch of view.
        m_search->setText(consoleFrame.fields().auditQuery);
        column->addWidget(m_search);
        // Connected only after the stored query is put in the field. The other way round,
        // setText() could call showRows() while m_rows is still unset.
        connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
            frame().fields().auditQuery = text;
            showRows();
        });

        auto* chipScroll = new QScrollArea(this);
        chipScroll->setObjectName("auditChipScroll");
        chipScroll->setWidgetResizable(true);
        chipScroll->setFrameShape(QFrame::NoFrame);
        chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* chips = new QWidget(chipScroll);
        auto* chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 4);
        chipRow->setSpacing(8);
        // No button group ties the chips together; showRows() keeps them exclusive by comparing
        // each caption with the chosen module.
        for (const QString& module : auditLogModules()) {
            auto* chip = new QPushButton(module, chips);
            chip->setObjectName(QStringLiteral("auditChip_%1").arg(module));
            chip->setProperty("consoleRole", QStringLiteral("chip"));
            chip->setCheckable(true);
            chip->setCursor(Qt::PointingHandCursor);
            chipRow->addWidget(chip);
            m_chips.append(chip);
            // The module is captured by value, since the loop's reference is gone by the time a
            // chip is clicked.
            connect(chip, &QPushButton::clicked, this, [this, module] {
                frame().fields().auditModule = module;
                showRows();
            });
        }
        chipRow->addStretch(1);
        chipScroll->setWidget(chips);
        // Measured after the chips are in the row, because an empty row would give too small a
        // hint. The height is fixed, so the strip neither grows nor takes space from the list
        // below.
        chipScroll->setFixedHeight(chips->sizeHint().height() + 14);
        column->addWidget(chipScroll);

        auto* scroll = new QScrollArea(this);
        scroll->setObjectName("auditScroll");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // Without a horizontal bar a row has to fit the view's width, which is why auditRow()
        // elides the user and wraps the action.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* body = new QWidget(scroll);
        body->setObjectName("auditList");
        m_rows = new QVBoxLayout(body);
        m_rows->setContentsMargins(0, 0, 4, 0);
        m_rows->setSpacing(8);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
    }

    // Runs the palette-dependent steps again, so a switch between light and dark reaches the
    // search icon and the rows. The state argument is not used; the rows come from the samples and
    // the frame's fields.
    void render(const AdminState&) override
    {
        const ConsolePalette& p = frame().palette();
        setStyleSheet(consoleListStyleSheet(p));
        m_searchIcon->setIcon(makeIcon(IconKind::search, p.mutedText, 20));
        showRows();
    }

private:
    // Rebuilds the whole list from the frame's fields instead of hiding rows, so callers must
    // store a changed query or module there before calling it.
    void showRows()
    {
        const ConsoleFields& fields = frame().fields();
        // A click has already toggled the chip by itself; this puts it right. Clicking the chosen
        // chip again therefore leaves it checked, and the previous one is cleared. setChecked()
        // does not emit clicked, so this does not loop back into showRows().
        for (QPushButton* chip : m_chips)
            chip->setChecked(chip->text() == fields.auditModule);
        // Empties the layout first, or the rows, note and stretch of the last filter would stay
        // above the new ones.
        clearConsoleLayout(m_rows);
        QWidget* body = m_rows->parentWidget();
        int shown = 0;
        for (const AuditLogEntry& entry : auditLogSamples()) {
            if (!auditLogPasses(entry, fields.auditQuery, fields.auditModule))
                continue;
            m_rows->addWidget(auditRow(entry, body));
            ++shown;
        }
        // Counts the rows that passed, so an empty result gets a note instead of a blank area.
        if (shown == 0) {
            auto* none = new QLabel(QStringLiteral("No audit logs matching query"), body);
            none->setObjectName("auditEmpty");
            none->setProperty("consoleRole", QStringLiteral("muted"));
            none->setAlignment(Qt::AlignCenter);
            none->setWordWrap(true);
            m_rows->addSpacing(32);
            m_rows->addWidget(none);
        }
        // The body is stretched to the height of the scroll area; this takes up the spare space so
        // that a few rows stay at the top at their natural height. It has to be added last.
        m_rows->addStretch(1);
    }

    // Builds one card: a tinted icon tile, the user and module badge above the action, and the
    // time at the right. The card belongs to the given parent.
    QWidget* auditRow(const AuditLogEntry& entry, QWidget* parent)
    {
        auto* card = new QFrame(parent);
        card->setObjectName("auditRow");
        // This is a dynamic property for style sheet selectors. Qt does not restyle a widget when
        // such a property changes later, so it is set while the card is being built.
        card->setProperty("consoleRole", QStringLiteral("card"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        auto* tile = new QFrame(card);
        // The tile uses the entry's colour at 15 % opacity. HexArgb is needed to keep the alpha:
        // 0x2563EB becomes #262563eb, while the default name() would drop it and give a solid
        // tile.
        QColor pale = entry.color;
        pale.setAlphaF(0.15);
        tile->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 10px; border: none; }").arg(pale.name(QColor::HexArgb)));
        tile->setFixedSize(40, 40);
        auto* tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(consoleIconLabel(entry.icon, entry.color, 22, tile), 0, Qt::AlignCenter);
        row->addWidget(tile, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        // The user takes the line's spare width and is cut short when space runs out, so the
        // module badge beside it keeps its full size.
        auto* user = new ConsoleElidedLabel(entry.user, card);
        user->setObjectName("auditUser");
        user->setProperty("consoleRole", QStringLiteral("bold"));
        top->addWidget(user, 1);
        QLabel* module = consoleBadge(entry.module, entry.color, false, card);
        module->setObjectName("auditModule");
        top->addWidget(module, 0, Qt::AlignVCenter);
        texts->addLayout(top);
        auto* action = new QLabel(entry.action, card);
        action->setObjectName("auditAction");
        action->setProperty("consoleRole", QStringLiteral("muted"));
        action->setWordWrap(true);
        // Ignoring the width hint lets a long action wrap in whatever width is left, instead of
        // widening the card past the view.
        action->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(action);
        row->addLayout(texts, 1);
        auto* time = new QLabel(entry.time, card);
        time->setObjectName("auditTime");
        time->setProperty("consoleRole", QStringLiteral("muted"));
        row->addWidget(time, 0, Qt::AlignTop);
        return card;
    }

    QLineEdit* m_search;
    QAction* m_searchIcon;
    // The chips are made once and kept, unlike the rows, so showRows() can set their checked state
    // on each change.
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_rows;
};

} // namespace

// The class is local to this source file, so callers create the view here and use it through
// ConsoleView.
ConsoleView* makeAuditLogView(ConsoleFrame& frame, QWidget* parent)
{
    return new AuditLogView(frame, parent);
}

} // namespace tv::admin
