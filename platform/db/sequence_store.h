#pragma once
// Oracle sequences: a value once drawn is never drawn again, even when the transaction that drew
// it rolls back, after a crash, or in a copy of the database.
//
// A sequence's definition and the furthest value reserved so far live in the database file
// itself (ORA_SEQUENCES), so a copy of that one file goes on where the original stood. Values are
// reserved in blocks, as a sequence's cache does, through a small reservations file beside the
// database with a connection of its own, outside the data's transactions: one durable write
// serves many draws and concurrent sessions never reserve the same value. A reservation reaches
// ORA_SEQUENCES with the session's next commit (or right after a rollback or a statement of its
// own); the next one starts after the furthest of both places, so a missing, older or foreign
// reservations file gives no value twice. A session that closes gives back what it did not draw
// when nobody reserved after it; a crash only leaves a gap. A database opened read-only draws no
// value and writes nothing.

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class SequenceStore {
public:
    // `database` is the session's connection; `reservations` the reservations file, opened on the
    // first reservation.
    SequenceStore(sqlite3* database, const QString& databaseFile, const QString& reservations, bool readOnly);
    ~SequenceStore();
    SequenceStore(const SequenceStore&) = delete;
    SequenceStore& operator=(const SequenceStore&) = delete;

    // The table of the definitions in a database file that has none yet, with the sequences of
    // an earlier reservations file that held them.
    static void createTable(sqlite3* database, const QString& reservationsFile);

    // In the connection's current transaction, as any other definition.
    void create(const QString& name, qint64 start, qint64 increment);
    void drop(const QString& name);
    qint64 nextValue(const QString& name);
    // The value this session drew last (ORA-08002 before the first NEXTVAL).
    qint64 currentValue(const QString& name) const;

    // Writes the reservations not yet in the database in the connection's current transaction
    // (or one of its own).
    void record();
    bool unrecorded() const { return !unrecorded_.isEmpty(); }
    // The connection's transaction rolled back: what it did to the definitions is read anew.
    void rolledBack();
    const QString& reservationsFile() const { return reservationsFile_; }
    // Gives back the values not drawn and records the rest; the store draws nothing after this.
    void close();

    // The reservations of `reservationsFile` that go further than the definitions of the database
    // `database`, written into it (a copy made of a database that is in use).
    static void recordReservations(sqlite3* database, const QString& reservationsFile);

private:
    // Values reserved and not yet drawn: next, next + increment, ... up to last.
    struct Block {
        qint64 id = 0;
        qint64 next = 0;
        qint64 last = 0;
        qint64 increment = 1;
        qint64 size = 0;
        // The database's data version and this session's own changes when it was last found ours.
        qint64 checkedData = -1;
        qint64 checkedOwn = -1;
        bool empty() const { return increment > 0 ? next > last : next < last; }
    };
    struct Reserved {
        qint64 id = 0;
        qint64 last = 0;
    };
    Block reserve(const QString& key, qint64 size);
    bool stillOurs(const QString& key, Block& block);
    qint64 dataVersion();
    void openReservations();
    bool giveBack(const QString& key, const Block& block);
    sqlite3* database_;
    QString databaseFile_;
    QString reservationsFile_;
    bool readOnly_;
    sqlite3* reservations_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    // Bumped by this session's own changes to the definitions, which data_version does not count.
    qint64 ownChanges_ = 0;
    QHash<QString, qint64> drawn_;
    QHash<QString, Block> blocks_;
    QHash<QString, Reserved> unrecorded_;
};

}  // namespace platform::db
