# The precompiled headers: the Qt, QCoro and standard headers most files include, parsed once per
# layer instead of once per unity batch. Only headers from outside the project: a change of the
# project's own headers then rebuilds just the files that include them.
set(TV_PCH_CORE
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QVariantMap>
  <QtCore/QHash> <QtCore/QList> <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument>
  <QtCore/QDateTime> <QtCore/QDebug> <QtCore/QTimer> <QtCore/QPointer>
  <functional> <memory> <optional> <vector>)

# What the app's logic layer adds: coroutines, its pool threads and the few Gui types its
# documents and reports draw with. No widgets: the logic layer must not reach them.
set(TV_PCH_APP ${TV_PCH_CORE}
  <QCoro/QCoroTask> <QCoro/QCoroSignal> <QCoro/QCoroFuture> <QtConcurrent/QtConcurrentRun>
  <QtCore/QByteArray> <QtCore/QUuid> <QtCore/QSet> <QtCore/QLocale> <QtCore/QFile> <QtCore/QDir>
  <QtCore/QRegularExpression> <QtCore/QUrl> <QtCore/QThreadPool> <QtGui/QImage> <QtGui/QColor>
  <algorithm> <chrono> <cmath> <stdexcept>)

set(TV_PCH_WIDGETS ${TV_PCH_APP}
  <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton> <QtWidgets/QToolButton>
  <QtWidgets/QLineEdit> <QtWidgets/QBoxLayout> <QtWidgets/QFrame> <QtWidgets/QScrollArea>
  <QtWidgets/QScrollBar> <QtWidgets/QComboBox> <QtWidgets/QListView> <QtWidgets/QStackedWidget>
  <QtWidgets/QApplication> <QtGui/QPainter> <QtGui/QPainterPath> <QtGui/QKeyEvent>
  <QtGui/QMouseEvent>)

set(TV_PCH_TESTS <gtest/gtest.h>)

# The server's: Qt's core only.
function(talvoro_pch target)
  target_precompile_headers(${target} PRIVATE ${TV_PCH_CORE})
endfunction()

# talvoro_app_pch(<target> [TESTS]) and talvoro_widgets_pch(<target> [TESTS]): the app's logic
# and widget layers, and the test programs built on them.
function(talvoro_app_pch target)
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  set(headers ${TV_PCH_APP})
  if(P_TESTS)
    list(APPEND headers ${TV_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

function(talvoro_widgets_pch target)
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  set(headers ${TV_PCH_WIDGETS})
  if(P_TESTS)
    list(APPEND headers ${TV_PCH_TESTS} <QtTest/QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
