#include "report_background.h"

#include <QtCore/QCoreApplication>

namespace tv {

QThreadPool* reportThreadPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        // A render still running as the application ends would decode and paint while Qt tears
        // down the image readers and fonts it uses: it is let finish first.
        qAddPostRoutine([] { reportThreadPool()->waitForDone(10000); });
        return p;
    }();
    return pool;
}

} // namespace tv
