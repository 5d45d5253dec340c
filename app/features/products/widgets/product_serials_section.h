#pragma once
// The editor's card of a tracked item's IMEI or serial numbers: typed or scanned in, shown as
// chips that each remove one entry.
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace tv {

class FlowLayout;
class KitButton;
class LabeledField;

class ProductSerialsSection : public QWidget {
    Q_OBJECT
public:
    explicit ProductSerialsSection(QWidget* parent = nullptr);
    const QStringList& serials() const { return m_serials; }
    void setSerials(QStringList serials);
    // Appends the trimmed text of the input and empties it; a blank text changes nothing.
    void addTyped();
    // Appends a scanned code as it came, when it is not empty.
    void addScanned(const QString& code);
    // Removes the first entry equal to the text.
    void remove(const QString& serial);
    LabeledField* input() const { return m_input; }
    KitButton* addButton() const { return m_add; }
    QToolButton* scanButton() const { return m_scan; }

signals:
    void scanRequested();
    void changed();

private:
    void rebuild();

    QStringList m_serials;
    QLabel* m_title;
    LabeledField* m_input;
    QToolButton* m_scan;
    KitButton* m_add;
    QWidget* m_chips;
    FlowLayout* m_flow;
};

} // namespace tv
