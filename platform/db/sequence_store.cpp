/*
 * Hands out sequence values that stay unique across sessions, even when a transaction is rolled
 * back. Definitions live in the database's ORA_SEQUENCES table, while reserved values are written
 * to a separate SQLite file in transactions of their own. A draw takes the next value from a block
 * in memory and reserves a new block when that one is used up or its sequence was replaced. The
 * furthest reserved values are later copied into the definitions, and closing gives back the
 * undrawn rest of a block when nobody reserved after it.
 */
#include "db/sequence_store.h"

#include "db/db_error.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace platform::db {

namespace {

// Limits how many values one reservation takes, and so the gap left by a session that ends without
// closing: at most 1023 undrawn values for each sequence.
constexpr qint64 kLargestBlock = 1024;

QString key(const QString& name) { return name.trimmed().toUpper(); }

const char* const kCreateReserved =
    "CREATE TABLE IF NOT EXISTS RESERVED (NAME TEXT PRIMARY KEY, ID INTEGER NOT NULL, LAST_VALUE INTEGER NOT NULL)";

// The value of the two that lies further along the sequence.
qint64 furthest(qint64 a, qint64 b, qint64 increment) { return increment > 0 ? std::max(a, b) : std::min(a, b); }

// A new definition's identity: a sequence dropped and made again is another one.
qint64 newId() { return qint64(QRandomGenerator::global()->generate64() >> 1) | 1; }

// Owns one prepared statement and turns SQLite errors into DatabaseError. If preparing fails, the
// constructor throws with stmt_ still null, so nothing is left to finalize.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, const QString& place) : db_(db), place_(place) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int i, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because utf8 is gone when
        // this method returns. Parameter numbers start at 1, column numbers at 0.
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 v) { sqlite3_bind_int64(stmt_, i, v); }
    void bindNull(int i) { sqlite3_bind_null(stmt_, i); }
    // Makes the statement ready to run again; the bound values stay until they are bound anew.
    void reset() { sqlite3_reset(stmt_); }
    // True while there is a row to read, false once the statement has finished. A statement that
    // writes needs this call too: binding alone does nothing.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    qint64 column(int i) const { return sqlite3_column_int64(stmt_, i); }
    std::optional<qint64> nullable(int i) const {
        // SQLite reads a NULL as the integer 0, so the type has to be asked first to tell a
        // sequence never drawn from one that stands at 0.
        if (sqlite3_column_type(stmt_, i) == SQLITE_NULL)
            return std::nullopt;
        return column(i);
    }
    QString text(int i) const { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i))); }

private:
    [[noreturn]] void fail() const {
        throw DatabaseError(QStringLiteral("Erro nas sequências (%1): %2").arg(place_, QString::fromUtf8(sqlite3_errmsg(db_))));
    }
    sqlite3* db_;
    QString place_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql, const QString& place) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied before the buffer from SQLite is freed.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DatabaseError(QStringLiteral("Erro nas sequências (%1): %2").arg(place, message));
    }
}

