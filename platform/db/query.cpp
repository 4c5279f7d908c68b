/*
 * Runs a query's SQL and moves a cursor over the rows, which are either read whole or, in
 * forward-only mode, fetched singly from a session cursor. Open() fills result_ and lets opened()
 * reset the edit state; a Field then reads the current row through its query. Changing the SQL,
 * the session or the direction closes the query first. Moves within a whole result go through
 * leaveRow() and then scrollTo(), which sets the position and runs the scroll events.
 */
#include "db/query.h"

#include "db/db_error.h"
#include "db/session.h"
#include "db/value.h"
#include "text/display.h"

namespace platform::db {

// ---- SqlLines

void SqlLines::setText(const QString& text) {
    QString normalized = text;
    // Keeps carriage returns from ending up at the end of each line after the split. An empty text
    // gives one empty line, not zero lines.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setLines(normalized.split(QLatin1Char('\n')));
}

void SqlLines::setLines(const QStringList& lines) {
    // Closing comes before the change here and in the methods below, so close handlers still see
    // the old SQL, and a handler that throws leaves the lines untouched.
    owner_->Close();
    lines_ = lines;
}

void SqlLines::add(const QString& line) {
    owner_->Close();
    lines_.append(line);
}

void SqlLines::insert(int index, const QString& line) {
    owner_->Close();
    lines_.insert(index, line);
}

void SqlLines::remove(int index) {
    owner_->Close();
    lines_.removeAt(index);
}

void SqlLines::truncate(int index) {
    owner_->Close();
    // Without this test, an index past the end would make resize() add empty lines.
    if (index < lines_.size())
        lines_.resize(index);
}

void SqlLines::clear() {
    owner_->Close();
    lines_.clear();
}

// ---- Field

QVariant Field::Value() const {
    // A closed query throws, while an open one without rows gives Null.
    query_->requireActive();
    if (query_->row_ < 0)
        return {};
    return query_->value(query_->row_, index_);
}

bool Field::IsNull() const {
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QString Field::AsString() const {
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return text::displayText(v);
}

qint64 Field::AsInteger() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    // Doubles are rounded, so 2.5 gives 3, but a text such as "2.5" fails the conversion below and
    // throws.
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble());
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor inteiro válido (campo %2).").arg(v.toString(), FieldName()));
    return n;
}

double Field::AsFloat() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor numérico válido (campo %2).").arg(v.toString(), FieldName()));
    return n;
}

QDateTime Field::AsDateTime() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (auto d = parseStorageDate(v.toString()))
        return *d;
    throw Error(QStringLiteral("'%1' não é uma data válida (campo %2).").arg(v.toString(), FieldName()));
}

QByteArray Field::AsBytes() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return {};
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

// ---- Query

Query::Query(Session* session) : session_(session), sql_(this) {}

// setText() calls back into Close() on this query, which works because the delegated constructor
// has finished and the query is inactive.
Query::Query(Session* session, const QString& sql) : Query(session) { sql_.setText(sql); }

// Close() is not called, so the close events do not run; observers hear only Destroyed.
Query::~Query() { notify(Change::Destroyed); }

void Query::setUniDirectional(bool forwardOnly) {
    Close();
    uniDirectional_ = forwardOnly;
}

void Query::requireScrollable() const {
    if (uniDirectional_)
        throw Error(QStringLiteral("Operação não permitida em um conjunto de dados unidirecional."));
}

// forwardRow_ is 1 even when the forward-only result is empty, so row_ has to be tested to give 0.
int Query::RecNo() const { return uniDirectional_ ? (row_ < 0 ? 0 : forwardRow_) : row_ + 1; }

void Query::setSession(Session* session) {
    Close();
    session_ = session;
}

