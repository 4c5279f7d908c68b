// A host that loads a plug-in, syncs it, leaves a screen open and ends without LibExit or
// unloading: the library's clean-up then runs after the application object is gone.
#include "host/app/plugin_host.h"
#include "host/host_database.h"

#include <QApplication>
#include <QLibrary>

int main(int argc, char** argv) {
    if (argc != 3)
        return 64;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    auto session = host::openSession(QString::fromLocal8Bit(argv[1]));
    host::writeSessionRows(*session, host::defaultSessionRows(*session, 1));
    QLibrary library(QString::fromLocal8Bit(argv[2]));  // never unloaded: QLibrary's destructor leaves it loaded
    if (!library.load())
        return 65;
    using DBSyncFn = void (*)(void*, platform::db::Session*, void*);
    using ScreenFn = void (*)(void*, bool);
    reinterpret_cast<DBSyncFn>(library.resolve("DBSync"))(nullptr, session.get(), nullptr);
    reinterpret_cast<ScreenFn>(library.resolve("Ex_F_RMapaEntregas"))(nullptr, false);
    QApplication::processEvents();
    session.release();  // the library still holds it
    return 0;
}