// Runs `work` in a write transaction of its own on `db`, or in the one already open there.
template <typename Work>
void inTransaction(sqlite3* db, const QString& place, Work work) {
    // Autocommit is on exactly when no transaction is open on the connection. In one opened by the
    // caller, the work joins it and the caller commits or rolls back.
    const bool own = sqlite3_get_autocommit(db) != 0;
    // IMMEDIATE takes the write lock at the start, so what the work reads cannot be changed by
    // another connection before it writes.
    if (own)
        exec(db, "BEGIN IMMEDIATE", place);
    try {
        work();
        if (own)
            exec(db, "COMMIT", place);
    } catch (...) {
        // The result of the rollback is ignored so that the error that caused it reaches the
        // caller.
        if (own)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// A file opened only to be read, when it exists; nothing is made or written.
sqlite3* openForReading(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return nullptr;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, and it has to be closed as
        // well. On success the caller owns the handle.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to ten seconds for a lock held by another connection before giving up.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// Moves a recorded value only forward along the sequence, so calls may repeat or come in any
// order: with increment 1, a record at 40 ignores 30 and takes 50. The id must match, which keeps
// values of a dropped sequence out of a new one of the same name.
void recordFurthest(sqlite3* db, const QString& name, qint64 id, qint64 last, const QString& place) {
    Statement update(db,
                     "UPDATE ORA_SEQUENCES SET LAST_VALUE = ?3 WHERE NAME = ?1 AND ID = ?2 AND (LAST_VALUE IS NULL "
                     "OR (INCREMENT_BY > 0 AND LAST_VALUE < ?3) OR (INCREMENT_BY < 0 AND LAST_VALUE > ?3))",
                     place);
    update.bind(1, name);
    update.bind(2, id);
    update.bind(3, last);
    update.step();
}

}  // namespace

SequenceStore::SequenceStore(sqlite3* database, const QString& databaseFile, const QString& reservations, bool readOnly)
    : database_(database), databaseFile_(databaseFile), reservationsFile_(reservations), readOnly_(readOnly) {}

SequenceStore::~SequenceStore() {
    // An exception must not leave a destructor.
    try {
        close();
    } catch (const DatabaseError&) {
        // What was not written stays reserved in the reservations file: a gap, never a value twice.
    }
    // This statement belongs to the caller's connection, which must therefore stay open until the
    // store is destroyed. The store closes just the reservations connection, its own.
    sqlite3_finalize(dataVersion_);
    sqlite3_close(reservations_);
}

void SequenceStore::createTable(sqlite3* database, const QString& reservationsFile) {
    const QString place = QStringLiteral("ORA_SEQUENCES");
    const char* const exists = "SELECT 1 FROM sqlite_master WHERE name = 'ORA_SEQUENCES'";
    if (Statement(database, exists, place).step())
        return;  // the caller read the file before its log
    inTransaction(database, place, [&] {
        // Asked again under the write lock: another session may have made the table between the
        // first look and the start of the transaction.
        if (Statement(database, exists, place).step())
            return;  // made by another session meanwhile
        exec(database,
             "CREATE TABLE ORA_SEQUENCES (NAME TEXT PRIMARY KEY, ID INTEGER NOT NULL, START_WITH INTEGER NOT NULL, "
             "INCREMENT_BY INTEGER NOT NULL, LAST_VALUE INTEGER)",
             place);
        // Earlier databases kept their sequences in the reservations file alone.
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> earlier(openForReading(reservationsFile), sqlite3_close);
        if (!earlier)
            return;
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(earlier.get(), "SELECT NAME, LAST_VALUE, INCREMENT_BY, START_WITH FROM SEQUENCES", -1, &raw, nullptr);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> old(raw, sqlite3_finalize);
        // Preparing fails when the file has no SEQUENCES table; the new table then simply starts
        // empty.
        if (!old)
            return;
        Statement insert(database,
                         "INSERT INTO ORA_SEQUENCES (NAME, ID, START_WITH, INCREMENT_BY, LAST_VALUE) VALUES (?, ?, ?, ?, ?)",
                         place);
        while (sqlite3_step(old.get()) == SQLITE_ROW) {
            // The one statement is run again for each sequence, and all five parameters are bound
            // anew, so no value of the previous row remains.
            insert.reset();
            insert.bind(1, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(old.get(), 0))));
            insert.bind(2, newId());
            insert.bind(3, sqlite3_column_int64(old.get(), 3));
            insert.bind(4, sqlite3_column_int64(old.get(), 2));
            // A missing last value means the sequence was not drawn yet, and it must stay NULL for
            // the first draw to give the start value.
            if (sqlite3_column_type(old.get(), 1) == SQLITE_NULL)
                insert.bindNull(5);
            else
                insert.bind(5, sqlite3_column_int64(old.get(), 1));
            insert.step();
        }
    });
}

