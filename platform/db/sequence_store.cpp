#include "db/sequence_store.h"

#include "db/db_error.h"

#include <sqlite3.h>

namespace platform::db {

namespace {

QString key(const QString& name) { return name.trimmed().toUpper(); }

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int i, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 v) { sqlite3_bind_int64(stmt_, i, v); }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    qint64 column(int i) const { return sqlite3_column_int64(stmt_, i); }

private:
    [[noreturn]] void fail() const {
        throw DatabaseError(QStringLiteral("Erro no arquivo de sequências: %1").arg(QString::fromUtf8(sqlite3_errmsg(db_))));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

SequenceStore::SequenceStore(const QString& file) {
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(QStringLiteral("Não foi possível abrir o arquivo de sequências %1: %2").arg(file, message));
    }
    sqlite3_busy_timeout(db_, 10000);
    exec("CREATE TABLE IF NOT EXISTS SEQUENCES (NAME TEXT PRIMARY KEY, LAST_VALUE INTEGER, "
         "INCREMENT_BY INTEGER NOT NULL, START_WITH INTEGER NOT NULL)");
}

SequenceStore::~SequenceStore() { sqlite3_close(db_); }

void SequenceStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "?");
        sqlite3_free(error);
        throw DatabaseError(QStringLiteral("Erro no arquivo de sequências: %1").arg(message));
    }
}

void SequenceStore::create(const QString& name, qint64 start, qint64 increment) {
    Statement insert(db_, "INSERT OR IGNORE INTO SEQUENCES (NAME, LAST_VALUE, INCREMENT_BY, START_WITH) VALUES (?, NULL, ?, ?)");
    insert.bind(1, key(name));
    insert.bind(2, increment);
    insert.bind(3, start);
    insert.step();
    if (sqlite3_changes(db_) == 0)
        throw DatabaseError(QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(key(name)));
}

void SequenceStore::drop(const QString& name) {
    Statement del(db_, "DELETE FROM SEQUENCES WHERE NAME = ?");
    del.bind(1, key(name));
    del.step();
    if (sqlite3_changes(db_) == 0)
        throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(key(name)));
    drawn_.remove(key(name));
    cache_.remove(key(name));
}

qint64 SequenceStore::nextValue(const QString& name) {
    const QString k = key(name);
    auto cached = cache_.find(k);
    if (cached == cache_.end() || cached->remaining == 0) {
        // One short write transaction reserves the next block: concurrent sessions never draw the
        // same value, and values a session leaves unused are lost, as Oracle's cache loses them.
        exec("BEGIN IMMEDIATE");
        try {
            Statement update(db_,
                             "UPDATE SEQUENCES SET LAST_VALUE = CASE WHEN LAST_VALUE IS NULL "
                             "THEN START_WITH + INCREMENT_BY * (?2 - 1) ELSE LAST_VALUE + INCREMENT_BY * ?2 END "
                             "WHERE NAME = ?1 RETURNING LAST_VALUE, INCREMENT_BY");
            update.bind(1, k);
            update.bind(2, qint64{kCache});
            if (!update.step())
                throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(k));
            const qint64 last = update.column(0);
            const qint64 increment = update.column(1);
            while (update.step()) {
            }
            exec("COMMIT");
            cached = cache_.insert(k, Cache{last - increment * (kCache - 1), increment, kCache});
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    const qint64 value = cached->next;
    cached->next += cached->increment;
    --cached->remaining;
    drawn_[k] = value;
    return value;
}

qint64 SequenceStore::currentValue(const QString& name) const {
    auto it = drawn_.constFind(key(name));
    if (it == drawn_.cend())
        throw DatabaseError(
            QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(key(name)));
    return *it;
}

}  // namespace platform::db
