#include "db/backup.h"

#include "db/db_error.h"
#include "db/sequence_store.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

namespace platform::db {

namespace {

QString engineMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

void removeWithSideFiles(const QString& file) {
    for (const char* side : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(side));
}

// The database read without writing to it; a file nobody may write is read as one nobody changes.
sqlite3* openSource(const QString& file) {
    QString uri = QStringLiteral("file:") +
                  QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/"));
    if (!QFileInfo(file).isWritable())
        uri += QStringLiteral("?immutable=1");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        const QString message = engineMessage(db);
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(file, message));
    }
    sqlite3_busy_timeout(db, 10000);
    return db;
}

}  // namespace

QString reservationsFileOf(const QString& databaseFile) { return databaseFile + QStringLiteral("-seq"); }

void backupDatabase(const QString& file, const QString& copy) {
    if (QFileInfo::exists(copy))
        throw DatabaseError(QStringLiteral("O arquivo %1 já existe; a cópia não foi feita. Indique um arquivo novo.").arg(copy));
    const QString part = copy + QStringLiteral(".part");
    removeWithSideFiles(part);  // left by a copy that was stopped
    sqlite3* source = openSource(file);
    sqlite3* target = nullptr;
    auto fail = [&](const QString& message) {
        sqlite3_close(source);
        sqlite3_close(target);
        removeWithSideFiles(part);
        throw DatabaseError(QStringLiteral("Não foi possível copiar o banco de dados %1 para %2: %3").arg(file, copy, message));
    };
    if (sqlite3_open_v2(part.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(engineMessage(target));
    sqlite3_busy_timeout(target, 10000);
    // One step: every page read in one read transaction, so the copy is the database as of one
    // moment; the writers of other connections go on meanwhile.
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        fail(engineMessage(target));
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 200; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(50);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(source);
    source = nullptr;
    // Read after the copy's moment: every value reserved by then is behind the copy's sequences.
    try {
        SequenceStore::recordReservations(target, reservationsFileOf(file));
    } catch (const DatabaseError& e) {
        fail(e.message());
    }
    if (sqlite3_close(target) != SQLITE_OK)
        fail(engineMessage(target));
    target = nullptr;
    if (QFileInfo::exists(part + QStringLiteral("-wal")) || !QFile::rename(part, copy))
        fail(QStringLiteral("a cópia não pôde ser posta em %1").arg(copy));
}

}  // namespace platform::db
