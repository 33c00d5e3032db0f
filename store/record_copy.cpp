// Record copies between two open tables, value by value through the library's own values.

#include "store/table_impl.h"

namespace store {

using filter::quoteIdent;

namespace {

// Tells whether a field of type `field` can hold a value read as `as` with no conversion: Integer
// and AutoInc accept each other, Text and Memo accept each other, and Boolean accepts only
// Boolean. The return after the switch covers a value outside the enum.
bool holds(FieldType field, FieldType as) {
    switch (as) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return field == FieldType::Integer || field == FieldType::AutoInc;
    case FieldType::Boolean:
        return field == FieldType::Boolean;
    case FieldType::Text:
    case FieldType::Memo:
        return field == FieldType::Text || field == FieldType::Memo;
    }
    return false;
}

} // namespace

// Holds references to both tables, so both must outlive the copy. Column i of `read` feeds
// parameter i+1 of `write`, and `fields` keeps that same order.
struct RecordCopy::Impl {
    Impl(const Table& s, Table& t) : source(s), target(t) {}
    const Table& source;
    Table& target;
    struct Field {
        FieldType as;
        // Indexes into the source's and the target's field lists, resolved once in the
        // constructor.
        int from, to; // field indexes
        // Source and target fields both of the kind read: the library's value is copied as it
        // is. Otherwise it goes the way of the getters and setters, conversions and errors
        // included.
        bool direct;
    };
    QList<Field> fields;
    Stmt read, write;
};

// Both tables must be open. Each name goes through requireField, which tries the exact spelling
// first and then ignores case, and fails on an unknown name. A field copies directly only when
// both ends hold `as`. For example, a Memo source read as Text into a Text target copies directly,
// while an Integer source read as Text does not.
RecordCopy::RecordCopy(const Table& source, Table& target, const QList<FieldCopy>& fields)
    : d(std::make_unique<Impl>(source, target)) {
    Table::Impl& from = *source.d;
    Table::Impl& to = *target.d;
    from.requireOpen();
    to.requireOpen();
    QStringList read, write, marks;
    for (const FieldCopy& f : fields) {
        const int i = from.requireField(f.source), o = to.requireField(f.target);
        read.push_back(quoteIdent(from.fields[i].name));
        write.push_back(quoteIdent(to.fields[o].name));
        marks.push_back(QStringLiteral("?"));
        d->fields.push_back(
            {f.as, i, o, holds(from.fields[i].type, f.as) && holds(to.fields[o].type, f.as)});
    }
    // Both statements are prepared here once and reused by every append. Only the listed target
    // columns are written, so the others stay empty.
    from.prepare(
        d->read,
        QStringLiteral("SELECT %1 FROM records WHERE rowid=?").arg(read.join(QStringLiteral(", "))),
        QStringLiteral("read"));
    to.prepare(d->write,
               QStringLiteral("INSERT INTO records (%1) VALUES (%2)")
                   .arg(write.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               QStringLiteral("write to"));
}

RecordCopy::~RecordCopy() = default;

// The target must be in browse state, so no record is half edited. The source only has to be open
// and have a current record.
void RecordCopy::append() {
    Table::Impl& from = *d->source.d;
    Table::Impl& to = *d->target.d;
    to.requireBrowse();
    to.ensureKeys();
    // A rowid below zero means the source has no current record, for example because it is empty.
    const qint64 rowid = from.currentRowid();
    if (rowid < 0)
        from.fail(QStringLiteral("Table \"%1\" has no record to copy").arg(from.bare()));
    sqlite3_stmt* read = d->read.get();
    sqlite3_stmt* write = d->write.get();
    // `reading` spans the whole write block, so text bound with SQLITE_STATIC still points into
    // the read row when the write steps.
    StmtUse reading{read};
    sqlite3_bind_int64(read, 1, rowid);
    int rc = sqlite3_step(read);
    // No row for a rowid the cursor holds means the record left the file after the keys were read.
    if (rc == SQLITE_DONE)
        from.fail(QStringLiteral("A record of table file \"%1\" was removed by another program")
                      .arg(from.bare()));
    if (rc != SQLITE_ROW)
        from.failSql(rc, QStringLiteral("read"));
    {
        StmtUse writing{write};
        for (int i = 0; i < d->fields.size(); ++i) {
            const Impl::Field& f = d->fields[i];
            // This path takes the value through the getters: asInteger, asBoolean or asText turn a
            // null into 0, false or an empty text, and "abc" read as Integer into 0. The target's
            // convert then applies the same rules a setter would.
            if (!f.direct) {
                const QVariant v = from.column(read, i, from.fields[f.from].type);
                const QVariant as = f.as == FieldType::Boolean ? QVariant(v.toBool())
                                    : f.as == FieldType::Text || f.as == FieldType::Memo
                                        ? QVariant(v.toString())
                                        : QVariant(v.toInt());
                Table::Impl::bind(write, i + 1, to.convert(f.to, as));
                continue;
            }
            const bool empty = sqlite3_column_type(read, i) == SQLITE_NULL;
            switch (f.as) {
            case FieldType::Integer:
            case FieldType::AutoInc:
                // An empty field reads 0, and an integer is 32 bits.
                sqlite3_bind_int64(write, i + 1, empty ? 0 : qint32(sqlite3_column_int64(read, i)));
                break;
            case FieldType::Boolean:
                // Any nonzero value is stored as 1 and an empty one as 0, the 0/1 form Boolean
                // fields keep.
                sqlite3_bind_int64(write, i + 1, !empty && sqlite3_column_int64(read, i) != 0);
                break;
            case FieldType::Text:
            case FieldType::Memo: {
                // An empty text is stored as an empty field. The text stays valid until the
                // read is reset, after the write.
                const auto* text = sqlite3_column_text(read, i);
                const int size = sqlite3_column_bytes(read, i);
                if (empty || size == 0)
                    sqlite3_bind_null(write, i + 1);
                else
                    sqlite3_bind_text(write, i + 1, reinterpret_cast<const char*>(text), size,
                                      SQLITE_STATIC);
                break;
            }
            }
        }
        // One step inserts the one row. Any other result than SQLITE_DONE leaves the target
        // unchanged.
        rc = sqlite3_step(write);
        if (rc != SQLITE_DONE)
            to.failSql(rc, QStringLiteral("write to"));
    }
    // The target learns the new rowid and marks its buffer stale, so the new current record is
    // read on next access. The empty field name tells bound controls that the whole record
    // changed.
    to.inserted(sqlite3_last_insert_rowid(to.db));
    to.loaded = false;
    Q_EMIT d->target.dataChanged(QString());
}

} // namespace store
