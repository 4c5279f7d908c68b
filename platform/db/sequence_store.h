#pragma once
// Oracle sequences, kept outside the data's transactions: a value once drawn is never drawn
// again, even when the transaction that drew it rolls back. They live in a small database file of
// their own, on a connection of their own. Like Oracle's default CACHE 20, a session reserves 20
// values at a time and hands them out from memory.

#include <QHash>
#include <QString>

struct sqlite3;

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
    void exec(const char* sql);
    static constexpr qint64 kCache = 20;
    struct Cache {
        qint64 next;
        qint64 increment;
        qint64 remaining;
    };
    sqlite3* db_ = nullptr;
    QHash<QString, Cache> cache_;
    QHash<QString, qint64> drawn_;
};

}  // namespace platform::db
