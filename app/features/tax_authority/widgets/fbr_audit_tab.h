#pragma once
// The audit trail: every exchange with the authority, newest first, or why there is none.
#include <QtWidgets/QWidget>

class QLabel;
class QVBoxLayout;

namespace tv {

class FbrAuditTab : public QWidget {
    Q_OBJECT
public:
    explicit FbrAuditTab(QWidget* parent = nullptr);
    // Reads the list again (the tab calls it each time it is shown).
    void reload();

private:
    void refresh();

    QWidget* m_column;
    QVBoxLayout* m_rows;
};

} // namespace tv
