#pragma once
#include <QtWidgets/QWidget>

namespace tv {

// The router's page for a location that matches no route.
class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundPage(const QString& location, QWidget* parent = nullptr);
};

} // namespace tv
