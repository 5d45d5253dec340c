#pragma once
// The painted parts of a voucher card whose colour changes with the voucher: a rounded square
// with the type's icon, and a small pill of text on a tint of its colour. Painted rather than
// styled, so a card bound to another voucher takes no style pass.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace tv {

class VoucherTypeSquare : public QWidget {
    Q_OBJECT
public:
    explicit VoucherTypeSquare(QWidget* parent = nullptr);
    void setLook(IconKind icon, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconKind m_icon = IconKind::receipt;
    QColor m_colour;
};

class VoucherPill : public QWidget {
    Q_OBJECT
public:
    VoucherPill(int pixelSize, double tint, QWidget* parent = nullptr);
    void setLook(const QString& text, const QColor& colour);
    const QString& text() const { return m_text; }
    const QColor& colour() const { return m_colour; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
    double m_tint;
};

} // namespace tv
