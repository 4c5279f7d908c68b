// The importers of planned routes on any input: the first byte picks the Roadnet file, the
// Visilog answer or a PathFind file (classic or monitoring layout), the rest is the input. Each
// import runs in a transaction rolled back after it, on the demo database in memory.

#include "retorno_pathfind.h"
#include "retorno_roadnet.h"
#include "retorno_visilog.h"

#include "library_frame.h"

#include "core/clock.h"
#include "db/session.h"
#include "host/host_database.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr int kEmpresa = 1;

struct Fixture {
    std::unique_ptr<platform::db::Session> db;
    platform::ui::ScriptedDialogService dialogs{QStringList()};
    std::unique_ptr<platform::ui::ScopedDialogs> scope;
    QTemporaryDir folder;

    Fixture() {
        platform::Clock::fix(QDateTime(QDate(2026, 12, 16), QTime(14, 30, 5)));
        db = host::openSession(QStringLiteral(":memory:"));
        host::installSchema(*db);
        host::installDemoData(*db);
        InicializaBiblioteca();
        DBSyncBiblioteca(db.get());
        scope = std::make_unique<platform::ui::ScopedDialogs>(dialogs);
    }

    QString file(const QByteArray& bytes) const {
        const QString path = folder.filePath(QStringLiteral("retorno.txt"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        return path;
    }
};

Fixture* fixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: the database and the library live as long.
    new QApplication(*argc, *argv);
    fixture = new Fixture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    platform::db::Session& db = *fixture->db;
    db.begin();
    switch (data[0] % 4) {
    case 0: {
        ImportadorRoadnet importer;
        (void)importer.processaRetorno(fixture->file(input), kEmpresa);
        break;
    }
    case 1: {
        ImportadorVisilog importer;
        (void)importer.processaRetorno(QString::fromUtf8(input), kEmpresa);
        break;
    }
    case 2: {
        ImportadorPathFind importer;
        (void)importer.processaRetorno(fixture->file(input), kEmpresa);
        break;
    }
    default: {
        ImportadorPathFind importer;
        (void)importer.processaRetorno14_6(fixture->file(input), kEmpresa);
        break;
    }
    }
    if (db.inTransaction())
        db.rollback();
    fixture->dialogs.clearShown();
    return 0;
}
