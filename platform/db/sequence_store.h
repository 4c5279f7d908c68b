#pragma once
// Oracle sequences, kept outside the data's transactions: a value once drawn is never drawn
// again, even when the transaction that drew it rolls back. They live in a small database file of
// their own, on a connection of their own. Values are reserved in blocks, as a sequence's cache
// does: one write to the file serves many draws; a session that closes gives back what it did not
// draw when nobody reserved after it, and a crash only leaves a gap.

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class SequenceStore {
public:
    explicit SequenceStore(const QString& file);
    ~SequenceStore();
    SequenceStore(const SequenceStore&) = delete;
    SequenceStore& operator=(const SequenceStore&) = delete;

    void create(const QString& name, qint64 start, qint64 increment);
    void drop(const QString& name);
    qint64 nextValue(const QString& name);
    // The value this session drew last (ORA-08002 before the first NEXTVAL).
    qint64 currentValue(const QString& name) const;

private:
    // Values reserved and not yet drawn: next, next + increment, ... up to last.
    struct Block {
        qint64 next = 0;
        qint64 last = 0;
        qint64 increment = 1;
        qint64 size = 0;
        bool empty() const { return increment > 0 ? next > last : next < last; }
    };
    void exec(const char* sql);
    Block reserve(const QString& key, qint64 size);
    bool stillOurs(const QString& key, const Block& block);
    void giveBack(const QString& key, const Block& block);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* check_ = nullptr;
    QHash<QString, qint64> drawn_;
    QHash<QString, Block> blocks_;
};

}  // namespace platform::db
