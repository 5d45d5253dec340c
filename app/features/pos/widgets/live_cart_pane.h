#pragma once
// The basket beside the product area on wide windows: one card per line with its quantity
// buttons, the net total, Hold and Checkout. It follows the basket and the catalogue by itself.
#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

class QLabel;
class QListView;

namespace tv {

class KitButton;
class LiveCartLineDelegate;
class LiveCartLinesModel;

class LiveCartPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 330;
    explicit LiveCartPane(QWidget* parent = nullptr);
    ~LiveCartPane() override;

    // The list of cards, for the keyboard and for tests.
    QListView* lineList() const { return m_list; }
    const LiveCartLineDelegate& lineDelegate() const { return *m_delegate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshBasket();
    void refreshProducts();
    void refreshFigures();
    void openLine(const QString& lineKey);
    QCoro::Task<> editLine(QString lineKey);

    LiveCartLinesModel* m_model;
    LiveCartLineDelegate* m_delegate;
    QLabel* m_title;
    KitButton* m_clear;
    QLabel* m_empty;
    QListView* m_list;
    QLabel* m_netCaption;
    QLabel* m_netTotal;
    KitButton* m_hold;
    KitButton* m_checkout;
};

} // namespace tv
