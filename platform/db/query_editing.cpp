// Editing of Query: states, field writes, the change log and the statements that apply it.
#include "db/query.h"

#include "db/identifiers.h"
#include "db/session.h"
#include "db/value.h"

namespace platform::db {

namespace {

// An invalid QVariant and a null one that still carries a type both count as NULL.
bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Values compared as the database would hold them.
bool sameValue(const QVariant& a, const QVariant& b) {
    const QVariant x = toStorage(a);
    const QVariant y = toStorage(b);
    // Two NULLs are equal here, unlike in SQL, so a field that was NULL and stays NULL adds
    // nothing to an UPDATE.
    if (isNull(x) || isNull(y))
        return isNull(x) && isNull(y);
    const bool xText = x.typeId() == QMetaType::QString || x.typeId() == QMetaType::QByteArray;
    const bool yText = y.typeId() == QMetaType::QString || y.typeId() == QMetaType::QByteArray;
    // With no text on either side the values compare as numbers: an integer 5 and a double 5.0 are
    // equal and cause no write. As soon as one side is text, QVariant's own comparison decides.
    if (!xText && !yText)
        return x.toDouble() == y.toDouble();
    return x == y;
}

// A column name for the statements: a plain identifier as it is, anything else quoted.
QString columnSql(const QString& name) { return isIdentifier(name) ? name : quoteIdentifier(name); }

// A written value in the field's type.
QVariant typed(const QVariant& value, FieldType type) {
    // Empty text becomes NULL whatever the field's type, String and Blob included.
    if (isNull(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return {};
    switch (type) {
    case FieldType::Integer: {
        // A double with a fraction is kept rather than cut: 2.5 stays the double 2.5, while 2.0
        // becomes the integer 2.
        if (value.typeId() == QMetaType::Double) {
            const double d = value.toDouble();
            if (d != double(qint64(d)))
                return d;
            return qint64(d);
        }
        // A value that does not convert throws here, before writeValue() has stored anything, so
        // the row keeps its old value.
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor inteiro válido.").arg(value.toString()));
        return n;
    }
    case FieldType::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor numérico válido.").arg(value.toString()));
        return d;
    }
    case FieldType::Date:
    case FieldType::DateTime:
        // A bare date becomes midnight of that day, so the row holds a QDateTime whether or not a
        // time was given.
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        if (value.typeId() == QMetaType::QString) {
            if (auto d = parseStorageDate(value.toString()))
                return *d;
            throw Error(QStringLiteral("'%1' não é uma data válida.").arg(value.toString()));
        }
        return value.toDateTime();
    case FieldType::String:
        return value.typeId() == QMetaType::QString ? value : QVariant(value.toString());
    case FieldType::Blob:
        return value;
    }
    return value;
}

}  // namespace

// ---- Field

void Field::setValue(const QVariant& value) const { const_cast<Query*>(query_)->writeValue(index_, value); }

// The value the database is taken to hold. For a row with a cached change that is the copy from
// before its first change, even during a later edit; an inserted row has no older value and gives
// the current one. Otherwise an open edit gives the copy taken by Edit().
QVariant Field::OldValue() const {
    query_->requireActive();
    const int row = query_->row_;
    if (row < 0)
        return {};
    const auto& state = query_->rowStates_[row];
    if (state.status == Query::RowStatus::Modified)
        return state.stored.value(index_);
    if (state.status == Query::RowStatus::Inserted)
        return Value();
    if (query_->state_ == DataSetState::Edit)
        return query_->beforeEdit_.value(index_);
    return Value();
}

// Counts writes since the current Edit or Insert began, even when the same value was written
// again; Post() and Cancel() clear the set.
bool Field::Modified() const { return query_->modifiedFields_.contains(index_); }

ProviderFlags Field::providerFlags() const { return query_->flagsOf(index_); }

// Flags, required marks and display formats are kept under the upper-case column name, not the
// index, so columns that share a name share these settings.
void Field::setProviderFlags(ProviderFlags flags) const {
    const_cast<Query*>(query_)->flags_.insert(FieldName().toUpper(), flags);
}

bool Field::Required() const { return query_->required_.contains(FieldName().toUpper()); }

void Field::setRequired(bool required) const {
    auto& set = const_cast<Query*>(query_)->required_;
    if (required)
        set.insert(FieldName().toUpper());
    else
        set.remove(FieldName().toUpper());
}

QString Field::DisplayFormat() const { return query_->displayFormats_.value(FieldName().toUpper()); }

void Field::setDisplayFormat(const QString& mask) const {
    const_cast<Query*>(query_)->displayFormats_.insert(FieldName().toUpper(), mask);
}

// ---- Query

ProviderFlags Query::flagsOf(int field) const {
    // Flags set for a field replace the defaults as a whole: a key field given flags without InKey
    // no longer takes part in the WHERE clause, even though setKeyFields() names it.
    const QString name = result_.columns[field].name.toUpper();
    const auto it = flags_.constFind(name);
    if (it != flags_.constEnd())
        return *it;
    for (const QString& key : keyFields_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return ProviderFlag::InUpdate | ProviderFlag::InWhere | ProviderFlag::InKey;
    return ProviderFlag::InUpdate | ProviderFlag::InWhere;
}

void Query::setKeyFields(const QStringList& fields) { keyFields_ = fields; }

void Query::setCachedUpdates(bool on) {
    if (on == cachedUpdates_)
        return;
    // Pending changes must be applied or cancelled first. With caching off, Post() compares a row
    // only with its state before that edit and then resets its log entry, so earlier cached
    // changes of the row would be lost to the database.
    if (!on && UpdatesPending())
        throw Error(QStringLiteral("Há alterações pendentes no conjunto de dados."));
    cachedUpdates_ = on;
}

// Returns the id that removeObserver() takes. Ids start after the initial counter value and are
// not reused.
int Query::addObserver(Observer observer) {
    observers_.insert(++nextObserver_, std::move(observer));
    return nextObserver_;
}

void Query::removeObserver(int id) { observers_.remove(id); }

void Query::notify(Change change, int field) {
    // A copy: an observer may add or remove observers.
    const auto observers = observers_;
    for (const auto& o : observers)
        o(change, field);
}

// Observers are told even when the state stays the same, as at the end of a cancelled insert.
void Query::setState(DataSetState state) {
    state_ = state;
    notify(Change::State);
}

// Posts an open edit before the query moves to another row. If Post() throws, the caller stops too
// and the row stays open for editing.
void Query::leaveRow() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        Post();
}

void Query::writeValue(int field, const QVariant& value) {
    requireActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw Error(QStringLiteral("O conjunto de dados não está em modo de edição ou inserção."));
    const Field f = Fields(field);
    // A value with no valid storage form is written as NULL; the rest is converted to the column's
    // type.
    const QVariant v = typed(toStorage(value).isValid() ? value : QVariant(), result_.columns[field].type);
    // The check sees the converted value and runs before the row changes, so throwing from it
    // rejects the write and leaves the row and the modified marks as they were.
    if (ValueCheck)
        ValueCheck(f, v);
    result_.rows[row_][field] = v;
    modified_ = true;
    modifiedFields_.insert(field);
    notify(Change::Field, field);
}

void Query::Insert() {
    requireActive();
    requireScrollable();
    leaveRow();
    // The new row goes in front of the current one, or to the start when there is no current row.
    insertRow(row_ < 0 ? 0 : row_);
}

void Query::Append() {
    requireActive();
    requireScrollable();
    leaveRow();
    insertRow(int(result_.rows.size()));
}

void Query::insertRow(int at) {
    // Runs before anything has changed, so a handler can stop the insert by throwing.
    if (BeforeInsert)
        BeforeInsert(*this);
    // The new row holds a NULL for each column. rowStates_ runs parallel to the rows, index by
    // index, so an insert or removal in one must be matched in the other.
    result_.rows.insert(at, QVariantList(result_.columns.size()));
    RowState inserted;
    // The order stays 0 until Post() logs the row, which is how Post() tells a new row from one it
    // has already logged.
    inserted.status = RowStatus::Inserted;
    rowStates_.insert(at, inserted);
    row_ = at;
    eof_ = bof_ = false;
    beforeEdit_.clear();
    modified_ = false;
    modifiedFields_.clear();
    notify(Change::Rows);
    setState(DataSetState::Insert);
    if (AfterInsert)
        AfterInsert(*this);
}

void Query::Edit() {
    requireActive();
    requireScrollable();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    // With no row to edit, editing turns into inserting, and the insert events run in place of the
    // edit events.
    if (result_.rows.isEmpty() || row_ < 0) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    // The copy that Cancel() puts back, OldValue() reads and Post() compares with. It must be
    // taken before the first write.
    beforeEdit_ = result_.rows[row_];
    modified_ = false;
    modifiedFields_.clear();
    setState(DataSetState::Edit);
    if (AfterEdit)
        AfterEdit(*this);
}

void Query::Post() {
    requireActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // The state is still Edit or Insert here, so a handler can fill in fields, and the required
    // check below sees what it wrote.
    if (BeforePost)
        BeforePost(*this);
    for (int c = 0; c < result_.columns.size(); ++c)
        if (required_.contains(result_.columns[c].name.toUpper()) && isNull(result_.rows[row_][c]))
            throw Error(QStringLiteral("O campo '%1' deve ter um valor.").arg(result_.columns[c].name));
    RowState& rowState = rowStates_[row_];
    // Without caching the statement runs now. If it throws, the state, the copy and the modified
    // marks remain, so the user can correct the row or cancel.
    if (!cachedUpdates_) {
        if (state_ == DataSetState::Insert)
            applyRow({}, &result_.rows[row_], RowStatus::Inserted);
        else
            applyRow(beforeEdit_, &result_.rows[row_], RowStatus::Modified);
        // The database now holds the row, so it counts as unmodified, a freshly inserted one
        // included.
        rowState = RowState();
    } else if (rowState.status == RowStatus::Unmodified) {
        // The first cached change of a row keeps the values from before it and takes the next
        // number in the log. Later edits leave both alone, so several posts end in one UPDATE from
        // the original values to the latest.
        rowState.status = RowStatus::Modified;
        rowState.stored = beforeEdit_;
        rowState.order = ++changeOrder_;
    } else if (rowState.order == 0) {
        // A new row posted for the first time takes its number here. Editing it again changes
        // nothing in the log: it stays one INSERT with its latest values.
        rowState.order = ++changeOrder_;
    }
    beforeEdit_.clear();
    modified_ = false;
    modifiedFields_.clear();
    setState(DataSetState::Browse);
    if (AfterPost)
        AfterPost(*this);
}

void Query::Cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    if (state_ == DataSetState::Insert) {
        result_.rows.removeAt(row_);
        rowStates_.removeAt(row_);
        // Removing a row in the middle leaves row_ on the one that followed it. After an append to
        // three rows row_ is 3, and it falls back to 2; when no row is left it becomes -1.
        if (row_ >= result_.rows.size())
            row_ = int(result_.rows.size()) - 1;
        eof_ = bof_ = result_.rows.isEmpty();
        // Set before the observers hear of the rows, so none of them finds the query in Insert
        // state with the new row already gone.
        state_ = DataSetState::Browse;
        notify(Change::Rows);
    } else {
        result_.rows[row_] = beforeEdit_;
        notify(Change::Field);
    }
    beforeEdit_.clear();
    modified_ = false;
    modifiedFields_.clear();
    setState(DataSetState::Browse);
    if (AfterCancel)
        AfterCancel(*this);
}

void Query::Delete() {
    requireActive();
    requireScrollable();
    // A row still being inserted has not been posted, so deleting it is the same as cancelling it,
    // and the delete events do not run.
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (result_.rows.isEmpty() || row_ < 0)
        throw Error(QStringLiteral("Operação não permitida em um conjunto de dados vazio."));
    // Drops the unposted writes first, so the values kept for the DELETE are not those of a
    // half-finished edit.
    if (state_ == DataSetState::Edit)
        Cancel();
    if (BeforeDelete)
        BeforeDelete(*this);
    RowState& rowState = rowStates_[row_];
    // A row with cached changes is located by the values the database still holds, not by the
    // edited ones; otherwise a changed key would miss it.
    const QVariantList stored = rowState.status == RowStatus::Modified ? rowState.stored : result_.rows[row_];
    // The statement comes before the removal, so a failed DELETE leaves the row in place. With
    // caching, an inserted row leaves no trace, because the database never received it.
    if (!cachedUpdates_) {
        applyRow(stored, nullptr, RowStatus::Unmodified);
    } else if (rowState.status != RowStatus::Inserted) {
        deleted_.append(DeletedRow{stored, ++changeOrder_, row_});
    }
    result_.rows.removeAt(row_);
    rowStates_.removeAt(row_);
    if (row_ >= result_.rows.size())
        row_ = int(result_.rows.size()) - 1;
    eof_ = bof_ = result_.rows.isEmpty();
    notify(Change::Rows);
    if (AfterDelete)
        AfterDelete(*this);
}

// Rows in an unfinished insert count as pending; an edit of an unmodified row counts only once it
// is posted.
bool Query::UpdatesPending() const {
    if (!deleted_.isEmpty())
        return true;
    for (const RowState& s : rowStates_)
        if (s.status != RowStatus::Unmodified)
            return true;
    return false;
}

// One row's statement: INSERT when `status` is Inserted, UPDATE when Modified, DELETE when
// `current` is null. An UPDATE writes the in-update fields whose value changed, located by the
// in-key fields; an INSERT the in-update fields that hold a value.
void Query::applyRow(const QVariantList& stored, const QVariantList* current, RowStatus status) {
    if (!session_)
        throw Error(QStringLiteral("Consulta sem banco de dados."));
    if (updateTable_.isEmpty())
        throw Error(QStringLiteral("Tabela de atualização não definida."));
    const QString table = requireIdentifier(updateTable_);
    Params params;
    int n = 0;
    // Stores the value under the next parameter name and returns its placeholder. An UPDATE of one
    // field with one key reads: SET NAME = :P1 WHERE ID = :P2.
    const auto bind = [&params, &n](const QVariant& value) {
        const QString name = QStringLiteral("P%1").arg(++n);
        params.set(name, value);
        return QLatin1Char(':') + name;
    };
    const auto where = [&]() {
        QStringList terms;
        for (int c = 0; c < result_.columns.size(); ++c) {
            // Key terms use the stored values, so a row whose key was edited is still found under
            // its old key.
            if (!(flagsOf(c) & ProviderFlag::InKey))
                continue;
            const QString column = columnSql(result_.columns[c].name);
            // A comparison with NULL by the equals sign is not true in SQL, so a NULL key needs IS
            // NULL.
            if (isNull(stored.value(c)))
                terms << column + QStringLiteral(" IS NULL");
            else
                terms << column + QStringLiteral(" = ") + bind(stored.value(c));
        }
        // Without a key field the statement could not be tied to one row, so it is refused.
        if (terms.isEmpty())
            throw Error(QStringLiteral("Nenhum campo chave definido para atualizar %1.").arg(updateTable_));
        return terms.join(QStringLiteral(" AND "));
    };

    QString sql;
    if (current == nullptr) {
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where());
    } else if (status == RowStatus::Inserted) {
        QStringList columns, values;
        for (int c = 0; c < result_.columns.size(); ++c) {
            // NULL fields are left out of the INSERT, which lets the table's column defaults
            // apply.
            if (!(flagsOf(c) & ProviderFlag::InUpdate) || isNull(current->value(c)))
                continue;
            columns << columnSql(result_.columns[c].name);
            values << bind(current->value(c));
        }
        if (columns.isEmpty())
            throw Error(QStringLiteral("Nenhum campo a gravar em %1.").arg(updateTable_));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (int c = 0; c < result_.columns.size(); ++c) {
            if (!(flagsOf(c) & ProviderFlag::InUpdate) || sameValue(stored.value(c), current->value(c)))
                continue;
            sets << columnSql(result_.columns[c].name) + QStringLiteral(" = ") + bind(current->value(c));
        }
        // A row posted without a real change sends nothing and skips the check for a missing
        // record.
        if (sets.isEmpty())
            return;
        const QString assignments = sets.join(QStringLiteral(", "));
        // All parts are filled in by one call of arg(), so a percent sign with a digit inside a
        // quoted name is not taken for a placeholder.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, assignments, where());
    }
    // Logged before it runs, so a statement that fails is in the log as well.
    if (StatementLog)
        StatementLog(sql, params);
    const int touched = session_->execute(sql, params);
    // No row touched means no row has the stored key any more. A DELETE arrives with status
    // Unmodified and is checked too.
    if (touched == 0 && status != RowStatus::Inserted)
        throw Error(QStringLiteral("O registro não foi encontrado em %1: foi alterado ou excluído por outro usuário.")
                        .arg(updateTable_));
}

