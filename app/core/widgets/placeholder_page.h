#pragma once
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

namespace tv {

// Stands in for a page whose feature is not built yet: its title is the page's class name, the
// note under it ("Coming Soon") comes in already translated.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const QString& pageName, const QString& note, const QVariantMap& args, QWidget* parent = nullptr);
    // A stand-in whose whole content is given (the desktop frame around a note).
    PlaceholderPage(const QString& pageName, const QVariantMap& args, QWidget* content, QWidget* parent = nullptr);
    const QString& pageName() const { return m_pageName; }
    const QVariantMap& args() const { return m_args; }

private:
    QString m_pageName;
    QVariantMap m_args;
};

} // namespace tv