void SequenceStore::create(const QString& name, qint64 start, qint64 increment) {
    const QString k = key(name);
    Statement insert(database_,
                     "INSERT OR IGNORE INTO ORA_SEQUENCES (NAME, ID, START_WITH, INCREMENT_BY, LAST_VALUE) "
                     "VALUES (?, ?, ?, ?, NULL)",
                     databaseFile_);
    insert.bind(1, k);
    insert.bind(2, newId());
    insert.bind(3, start);
    insert.bind(4, increment);
    insert.step();
    // OR IGNORE skips a name already taken without an error, so the count of changed rows tells
    // whether the sequence was made.
    if (sqlite3_changes(database_) == 0)
        throw DatabaseError(QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(k));
    // A block may remain from an earlier sequence of this name that another session dropped; its
    // values must not be used for the new one.
    blocks_.remove(k);
    ++ownChanges_;
}

void SequenceStore::drop(const QString& name) {
    const QString k = key(name);
    Statement del(database_, "DELETE FROM ORA_SEQUENCES WHERE NAME = ?", databaseFile_);
    del.bind(1, k);
    del.step();
    if (sqlite3_changes(database_) == 0)
        throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(k));
    // The row in the reservations file may stay: its id fits no later sequence of this name, so
    // reserve() passes over it. Clearing drawn_ makes currentValue() fail until the next draw.
    blocks_.remove(k);
    unrecorded_.remove(k);
    drawn_.remove(k);
    ++ownChanges_;
}

qint64 SequenceStore::nextValue(const QString& name) {
    const QString k = key(name);
    qint64 size = 1;
    // Most draws of a busy sequence end here, without touching the reservations file.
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

// Finds the furthest value known for the sequence from the definition, this session's unrecorded
// reservations and the reservations file, and reserves the next `size` values after it. The new
// end is written and committed to the file before the block is returned.
SequenceStore::Block SequenceStore::reserve(const QString& key, qint64 size) {
    Block block;
    qint64 start = 0;
    std::optional<qint64> base;
    {
        // The inner scope finalizes the query, so it holds no read lock on the database while the
        // reservations file is being waited for.
        Statement definition(database_, "SELECT ID, START_WITH, INCREMENT_BY, LAST_VALUE FROM ORA_SEQUENCES WHERE NAME = ?",
                             databaseFile_);
        definition.bind(1, key);
        if (!definition.step())
            throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(key));
        block.id = definition.column(0);
        start = definition.column(1);
        block.increment = definition.column(2);
        base = definition.nullable(3);
    }
    // Checked after the lookup, so an unknown sequence reports that it does not exist even in a
    // read-only database.
    if (readOnly_)
        throw DatabaseError(QStringLiteral("Não é possível obter o próximo valor da sequência %1: o banco de dados %2 "
                                           "está aberto somente para leitura.")
                                .arg(key, databaseFile_));
    // Earlier blocks of this session may not be in the definition yet, so their end counts as
    // well.
    if (auto own = unrecorded_.constFind(key); own != unrecorded_.cend() && own->id == block.id)
        base = base ? furthest(*base, own->last, block.increment) : own->last;
    openReservations();
    // One short write transaction of the reservations file: concurrent sessions never reserve the
    // same value, and the reservation outlives a rollback or a crash of the data's transaction.
    inTransaction(reservations_, reservationsFile_, [&] {
        {
            Statement reserved(reservations_, "SELECT ID, LAST_VALUE FROM RESERVED WHERE NAME = ?", reservationsFile_);
            reserved.bind(1, key);
            // A row with another id belongs to a dropped sequence of this name. It is ignored here
            // and overwritten by the write below.
            if (reserved.step() && reserved.column(0) == block.id)
                base = base ? furthest(*base, reserved.column(1), block.increment) : reserved.column(1);
        }
        // From base 10 with increment 5 and size 4 the block ends at 30, and its first value is 30
        // - 3 * 5 = 15. A sequence without a base begins with the start value itself: start 100
        // and size 1 give a block that begins and ends at 100.
        block.last = base ? *base + size * block.increment : start + (size - 1) * block.increment;
        Statement write(reservations_,
                        "INSERT INTO RESERVED (NAME, ID, LAST_VALUE) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT (NAME) DO UPDATE SET ID = ?2, LAST_VALUE = ?3",
                        reservationsFile_);
        write.bind(1, key);
        write.bind(2, block.id);
        write.bind(3, block.last);
        write.step();
    });
    block.size = size;
    block.next = block.last - (size - 1) * block.increment;
    block.checkedData = dataVersion();
    block.checkedOwn = ownChanges_;
    // Kept until record() or close() writes it to the definition. A later block of the same
    // sequence replaces the entry, since its end lies further on.
    unrecorded_.insert(key, {block.id, block.last});
    return block;
}