// Sends the cached changes but keeps the log. CommitUpdates() must follow once they are final, or
// the next call would send them again; after a failure the log is intact for another try.
void Query::ApplyUpdates() {
    requireActive();
    leaveRow();
    struct Step {
        quint64 order;
        int row;       // -1 for a deleted row
        int deleted;   // index into deleted_
    };
    QList<Step> steps;
    for (int r = 0; r < rowStates_.size(); ++r)
        if (rowStates_[r].status != RowStatus::Unmodified)
            steps.append({rowStates_[r].order, r, -1});
    for (int d = 0; d < deleted_.size(); ++d)
        steps.append({deleted_[d].order, -1, d});
    if (steps.isEmpty())
        return;
    // Changes run in the order they were first made, so a row deleted to free a key goes before a
    // later insert that uses that key.
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
    // Inside a transaction of the caller neither commit nor rollback happens here; after a failure
    // the caller decides about the statements already run.
    const bool own = !session_->inTransaction();
    if (own)
        session_->begin();
    try {
        for (const Step& step : steps) {
            if (step.row < 0)
                applyRow(deleted_[step.deleted].stored, nullptr, RowStatus::Unmodified);
            else
                applyRow(rowStates_[step.row].stored, &result_.rows[step.row], rowStates_[step.row].status);
        }
        if (own)
            session_->commit();
    } catch (...) {
        // The transaction may already have ended by the time the error arrives, so it is rolled
        // back only when still open.
        if (own && session_->inTransaction())
            session_->rollback();
        throw;
    }
}

