/*
 * Implements data objects whose properties are described by a ClassInfo table, with one field per
 * property: a variant for plain values, owned pointers for objects and arrays of objects. The
 * setters check kind and class before they change anything. An object has at most one holder, so
 * giving it to another takes it out of the first, and deleting a holder deletes what it holds.
 * dumpObject walks the same tree through the read functions and prints it as indented text. No
 * lock guards the objects or the release observer.
 */
#include "platform/soap/remotable.h"

#include <stdexcept>

namespace platform::soap {

namespace {

// One observer at a time: setting another replaces it, and null turns the calls off.
ReleaseObserver g_releaseObserver = nullptr;

bool isObjectKind(PropertyKind kind) {
    return kind == PropertyKind::Record || kind == PropertyKind::RecordArray;
}

// The class an object stored in a property of `type` may have: the class itself or its
// element class.
bool fitsClass(const Remotable* object, const TypeInfo* type) {
    // Descriptions are compared by address, not by content.
    const ClassInfo& info = object->soapClassInfo();
    return &info == type || info.dataClass == type;
}

}  // namespace

// The exact type of each result matters as well as its value, because valueFitsKind compares
// variant alternatives: qint32(0) and qint64(0) are not interchangeable here.
ScalarValue defaultValueOf(PropertyKind kind) {
    switch (kind) {
    case PropertyKind::String:
    case PropertyKind::WideString: return QString();
    case PropertyKind::Int:
    case PropertyKind::Enumeration: return qint32(0);
    case PropertyKind::Long: return qint64(0);
    case PropertyKind::Short: return qint16(0);
    case PropertyKind::UnsignedByte: return quint8(0);
    case PropertyKind::Boolean: return false;
    case PropertyKind::Double: return 0.0;
    case PropertyKind::DateTime: return XSDateTime();
    case PropertyKind::Decimal: return XSDecimal();
    case PropertyKind::Variant: return QVariant();
    case PropertyKind::XmlDocument: return QDomDocument();
    // Enumeration values are kept as ordinals, so they share the integer types.
    case PropertyKind::IntArray:
    case PropertyKind::EnumArray: return QList<qint32>();
    case PropertyKind::StringArray: return QStringList();
    case PropertyKind::VariantArray: return QVariantList();
    case PropertyKind::ByteArray: return QByteArray();
    case PropertyKind::Record:
    case PropertyKind::RecordArray: return std::monostate();
    }
    return std::monostate();
}

bool valueFitsKind(const ScalarValue& value, PropertyKind kind) {
    // No conversion is tried: a qint32 offered to a Long property is refused although the number
    // would fit.
    return value.index() == defaultValueOf(kind).index();
}

// Keeps the address of info, which must outlive the object. Each field starts with the default of
// its kind, so reading before any set gives a value of the right type.
Remotable::Remotable(const ClassInfo& info) : info_(&info) {
    fields_.resize(static_cast<size_t>(info.propertyCount));
    for (int i = 0; i < info.propertyCount; ++i)
        fields_[static_cast<size_t>(i)].value = defaultValueOf(info.properties[i].kind);
}

// Releases the array items, then the single objects, then leaves its own holder, and calls the
// observer last.
Remotable::~Remotable() {
    for (int i = 0; i < info_->propertyCount; ++i) {
        if (info_->properties[i].kind != PropertyKind::RecordArray)
            continue;
        Field& f = field(i);
        for (qsizetype k = 0; k < f.objects.size(); ++k) {
            Remotable* item = f.objects[k];
            // The slot and the holder link are cleared before the delete. Otherwise the item's
            // destructor would call detachChild here, and the list would shrink under this loop.
            f.objects[k] = nullptr;
            if (item) {
                item->holder_ = nullptr;
                delete item;
            }
        }
        f.objects.clear();
    }
    for (int i = 0; i < info_->propertyCount; ++i) {
        if (info_->properties[i].kind != PropertyKind::Record)
            continue;
        Field& f = field(i);
        Remotable* object = f.object;
        f.object = nullptr;
        if (object) {
            object->holder_ = nullptr;
            delete object;
        }
    }
    // Still set only when the object is deleted directly and not by its holder; the holder must
    // forget it or it would delete it again.
    if (holder_)
        holder_->detachChild(this);
    // The object and array fields are already empty when the observer runs.
    if (g_releaseObserver)
        g_releaseObserver(*this);
}

const Remotable::Field& Remotable::field(int index) const {
    // The index functions go through this check, so a negative or too large index throws before
    // the tables are read.
    if (index < 0 || index >= info_->propertyCount)
        throw std::out_of_range("property index out of range");
    return fields_[static_cast<size_t>(index)];
}

Remotable::Field& Remotable::field(int index) {
    // Shares the range check of the const overload; casting const away is valid because this
    // object is not const.
    return const_cast<Field&>(std::as_const(*this).field(index));
}

const PropertyInfo& Remotable::property(int index) const {
    // Called for its range check alone.
    field(index);
    return info_->properties[index];
}

int Remotable::propertyIndex(QStringView name) const {
    const QByteArray utf8 = name.toUtf8();
    for (int i = 0; i < info_->propertyCount; ++i) {
        // The name must match exactly, including case; an unknown name gives -1.
        if (utf8 == info_->properties[i].name)
            return i;
    }
    return -1;
}

bool Remotable::isSpecified(int index) const {
    // A property without a Specified flag counts as specified from the start, the others once they
    // are set.
    return field(index).specified || !property(index).hasSpecified;
}

const ScalarValue& Remotable::valueAt(int index) const {
    return field(index).value;
}

void Remotable::setValueAt(int index, ScalarValue value) {
    const PropertyInfo& p = property(index);
    // Object kinds need their own test: their default is std::monostate, so an empty value would
    // pass valueFitsKind.
    if (isObjectKind(p.kind) || !valueFitsKind(value, p.kind))
        throw std::invalid_argument("value does not fit the property's type");
    Field& f = field(index);
    f.value = std::move(value);
    // Setting a value equal to the default still counts as specified.
    f.specified = true;
}

Remotable* Remotable::objectAt(int index) const {
    return field(index).object;
}

const QList<Remotable*>& Remotable::objectsAt(int index) const {
    return field(index).objects;
}

bool Remotable::isHeldBy(const Remotable* candidate) const {
    // Climbs from holder to holder up to the root. If A holds B and B holds C, C is held by both,
    // and A by neither.
    for (const Remotable* h = holder_; h; h = h->holder_) {
        if (h == candidate)
            return true;
    }
    return false;
}

void Remotable::adopt(Remotable* object) {
    // Leaving the former holder first keeps two holders from deleting one object. This also covers
    // a move between two properties of the same object.
    if (object->holder_)
        object->holder_->detachChild(object);
    object->holder_ = this;
}

void Remotable::detachChild(Remotable* child) {
    // An object sits in one slot at most, so the search ends at the first hit. The child is not
    // deleted; whoever detaches it takes it over.
    for (Field& f : fields_) {
        if (f.object == child) {
            f.object = nullptr;
            child->holder_ = nullptr;
            return;
        }
        // The array closes up: [a, b, c] without b becomes [a, c], with no null left behind.
        if (f.objects.removeOne(child)) {
            child->holder_ = nullptr;
            return;
        }
    }
}

void Remotable::setObjectAt(int index, Remotable* object) {
    const PropertyInfo& p = property(index);
    if (p.kind != PropertyKind::Record)
        throw std::invalid_argument("property does not hold an object");
    Field& f = field(index);
    // The same object again, or null over null, only marks the property as specified and deletes
    // nothing.
    if (object == f.object) {
        f.specified = true;
        return;
    }
    if (object) {
        if (!fitsClass(object, p.type))
            throw std::invalid_argument("object does not fit the property's type");
        // Taking in itself or one of its holders would close a ring, and the climb in isHeldBy
        // would not end.
        if (object == this || isHeldBy(object))
            throw std::invalid_argument("a data object cannot hold itself");
        // The object may come from inside the one being replaced; taking it out now keeps it from
        // being deleted along with that one below.
        adopt(object);
    }
    Remotable* previous = f.object;
    f.object = object;
    f.specified = true;
    if (previous) {
        // With the link cleared, the old object's destructor does not come back to detach itself
        // from here.
        previous->holder_ = nullptr;
        delete previous;
    }
}

void Remotable::setObjectsAt(int index, const QList<Remotable*>& objects) {
    const PropertyInfo& p = property(index);
    if (p.kind != PropertyKind::RecordArray)
        throw std::invalid_argument("property does not hold an array of objects");
    const TypeInfo* itemType = itemTypeOf(p.type);
    // The whole list is checked before anything changes, so a throw leaves the array and the items
    // as they were. Null items are allowed and may repeat.
    for (qsizetype k = 0; k < objects.size(); ++k) {
        Remotable* item = objects[k];
        if (!item)
            continue;
        if (!fitsClass(item, itemType))
            throw std::invalid_argument("item does not fit the array's type");
        if (item == this || isHeldBy(item))
            throw std::invalid_argument("a data object cannot hold itself");
        // indexOf gives the first position: in [a, b, a] the last item has k = 2 but index 0 and
        // is refused. Held twice, it would be deleted twice.
        if (objects.indexOf(item) != k)
            throw std::invalid_argument("an object may appear once in an array");
    }
    Field& f = field(index);
    // Copied before adopt can alter the fields, so the old items can still be compared below.
    const QList<Remotable*> previous = f.objects;
    for (Remotable* item : objects) {
        // An item already in this array stays put; one from another property of this object still
        // has to be detached there.
        if (item && !(item->holder_ == this && previous.contains(item)))
            adopt(item);
    }
    f.objects = objects;
    f.specified = true;
    // Deletion waits until the new list is in place. Going from [a, b] to [b, c] adopts c, keeps b
    // and deletes a.
    for (Remotable* old : previous) {
        if (old && !objects.contains(old)) {
            old->holder_ = nullptr;
            delete old;
        }
    }
}

void setReleaseObserver(ReleaseObserver observer) {
    g_releaseObserver = observer;
}

bool isSecretProperty(const PropertyInfo& property) {
    // The flag or the name alone is enough: UserPassword is masked in dumps without any flag.
    if (property.secret)
        return true;
    const QString name = QString::fromUtf8(property.name);
    return name.contains(QLatin1String("senha"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

namespace {

QString enumText(const TypeInfo* type, qint32 ordinal) {
    if (type && type->kind == TypeKind::Enumeration) {
        const auto* e = static_cast<const EnumInfo*>(type);
        // An ordinal outside the members is printed as a number instead of being read from the
        // table.
        if (ordinal >= 0 && ordinal < e->memberCount)
            return QString::fromUtf8(e->members[ordinal]);
    }
    return QString::number(ordinal);
}

QString scalarText(const PropertyInfo& p, const ScalarValue& value) {
    const TypeInfo* itemType = itemTypeOf(p.type);
    // std::visit picks the overload by the stored type. Where kinds share a type, as integers and
    // enumerations do, p.kind decides the format.
    struct Visitor {
        const PropertyInfo& p;
        const TypeInfo* itemType;
        QString operator()(std::monostate) const { return QStringLiteral("nil"); }
        QString operator()(const QString& s) const { return u'"' + s + u'"'; }
        QString operator()(qint32 v) const {
            return p.kind == PropertyKind::Enumeration ? enumText(p.type, v) : QString::number(v);
        }
        QString operator()(qint64 v) const { return QString::number(v); }
        QString operator()(qint16 v) const { return QString::number(v); }
        QString operator()(quint8 v) const { return QString::number(v); }
        QString operator()(bool v) const { return v ? QStringLiteral("true") : QStringLiteral("false"); }
        // 17 significant digits are enough to read the same double back; 0.1 prints as
        // 0.10000000000000001.
        QString operator()(double v) const { return QString::number(v, 'g', 17); }
        QString operator()(const XSDateTime& v) const { return v.isNull() ? QStringLiteral("nil") : v.toString(); }
        QString operator()(const XSDecimal& v) const { return v.isNull() ? QStringLiteral("nil") : v.toString(); }
        QString operator()(const QVariant& v) const { return v.isNull() ? QStringLiteral("nil") : v.toString(); }
        // An indent of -1 adds no whitespace to the XML.
        QString operator()(const QDomDocument& v) const { return v.toString(-1); }
        QString operator()(const QByteArray& v) const { return QString::fromLatin1(v.toBase64()); }
        QString operator()(const QList<qint32>& v) const {
            QStringList items;
            for (qint32 x : v)
                items << (p.kind == PropertyKind::EnumArray ? enumText(itemType, x) : QString::number(x));
            return u'[' + items.join(QStringLiteral(", ")) + u']';
        }
        QString operator()(const QStringList& v) const {
            QStringList items;
            for (const QString& s : v)
                items << u'"' + s + u'"';
            return u'[' + items.join(QStringLiteral(", ")) + u']';
        }
        QString operator()(const QVariantList& v) const {
            QStringList items;
            for (const QVariant& x : v)
                items << x.toString();
            return u'[' + items.join(QStringLiteral(", ")) + u']';
        }
    };
    return std::visit(Visitor{p, itemType}, value);
}

void dumpInto(QString& out, const Remotable* object, int depth) {
    if (!object) {
        out += QStringLiteral("nil");
        return;
    }
    // Properties sit one step deeper than the closing brace: at depth 0 they start at column 2 and
    // the brace at column 0.
    const QString pad(2 * (depth + 1), u' ');
    const ClassInfo& info = object->soapClassInfo();
    out += QString::fromUtf8(info.name) + QStringLiteral(" {\n");
    for (int i = 0; i < info.propertyCount; ++i) {
        if (!object->isSpecified(i))
            continue;
        const PropertyInfo& p = info.properties[i];
        out += pad + QString::fromUtf8(p.name) + QStringLiteral(": ");
        // Tested before the kind, so a secret object or array is masked whole and not walked.
        if (isSecretProperty(p)) {
            out += QStringLiteral("***");
        } else if (p.kind == PropertyKind::Record) {
            dumpInto(out, object->objectAt(i), depth + 1);
        } else if (p.kind == PropertyKind::RecordArray) {
            out += QStringLiteral("[\n");
            for (const Remotable* item : object->objectsAt(i)) {
                out += pad + QStringLiteral("  ");
                // Items start two columns after pad, so two levels are added to line up their
                // closing braces: at depth 0 both stand at column 4.
                dumpInto(out, item, depth + 2);
                out += u'\n';
            }
            out += pad + u']';
        } else {
            out += scalarText(p, object->valueAt(i));
        }
        out += u'\n';
    }
    out += QString(2 * depth, u' ') + u'}';
}

}  // namespace

QString dumpObject(const Remotable* object) {
    QString out;
    // A null object gives just "nil".
    dumpInto(out, object, 0);
    return out;
}

}  // namespace platform::soap
