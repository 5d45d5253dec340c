#pragma once
// Adds a bank or mobile-wallet account: one of the built-in banks, searched by name or code, or a
// custom bank, each opening the account details sheet.
#include <QtWidgets/QWidget>

class QLineEdit;
class QVBoxLayout;

namespace tv {

class AppBar;
class DesktopLayoutScaffold;
struct PakistaniBank;

class AddBankScreen : public QWidget {
    Q_OBJECT
public:
    explicit AddBankScreen(QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    // The names of the banks listed now, in order.
    QStringList listedBanks() const;

private:
    void showBanks();
    void openSheet(bool custom, const QString& code, const QString& name);
    void followFrame(bool framed);

    AppBar* m_bar;
    DesktopLayoutScaffold* m_frame;
    QLineEdit* m_search;
    QWidget* m_list;
    QVBoxLayout* m_rows;
};

} // namespace tv