void SequenceStore::openReservations() {
    if (reservations_)
        return;
    const QByteArray path = reservationsFile_.toUtf8();
    if (sqlite3_open_v2(path.constData(), &reservations_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is read before the close. The pointer goes
        // back to null, which lets a later call try again.
        const QString message = QString::fromUtf8(sqlite3_errmsg(reservations_));
        sqlite3_close(reservations_);
        reservations_ = nullptr;
        throw DatabaseError(QStringLiteral("Não foi possível abrir o arquivo de sequências %1: %2").arg(reservationsFile_, message));
    }
    sqlite3_busy_timeout(reservations_, 10000);
    try {
        // One sync per reservation: it is on the disk before a value of it is handed out.
        if (reservationsFile_ != QLatin1String(":memory:")) {
            exec(reservations_, "PRAGMA journal_mode=WAL", reservationsFile_);
            exec(reservations_, "PRAGMA synchronous=FULL", reservationsFile_);
        }
        exec(reservations_, kCreateReserved, reservationsFile_);
    } catch (...) {
        // A connection without its table must not remain, or the check at the top would take it
        // for ready.
        sqlite3_close(reservations_);
        reservations_ = nullptr;
        throw;
    }
}

// SQLite changes this number when another connection commits to the database, but not for commits
// of this connection; ownChanges_ covers those. The statement is kept prepared because it runs for
// each draw from a block.
qint64 SequenceStore::dataVersion() {
    if (!dataVersion_ && sqlite3_prepare_v3(database_, "PRAGMA main.data_version", -1, SQLITE_PREPARE_PERSISTENT,
                                            &dataVersion_, nullptr) != SQLITE_OK)
        return -2;  // never equal to a version seen: the definition is read each time
    const qint64 version = sqlite3_step(dataVersion_) == SQLITE_ROW ? sqlite3_column_int64(dataVersion_, 0) : -2;
    // Ends the read, so the statement holds no lock between calls and gives a fresh number the
    // next time.
    sqlite3_reset(dataVersion_);
    return version;
}

// The block still belongs to the sequence in the database: not dropped and made anew since with
// its values starting over. Read again only when the database changed under the session.
bool SequenceStore::stillOurs(const QString& key, Block& block) {
    const qint64 data = dataVersion();
    if (data == block.checkedData && ownChanges_ == block.checkedOwn)
        return true;
    Statement definition(database_, "SELECT ID FROM ORA_SEQUENCES WHERE NAME = ?", databaseFile_);
    definition.bind(1, key);
    // The id decides, not the name: a sequence dropped and made again under the same name has
    // another id, and the rest of the old block is abandoned.
    if (!definition.step() || definition.column(0) != block.id)
        return false;
    // The id still fits, so the new marks are remembered and the following draws skip the query
    // until something changes again.
    block.checkedData = data;
    block.checkedOwn = ownChanges_;
    return true;
}

// Writes the ends of this session's reservations into the definitions, within the caller's
// transaction when one is open. If that is rolled back later, the reservations file still holds
// the values, so none is handed out twice.
void SequenceStore::record() {
    if (unrecorded_.isEmpty())
        return;
    inTransaction(database_, databaseFile_, [&] {
        for (auto it = unrecorded_.cbegin(); it != unrecorded_.cend(); ++it)
            recordFurthest(database_, it.key(), it->id, it->last, databaseFile_);
    });
    unrecorded_.clear();
}

// A rollback may undo a create or drop made by this session, so the next draw from each block must
// check its id again.
void SequenceStore::rolledBack() { ++ownChanges_; }

// The values of a block not drawn go back when none was reserved after them.
bool SequenceStore::giveBack(const QString& key, const Block& block) {
    Statement update(reservations_, "UPDATE RESERVED SET LAST_VALUE = ? WHERE NAME = ? AND ID = ? AND LAST_VALUE = ?",
                     reservationsFile_);
    // Lowers the end to the last value drawn. With values 11 to 18 reserved and 13 drawn last,
    // next is 14 and the row goes from 18 to 13, but only while it still says 18; a later
    // reservation by another session makes this do nothing.
    update.bind(1, block.next - block.increment);
    update.bind(2, key);
    update.bind(3, block.id);
    update.bind(4, block.last);
    update.step();
    return sqlite3_changes(reservations_) > 0;
}

// Can be called more than once: database_ becomes null at the end, and later calls return at once.
void SequenceStore::close() {
    if (readOnly_ || !database_)
        return;
    struct GivenBack {
        QString name;
        qint64 id;
        qint64 from;
        qint64 to;
    };
    QList<GivenBack> givenBack;
    // The reservations file is lowered before the database. If the second step fails, a definition
    // may remain at the higher value, which costs a gap but repeats no value.
    if (reservations_) {
        inTransaction(reservations_, reservationsFile_, [&] {
            for (auto it = blocks_.cbegin(); it != blocks_.cend(); ++it)
                if (!it->empty() && giveBack(it.key(), *it))
                    givenBack.append({it.key(), it->id, it->last, it->next - it->increment});
        });
    }
    blocks_.clear();
    if (unrecorded_.isEmpty() && givenBack.isEmpty()) {
        database_ = nullptr;
        return;  // a session that reserved nothing writes nothing
    }
    // What is recorded goes as far as the reservations; what was given back lowers it again.
    inTransaction(database_, databaseFile_, [&] {
        // First raised to the reserved end, then lowered. The second update looks for exactly that
        // end, so a definition moved further by another session is left alone.
        for (auto it = unrecorded_.cbegin(); it != unrecorded_.cend(); ++it)
            recordFurthest(database_, it.key(), it->id, it->last, databaseFile_);
        for (const GivenBack& back : givenBack) {
            Statement lower(database_, "UPDATE ORA_SEQUENCES SET LAST_VALUE = ? WHERE NAME = ? AND ID = ? AND LAST_VALUE = ?",
                            databaseFile_);
            lower.bind(1, back.to);
            lower.bind(2, back.name);
            lower.bind(3, back.id);
            lower.bind(4, back.from);
            lower.step();
        }
    });
    unrecorded_.clear();
    database_ = nullptr;
}

// Brings the definitions up to the values a reservations file holds, such as those left by a
// session that ended without closing. Entries whose id fits no definition change nothing.
void SequenceStore::recordReservations(sqlite3* database, const QString& reservationsFile) {
    sqlite3* reservations = openForReading(reservationsFile);
    if (!reservations)
        return;
    try {
        Statement read(reservations, "SELECT NAME, ID, LAST_VALUE FROM RESERVED", reservationsFile);
        inTransaction(database, QStringLiteral("ORA_SEQUENCES"), [&] {
            while (read.step())
                recordFurthest(database, read.text(0), read.column(1), read.column(2), reservationsFile);
        });
    } catch (const DatabaseError&) {
        // An earlier reservations file without reservations: the definitions say it all.
    }
    // Both statements are finalized by now, which sqlite3_close() needs: with one still open it
    // refuses to close.
    sqlite3_close(reservations);
}

// Gives the value last drawn through this store, not the end of the reserved block nor a value
// drawn by another session.
qint64 SequenceStore::currentValue(const QString& name) const {
    auto it = drawn_.constFind(key(name));
    if (it == drawn_.cend())
        throw DatabaseError(
            QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(key(name)));
    return *it;
}

}  // namespace platform::db
