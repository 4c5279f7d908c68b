#include "db/sequence_store.h"

#include "db/db_error.h"

#include <sqlite3.h>

#include <algorithm>

namespace platform::db {

namespace {

constexpr qint64 kLargestBlock = 1024;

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

SequenceStore::~SequenceStore() {
    if (!blocks_.isEmpty() && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        try {
            for (auto it = blocks_.cbegin(); it != blocks_.cend(); ++it)
                giveBack(it.key(), *it);
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        } catch (const DatabaseError&) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // the values stay a gap
        }
    }
    sqlite3_finalize(check_);
    sqlite3_close(db_);
}

void SequenceStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "?");
        sqlite3_free(error);
        throw DatabaseError(QStringLiteral("Erro no arquivo de sequências: %1").arg(message));
    }
}

void SequenceStore::create(const QString& name, qint64 start, qint64 increment) {
    blocks_.remove(key(name));
    Statement insert(db_, "INSERT OR IGNORE INTO SEQUENCES (NAME, LAST_VALUE, INCREMENT_BY, START_WITH) VALUES (?, NULL, ?, ?)");
    insert.bind(1, key(name));
    insert.bind(2, increment);
    insert.bind(3, start);
    insert.step();
    if (sqlite3_changes(db_) == 0)
        throw DatabaseError(QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(key(name)));
}

void SequenceStore::drop(const QString& name) {
    blocks_.remove(key(name));
    Statement del(db_, "DELETE FROM SEQUENCES WHERE NAME = ?");
    del.bind(1, key(name));
    del.step();
    if (sqlite3_changes(db_) == 0)
        throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(key(name)));
    drawn_.remove(key(name));
}

qint64 SequenceStore::nextValue(const QString& name) {
    const QString k = key(name);
    qint64 size = 1;
    if (auto it = blocks_.find(k); it != blocks_.end()) {
        if (!it->empty() && stillOurs(k, *it)) {
            const qint64 value = it->next;
            it->next += it->increment;
            drawn_[k] = value;
            return value;
        }
        // Each reservation of a sequence drawn again doubles, up to the largest block.
        size = it->empty() ? std::min(it->size * 2, kLargestBlock) : 1;
        blocks_.erase(it);
    }
    Block block = reserve(k, size);
    const qint64 value = block.next;
    block.next += block.increment;
    blocks_.insert(k, block);
    drawn_[k] = value;
    return value;
}

SequenceStore::Block SequenceStore::reserve(const QString& key, qint64 size) {
    // One short write transaction of its own: concurrent sessions never reserve the same value.
    exec("BEGIN IMMEDIATE");
    try {
        Statement update(db_,
                         "UPDATE SEQUENCES SET LAST_VALUE = CASE WHEN LAST_VALUE IS NULL "
                         "THEN START_WITH + (?2 - 1) * INCREMENT_BY ELSE LAST_VALUE + ?2 * INCREMENT_BY END "
                         "WHERE NAME = ?1 RETURNING LAST_VALUE, INCREMENT_BY");
        update.bind(1, key);
        update.bind(2, size);
        if (!update.step())
            throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(key));
        Block block;
        block.last = update.column(0);
        block.increment = update.column(1);
        block.size = size;
        block.next = block.last - (size - 1) * block.increment;
        while (update.step()) {
        }
        exec("COMMIT");
        return block;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The block still belongs to the sequence in the file: not dropped and made anew since (by
// another session) with its values starting over.
bool SequenceStore::stillOurs(const QString& key, const Block& block) {
    if (!check_ && sqlite3_prepare_v3(db_, "SELECT LAST_VALUE, INCREMENT_BY FROM SEQUENCES WHERE NAME = ?",
                                      -1, SQLITE_PREPARE_PERSISTENT, &check_, nullptr) != SQLITE_OK)
        return false;
    const QByteArray utf8 = key.toUtf8();
    sqlite3_bind_text(check_, 1, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
    bool ours = false;
    if (sqlite3_step(check_) == SQLITE_ROW && sqlite3_column_type(check_, 0) != SQLITE_NULL &&
        sqlite3_column_int64(check_, 1) == block.increment) {
        const qint64 last = sqlite3_column_int64(check_, 0);
        ours = block.increment >= 0 ? last >= block.last : last <= block.last;
    }
    sqlite3_reset(check_);
    sqlite3_clear_bindings(check_);
    return ours;
}

// The values of the block not drawn go back when none was reserved after them.
void SequenceStore::giveBack(const QString& key, const Block& block) {
    if (block.empty())
        return;
    Statement update(db_, "UPDATE SEQUENCES SET LAST_VALUE = ? WHERE NAME = ? AND LAST_VALUE = ? AND INCREMENT_BY = ?");
    update.bind(1, block.next - block.increment);
    update.bind(2, key);
    update.bind(3, block.last);
    update.bind(4, block.increment);
    update.step();
}

qint64 SequenceStore::currentValue(const QString& name) const {
    auto it = drawn_.constFind(key(name));
    if (it == drawn_.cend())
        throw DatabaseError(
            QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(key(name)));
    return *it;
}

}  // namespace platform::db
