// The console's recycle bin: the operator keeps no deleted records, so it always reads empty.
#include "console_list_widgets.h"
#include "console_view.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv::admin {

namespace {

// A static page: the texts are fixed in the constructor, and render only applies colours. It reads
// nothing from the state, so the count stays at "0 records".
class RecycleBinView : public ConsoleView {
public:
    RecycleBinView(ConsoleFrame& consoleFrame, QWidget* parent) : ConsoleView(consoleFrame, parent)
    {
        setObjectName("recycleBinView");
        auto* column = new QVBoxLayout(this);
        // The same inset from the side panel and the window's edge as the other views.
        column->setContentsMargins(20, 16, 20, 12);
        column->setSpacing(12);
        auto* header = new QHBoxLayout;
        header->setSpacing(10);
        auto* title = new QLabel(QStringLiteral("Super Admin Recycle Bin"), this);
        title->setObjectName("recycleBinTitle");
        title->setProperty("consoleRole", QStringLiteral("title"));
        title->setWordWrap(true);
        // The stretch gives the title all spare width, so it wraps only when needed and the badge
        // keeps its own size at the right.
        header->addWidget(title, 1);
        m_badge = new QLabel(QStringLiteral("0 records"), this);
        m_badge->setObjectName("recycleBinCount");
        header->addWidget(m_badge, 0, Qt::AlignVCenter);
        column->addLayout(header);
        auto* empty = new QLabel(QStringLiteral("Recycle bin is empty"), this);
        empty->setObjectName("recycleBinEmpty");
        empty->setProperty("consoleRole", QStringLiteral("muted"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        // The label takes all the height left below the header, which puts its centred text in the
        // middle of that space.
        column->addWidget(empty, 1);
    }

    void render(const AdminState&) override
    {
        const ConsolePalette& p = frame().palette();
        setStyleSheet(consoleListStyleSheet(p));
        // The badge colour depends on the palette, so it is set again on each render. A widget's
        // own style sheet wins over its parent's where both set the same property.
        m_badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px; padding: 2px 8px;"
                                              " font-size: 11px; font-weight: 700; }")
                                   .arg(p.danger.name()));
    }

private:
    // Kept because render restyles it; the constructor sets it before any use.
    QLabel* m_badge;
};

} // namespace

ConsoleView* makeRecycleBinView(ConsoleFrame& frame, QWidget* parent)
{
    return new RecycleBinView(frame, parent);
}

} // namespace tv::admin
