#pragma once
// What the workspace shows for a business without a partnership: the two ways to start one.
#include <QtWidgets/QWidget>

class QBoxLayout;
class QLabel;

namespace tv {

class KitButton;

class PartnershipEmptyView : public QWidget {
    Q_OBJECT
public:
    explicit PartnershipEmptyView(QWidget* parent = nullptr);

    KitButton* demoButton() const { return m_demo; }
    KitButton* createButton() const { return m_create; }

signals:
    void demoRequested();
    void createRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();

    QLabel* m_icon = nullptr;
    QLabel* m_hint = nullptr;
    QBoxLayout* m_row = nullptr;
    KitButton* m_demo = nullptr;
    KitButton* m_create = nullptr;
};

} // namespace tv
