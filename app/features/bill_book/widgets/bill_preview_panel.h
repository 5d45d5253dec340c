#pragma once
// The fixed panel under the preview's receipt: the printer profile's summary with "Guide" and
// "Configure", the chosen printer, the four actions (icon and word where the row has room) and
// DONE with the new-bill button.
#include "features/bill_book/services/receipt_printer_choice.h"

#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tv {

class KitButton;
struct PrinterStudioSettingsModel;

class BillPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit BillPreviewPanel(QWidget* parent = nullptr);

    // The profile's paper, margins and columns; lines: sold plus returned lines, for the estimate.
    void showProfile(const PrinterStudioSettingsModel& profile, int lines);
    void showPrinter(bool loading, const std::optional<ReceiptPrinter>& printer);
    // DONE reads "SAVING..." and, with the new-bill button, takes no taps.
    void setSaving(bool saving);

    QLabel* summaryLabel() const { return m_summary; }
    QLabel* marginsLabel() const { return m_margins; }
    QPushButton* printerLine() const { return m_printerLine; }
    KitButton* doneButton() const { return m_done; }
    QToolButton* newBillButton() const { return m_newBill; }

    // "Printer Studio: 80mm Roll · Safe 72mm · Est 143mm" or "Printer Studio: A4 Multi-Page · ~1 pg".
    static QString summaryText(const PrinterStudioSettingsModel& profile, int lines);
    static QString marginsText(const PrinterStudioSettingsModel& profile);
    static QString printerLineText(bool loading, const std::optional<ReceiptPrinter>& printer);

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    void guideRequested();
    void configureRequested();
    void printerLineClicked();
    void editRequested();
    void whatsAppRequested();
    void downloadRequested();
    void printRequested();
    void doneRequested();
    void newBillRequested();

private:
    QToolButton* squareAction(const char* objectName, int icon, const QString& word, const QString& tip);
    void restyle();
    void fitActions();

    QLabel* m_summary;
    QLabel* m_margins;
    KitButton* m_guide;
    KitButton* m_configure;
    QPushButton* m_printerLine;
    QList<QToolButton*> m_actions;
    KitButton* m_done;
    QToolButton* m_newBill;
    bool m_saving = false;
};

} // namespace tv
