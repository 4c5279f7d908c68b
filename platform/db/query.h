#pragma once
// The dataset of the libraries: SQL kept as lines (so marker lines can be replaced line-wise),
// named parameters, typed fields, a cursor over rows read whole, bookmarks; and editing: the
// states browse, edit and insert, stored and new values, per-field update flags, and cached
// updates (a change log applied to one update table by key, then merged).

#include "core/error.h"
#include "db/params.h"
#include "db/result_set.h"

#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <memory>

#include <functional>

namespace platform::db {

class Session;
class Query;
class Cursor;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// How a field takes part in the statements that apply updates.
enum class ProviderFlag { InUpdate = 1, InWhere = 2, InKey = 4 };
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

// One field of the current row.
class TARVO_PLATFORM_EXPORT Field {
public:
    const QString& FieldName() const { return column_->name; }
    FieldType DataType() const { return column_->type; }
    const QString& DeclaredType() const { return column_->declaredType; }
    int Index() const { return index_; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;   // pt-BR: dates "dd/mm/yyyy[ hh:nn:ss]", decimal comma
    qint64 AsInteger() const;   // NULL gives 0
    double AsFloat() const;     // NULL gives 0
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Writing needs the dataset in edit or insert; an invalid QVariant (or '') writes Null.
    void setValue(const QVariant& value) const;
    void Clear() const { setValue({}); }
    // The value as stored (read or last applied); the current one for a row not yet stored.
    QVariant OldValue() const;
    QVariant NewValue() const { return Value(); }
    // Written since the record went into edit or insert.
    bool Modified() const;

    ProviderFlags providerFlags() const;
    void setProviderFlags(ProviderFlags flags) const;
    bool Required() const;
    void setRequired(bool required) const;
    // The mask the data controls show the value with; empty when none.
    QString DisplayFormat() const;
    void setDisplayFormat(const QString& mask) const;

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
    using Event = std::function<void(Query&)>;
    // What observers (data-aware controls, grid models) hear: `field` is the changed field's
    // index, or -1 for the whole record. Destroyed is the last word: the observer must forget the query.
    enum class Change { Opened, Closed, Scrolled, State, Field, Rows, Destroyed };
    using Observer = std::function<void(Change change, int field)>;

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

    // ---- Editing. Moving or closing while in edit or insert posts or cancels first, as noted.

    DataSetState State() const { return state_; }
    // A new row before the current one / after the last; the state becomes insert.
    void Insert();
    void Append();
    // Puts the current row into edit; on an empty dataset starts an insert.
    void Edit();
    // Checks required fields, runs the before-post event and keeps the row: written at once
    // without cached updates, into the change log with them. A failure keeps the state.
    void Post();
    // Drops what was written since Edit/Insert.
    void Cancel();
    // Removes the current row (at once, or into the change log).
    void Delete();
    // A field was written since Edit/Insert.
    bool Modified() const { return modified_; }

    // Update settings: the table written and its key fields (they get the in-key flag on open).
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    const QString& updateTable() const { return updateTable_; }
    void setKeyFields(const QStringList& fields);

    void setCachedUpdates(bool on);
    bool CachedUpdates() const { return cachedUpdates_; }
    bool UpdatesPending() const;
    // Writes the change log in the order of the changes, in the session's transaction or in one
    // of its own. Raises on the first failed statement and on an UPDATE or DELETE that touches no
    // row; the log stays as it was.
    void ApplyUpdates();
    // Merges the applied changes: the log empties, the new values become the stored ones.
    void CommitUpdates();
    // Undoes every change of the log (and the current edit).
    void CancelUpdates();

    // Events. A before-event that throws stops the action.
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    // Called with each statement that applies an update, before it runs.
    std::function<void(const QString& sql, const Params& params)> StatementLog;
    // Called with each value written, before it is kept; may throw (checks by field type).
    std::function<void(const Field&, const QVariant&)> ValueCheck;

    int addObserver(Observer observer);
    void removeObserver(int id);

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
    void notify(Change change, int field = -1);
    // Posts a row in edit or insert before the cursor moves.
    void leaveRow();
    void scrollTo(int row, bool eof, bool bof);
    void setState(DataSetState state);
    void insertRow(int at);
    // After the rows are read: the change log starts empty, the state is browse, the events run.
    void opened();
    void writeValue(int field, const QVariant& value);

    enum class RowStatus { Unmodified, Modified, Inserted };
    struct RowState {
        RowStatus status = RowStatus::Unmodified;
        QVariantList stored;  // the stored values of a modified row
        quint64 order = 0;    // place in the change log
    };
    struct DeletedRow {
        QVariantList stored;
        quint64 order = 0;
        int row = 0;          // where it stood
    };
    ProviderFlags flagsOf(int field) const;
    void applyRow(const QVariantList& stored, const QVariantList* current, RowStatus status);

    DataSetState state_ = DataSetState::Inactive;
    QVariantList beforeEdit_;
    bool modified_ = false;
    QSet<int> modifiedFields_;
    QString updateTable_;
    QStringList keyFields_;
    QHash<QString, ProviderFlags> flags_;  // by upper-case name; default in-update and in-where
    QSet<QString> required_;
    QHash<QString, QString> displayFormats_;  // by upper-case name
    bool cachedUpdates_ = false;
    QList<RowState> rowStates_;            // beside result_.rows
    QList<DeletedRow> deleted_;
    quint64 changeOrder_ = 0;
    QHash<int, Observer> observers_;
    int nextObserver_ = 0;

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
