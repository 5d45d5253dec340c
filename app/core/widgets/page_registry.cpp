#include "page_registry.h"

#include "placeholder_page.h"

namespace tv {

PageRegistry& PageRegistry::instance()
{
    static PageRegistry r;
    return r;
}

void PageRegistry::add(const QString& page, Factory factory)
{
    // Moved in, not copied (QHash::insert copies): copying a builder and ending the parameter run
    // the builder's own handling code, which lives in its module: a page of code touched at start
    // in every module that registers pages.
    m_factories.emplace(page, std::move(factory));
}

void PageRegistry::wrap(const QString& page, const std::function<Factory(Factory current)>& wrapper)
{
    Factory current = m_factories.value(page);
    if (!current)
        current = [this, page](const QVariantMap& args) {
            if (m_placeholderFactory)
                return m_placeholderFactory(page, args);
            return static_cast<QWidget*>(new PlaceholderPage(page, m_placeholderNote(), args));
        };
    m_factories.insert(page, wrapper(std::move(current)));
}

QWidget* PageRegistry::create(const QString& page, const QVariantMap& args) const
{
    if (const auto it = m_factories.find(page); it != m_factories.end())
        return (*it)(args);
    return createPlaceholder(page, args);
}

QWidget* PageRegistry::createPlaceholder(const QString& page, const QVariantMap& args) const
{
    if (m_placeholderFactory)
        return m_placeholderFactory(page, args);
    return new PlaceholderPage(page, m_placeholderNote(), args);
}

} // namespace tv
