#pragma once
// The slide-in navigation drawer of the phone-width pages: the modules under their headings,
// the business switcher, an honest backup and the settings.
#include "core/widgets/modal_overlay.h"
#include "features/shell/models/drawer_entries.h"

#include <QCoro/QCoroTask>

class QPushButton;

namespace tv {

class AppDrawer : public ModalOverlay {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr QRgb kPrimaryColor = 0xFF3B82F6;

    explicit AppDrawer(QWidget* parent);
    // Opens the drawer over context's window and answers it.
    static AppDrawer* open(QWidget* context);
    using ModalOverlay::open;

    QPushButton* row(const QString& label) const;

    // What a row does, after the drawer has closed; context is the page that opened it.
    static QCoro::Task<> runEntry(QWidget* context, DrawerEntry entry);

protected:
    QRect panelGeometry(const QSize& overlay) const override;
    void paintPanel(QPainter& p, const QRectF& box) override;

private:
    QList<QPushButton*> m_rows;
};

} // namespace tv