void Query::requireActive() const {
    if (!active_)
        throw Error(QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

void Query::Open() {
    if (active_)
        return;
    if (!session_)
        throw Error(QStringLiteral("Consulta sem banco de dados."));
    // Runs before the SQL and the parameters are read, so the handler can still change them.
    if (BeforeOpen)
        BeforeOpen(*this);
    if (uniDirectional_) {
        cursor_ = session_->cursor(sql_.text(), params_);
        result_ = ResultSet();
        result_.columns = cursor_->columns();
        QVariantList row;
        // The first row is read ahead so that Eof() and IsEmpty() are right before any call of
        // Next(). result_ never holds more than this one row in forward-only mode, and row_ stays
        // 0.
        if (cursor_->next(row))
            result_.rows.append(std::move(row));
        active_ = true;
        ++generation_;
        row_ = result_.rows.isEmpty() ? -1 : 0;
        eof_ = result_.rows.isEmpty();
        bof_ = true;
        forwardRow_ = 1;
        opened();
        return;
    }
    // If this throws, active_ is still false and the query stays closed.
    result_ = session_->run(sql_.text(), params_);
    active_ = true;
    // A new number for each opening makes bookmarks taken from an earlier result invalid.
    ++generation_;
    row_ = result_.rows.isEmpty() ? -1 : 0;
    eof_ = result_.rows.isEmpty();
    bof_ = true;
    opened();
}

void Query::opened() {
    // One state per row, in the same order as result_.rows.
    rowStates_ = QList<RowState>(result_.rows.size());
    deleted_.clear();
    state_ = DataSetState::Browse;
    notify(Change::Opened);
    if (AfterOpen)
        AfterOpen(*this);
}

void Query::Close() {
    if (!active_)
        return;
    if (BeforeClose)
        BeforeClose(*this);
    // An unfinished edit is dropped, not posted, and this must happen while the query is still
    // active and its rows are in place.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        Cancel();
    active_ = false;
    state_ = DataSetState::Inactive;
    cursor_.reset();
    result_ = ResultSet();
    rowStates_.clear();
    deleted_.clear();
    row_ = -1;
    eof_ = bof_ = true;
    notify(Change::Closed);
    if (AfterClose)
        AfterClose(*this);
}

void Query::Reopen() {
    Close();
    Open();
}

void Query::ExecSQL() {
    Close();
    if (!session_)
        throw Error(QStringLiteral("Consulta sem banco de dados."));
    rowsAffected_ = session_->run(sql_.text(), params_).rowsAffected;
}

void Query::First() {
    requireActive();
    // On the first row the call is accepted and does nothing, so a loop that begins with First()
    // also works forward only. Once Next() has moved on, it throws.
    if (uniDirectional_ && forwardRow_ > 1)
        requireScrollable();
    if (uniDirectional_)
        return;
    leaveRow();
    scrollTo(result_.rows.isEmpty() ? -1 : 0, result_.rows.isEmpty(), true);
}

void Query::Next() {
    requireActive();
    if (uniDirectional_) {
        QVariantList row;
        // An exhausted cursor is not asked again. At the end the last row stays in result_ and can
        // still be read. No scroll events run and observers are not told on this path.
        if (!eof_ && cursor_->next(row)) {
            result_.rows[0] = std::move(row);
            ++forwardRow_;
            bof_ = false;
        } else {
            eof_ = true;
        }
        return;
    }
    leaveRow();
    if (row_ + 1 < result_.rows.size())
        scrollTo(row_ + 1, false, false);
    else
        scrollTo(row_, true, bof_);
}

void Query::Prior() {
    requireActive();
    requireScrollable();
    leaveRow();
    if (row_ > 0)
        scrollTo(row_ - 1, false, false);
    else
        scrollTo(row_, eof_, true);
}

void Query::Last() {
    requireActive();
    requireScrollable();
    leaveRow();
    const bool empty = result_.rows.isEmpty();
    // With no rows this gives -1, the value of row_ for no current row. Otherwise Eof stays false
    // until Next() tries to go further.
    scrollTo(int(result_.rows.size()) - 1, empty, empty);
}

void Query::scrollTo(int row, bool eof, bool bof) {
    if (BeforeScroll)
        BeforeScroll(*this);
    // Observers hear only of a changed row, while both scroll events run even if just the flags
    // change. A BeforeScroll that throws leaves the position as it was.
    const bool moved = row != row_;
    row_ = row;
    eof_ = eof;
    bof_ = bof;
    if (moved)
        notify(Change::Scrolled);
    if (AfterScroll)
        AfterScroll(*this);
}

// A closed query reports both ends, so a loop that runs until Eof() stops at once.
bool Query::Eof() const { return !active_ || eof_; }

bool Query::Bof() const { return !active_ || bof_; }

bool Query::IsEmpty() const { return !active_ || result_.rows.isEmpty(); }

int Query::RecordCount() const {
    requireScrollable();
    return active_ ? int(result_.rows.size()) : 0;
}

void Query::MoveTo(int row) {
    requireActive();
    requireScrollable();
    if (row < 0 || row >= result_.rows.size())
        throw Error(QStringLiteral("Registro %1 fora do conjunto de dados.").arg(row + 1));
    // Going to the current row clears the end flags but neither posts an edit nor runs scroll
    // events.
    if (row == row_) {
        eof_ = bof_ = false;
        return;
    }
    leaveRow();
    scrollTo(row, false, false);
}

int Query::FieldCount() const { return int(result_.columns.size()); }

Field Query::Fields(int index) const {
    requireActive();
    if (index < 0 || index >= result_.columns.size())
        throw Error(QStringLiteral("Índice de campo fora dos limites: %1").arg(index));
    // The field points into result_.columns, so it must not be kept once the query closes.
    return Field(this, &result_.columns[index], index);
}

int Query::FieldIndex(const QString& name) const {
    // When several columns share a name, the first one is found.
    for (int i = 0; i < result_.columns.size(); ++i)
        if (result_.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Query::HasField(const QString& name) const { return FieldIndex(name) >= 0; }

Field Query::FieldByName(const QString& name) const {
    requireActive();
    const int i = FieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return Field(this, &result_.columns[i], i);
}

QVariant Query::value(int row, int column) const {
    // Bad indexes give Null instead of an error, and so does a closed query, whose result is
    // empty.
    if (row < 0 || row >= result_.rows.size() || column < 0 || column >= result_.columns.size())
        return {};
    return result_.rows[row][column];
}

bool Query::Locate(const QString& field, const QVariant& wanted) {
    requireActive();
    requireScrollable();
    const int c = FieldByName(field).Index();
    const QVariant key = toStorage(wanted);
    for (int r = 0; r < result_.rows.size(); ++r) {
        const QVariant v = toStorage(result_.rows[r][c]);
        const bool bothNull = (!v.isValid()) && (!key.isValid());
        // Two Nulls match here, unlike in SQL. Values that are not text are also compared as
        // numbers, so an integer 5 finds a stored 5.0.
        if (bothNull || (v.isValid() && key.isValid() && v == key) ||
            (v.isValid() && key.isValid() && v.typeId() != QMetaType::QString && key.typeId() != QMetaType::QString &&
             v.toDouble() == key.toDouble())) {
            MoveTo(r);
            return true;
        }
    }
    return false;
}

// A closed query gives row -1, which BookmarkValid() refuses.
Query::Bookmark Query::GetBookmark() const { return Bookmark{active_ ? row_ : -1, generation_}; }

bool Query::BookmarkValid(const Bookmark& bookmark) const {
    return active_ && bookmark.generation == generation_ && bookmark.row >= 0 && bookmark.row < result_.rows.size();
}

void Query::GotoBookmark(const Bookmark& bookmark) {
    requireScrollable();
    if (!BookmarkValid(bookmark))
        throw Error(QStringLiteral("Registro não encontrado."));
    MoveTo(bookmark.row);
}

}  // namespace platform::db
