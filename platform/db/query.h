#pragma once
// The dataset of the libraries: SQL kept as lines (so marker lines can be replaced line-wise),
// named parameters, typed fields, a cursor over rows read whole, bookmarks.

#include "core/error.h"
#include "db/params.h"
#include "db/result_set.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace platform::db {

class Session;
class Query;
class Cursor;

// One field of the current row.
class TARVO_PLATFORM_EXPORT Field {
public:
    const QString& FieldName() const { return column_->name; }
    FieldType DataType() const { return column_->type; }
    int Index() const { return index_; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;   // pt-BR: dates "dd/mm/yyyy[ hh:nn:ss]", decimal comma
    qint64 AsInteger() const;   // NULL gives 0
    double AsFloat() const;     // NULL gives 0
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

private:
    friend class Query;
    Field(const Query* query, const Column* column, int index)
        : query_(query), column_(column), index_(index) {}
    const Query* query_;
    const Column* column_;
    int index_;
};

// The SQL text of a query, line by line. Any change closes the query.
class TARVO_PLATFORM_EXPORT SqlLines {
public:
    const QStringList& lines() const { return lines_; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    int count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int i) const { return lines_[i]; }

    void setText(const QString& text);
    void setLines(const QStringList& lines);
    void add(const QString& line);
    void insert(int index, const QString& line);
    void remove(int index);
    // Removes the lines from `index` to the end.
    void truncate(int index);
    void clear();

private:
    friend class Query;
    explicit SqlLines(Query* owner) : owner_(owner) {}
    Query* owner_;
    QStringList lines_;
};

class TARVO_PLATFORM_EXPORT Query {
public:
    explicit Query(Session* session = nullptr);
    Query(Session* session, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Forward only: rows are read one at a time as the engine gives them and none is kept, for a
    // caller that only moves forward (Next from the first row to Eof). Moving back or to a row,
    // Last, RecordCount, Locate and bookmarks are refused. Changing it closes the query.
    void setUniDirectional(bool forwardOnly);
    bool UniDirectional() const { return uniDirectional_; }

    void setSession(Session* session);
    Session* session() const { return session_; }

    SqlLines& SQL() { return sql_; }
    const SqlLines& SQL() const { return sql_; }

    // Parameter values outlive changes of the SQL text.
    Params& params() { return params_; }
    void setParam(const QString& name, const QVariant& value) { params_.set(name, value); }

    void Open();
    void Close();
    void Reopen();
    // Runs a statement that returns no rows; the query stays closed.
    void ExecSQL();
    bool Active() const { return active_; }
    int RowsAffected() const { return rowsAffected_; }

    // Cursor.
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const;  // 1-based; 0 when empty
    void MoveTo(int row);
    int row() const { return row_; }

    // Fields; names matched without regard to letter case.
    int FieldCount() const;
    Field Fields(int index) const;
    Field FieldByName(const QString& name) const;  // throws when the field is missing
    bool HasField(const QString& name) const;
    int FieldIndex(const QString& name) const;     // -1 when missing
    const QList<Column>& columns() const { return result_.columns; }
    QVariant value(int row, int column) const;

    // Finds the first row whose field equals value; moves there and returns true.
    bool Locate(const QString& field, const QVariant& value);

    struct Bookmark {
        int row = -1;
        quint64 generation = 0;
    };
    Bookmark GetBookmark() const;
    bool BookmarkValid(const Bookmark& bookmark) const;
    void GotoBookmark(const Bookmark& bookmark);  // throws when the bookmark is stale

private:
    friend class SqlLines;
    friend class Field;
    void requireActive() const;
    void requireScrollable() const;

    Session* session_;
    SqlLines sql_;
    Params params_;
    ResultSet result_;
    bool active_ = false;
    int row_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    int rowsAffected_ = 0;
    quint64 generation_ = 0;
    bool uniDirectional_ = false;
    std::unique_ptr<Cursor> cursor_;  // forward only: the open statement; result_ holds its current row
    int forwardRow_ = 0;              // forward only: the 1-based number of the current row
};

}  // namespace platform::db
