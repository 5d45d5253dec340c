# One shared precompiled header for the Qt headers nearly every file includes.
function(talvoro_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QVariantMap>
    <QtCore/QHash> <QtCore/QList> <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument>
    <QtCore/QDateTime> <QtCore/QDebug> <QtCore/QTimer> <QtCore/QPointer>
    <functional> <memory> <optional> <vector>)
endfunction()

function(talvoro_widgets_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtCore/QTimer> <QtCore/QPointer>
    <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QBoxLayout>
    <QtWidgets/QApplication> <QtGui/QPainter> <functional> <memory> <optional>)
endfunction()