// Takes the current rows as the new baseline without touching the database.
void Query::CommitUpdates() {
    requireActive();
    for (RowState& s : rowStates_)
        s = RowState();
    deleted_.clear();
}

void Query::CancelUpdates() {
    requireActive();
    // An unfinished insert or edit goes first, so what remains is just the posted changes in the
    // log.
    Cancel();
    // Newest first, so each row goes back where it stood.
    for (int r = int(rowStates_.size()) - 1; r >= 0; --r) {
        if (rowStates_[r].status == RowStatus::Inserted) {
            result_.rows.removeAt(r);
            rowStates_.removeAt(r);
        } else if (rowStates_[r].status == RowStatus::Modified) {
            result_.rows[r] = rowStates_[r].stored;
            rowStates_[r] = RowState();
        }
    }
    std::sort(deleted_.begin(), deleted_.end(), [](const DeletedRow& a, const DeletedRow& b) { return a.order > b.order; });
    for (const DeletedRow& d : deleted_) {
        // Deleting A and then B from A, B, C records position 0 for both. B goes back first, then
        // A in front of it, which gives A, B, C again. The bound keeps the position valid when
        // inserted rows have gone.
        const int at = qBound(0, d.row, int(result_.rows.size()));
        result_.rows.insert(at, d.stored);
        rowStates_.insert(at, RowState());
    }
    deleted_.clear();
    if (row_ >= result_.rows.size())
        row_ = int(result_.rows.size()) - 1;
    // If no row was left before the deleted ones came back, the first row becomes the current one.
    if (row_ < 0 && !result_.rows.isEmpty())
        row_ = 0;
    eof_ = bof_ = result_.rows.isEmpty();
    notify(Change::Rows);
}

}  // namespace platform::db
