#pragma once
// Which widget a page name builds. Pages that no feature has registered yet show a placeholder
// titled with the page's class name.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>

class QWidget;

namespace tv {

class PageRegistry {
public:
    using Factory = std::function<QWidget*(const QVariantMap& args)>;
    using Note = std::function<QString()>;
    // Builds the stand-in of a page no feature has registered; the default is PlaceholderPage.
    using PlaceholderFactory = std::function<QWidget*(const QString& page, const QVariantMap& args)>;

    static PageRegistry& instance();

    void add(const QString& page, Factory factory);
    // Replaces the page's factory by one built around the one it has now (the stand-in when the
    // page has none yet), as a page that picks another layout on wide windows does.
    void wrap(const QString& page, const std::function<Factory(Factory current)>& wrapper);
    // The note under a placeholder's title, asked for each placeholder so it follows the language.
    void setPlaceholderNote(Note note) { m_placeholderNote = std::move(note); }
    void setPlaceholderFactory(PlaceholderFactory factory) { m_placeholderFactory = std::move(factory); }
    bool has(const QString& page) const { return m_factories.contains(page); }
    // May throw: a page that fails to build is the router view's to replace.
    QWidget* create(const QString& page, const QVariantMap& args) const;
    // The stand-in the page would get with no factory of its own, registered or not.
    QWidget* createPlaceholder(const QString& page, const QVariantMap& args) const;

private:
    QHash<QString, Factory> m_factories;
    PlaceholderFactory m_placeholderFactory;
    Note m_placeholderNote = [] { return QStringLiteral("Coming Soon"); };
};

} // namespace tv
