#pragma once
// The base of every SOAP data object. A data object has one property per element of its XML type,
// in wire order, each with a Specified flag that its write access sets; only specified properties
// travel. It owns the objects its properties hold: an object has one holder at a time, a write
// frees the object it replaces, and releasing a record releases its tree (the items of its record
// arrays in declaration order, then its single objects in declaration order, then itself).
// Generated classes add typed accessors over the generic access below.

#include "platform/soap/type_info.h"
#include "platform/soap/xs_datetime.h"
#include "platform/soap/xs_decimal.h"

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>
#include <vector>

namespace platform::soap {

// The value of a property that is not an object: strings, numbers, enumeration ordinals (qint32),
// date-times, decimals, variants, XML documents, bytes and arrays of plain values.
using ScalarValue = std::variant<std::monostate, QString, qint32, qint64, qint16, quint8, bool,
                                 double, XSDateTime, XSDecimal, QVariant, QDomDocument, QByteArray,
                                 QList<qint32>, QStringList, QVariantList>;

// The empty value a new object holds for a property of `kind` (monostate for object kinds).
ScalarValue defaultValueOf(PropertyKind kind);
// True when `value` holds the alternative that properties of `kind` hold.
bool valueFitsKind(const ScalarValue& value, PropertyKind kind);

class Remotable {
public:
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const ClassInfo& soapClassInfo() const noexcept { return *info_; }
    // The object whose property holds this one; null for a tree's root.
    Remotable* soapHolder() const noexcept { return holder_; }
    // Index of the property with exactly this name, or -1.
    int propertyIndex(QStringView name) const;

    // A property without a Specified flag counts as specified.
    bool isSpecified(int index) const;

    const ScalarValue& valueAt(int index) const;
    // Stores the value and marks the property specified. Throws std::invalid_argument when the
    // value's alternative does not match the property's kind.
    void setValueAt(int index, ScalarValue value);

    Remotable* objectAt(int index) const;
    // Takes `object` (null allowed) out of its previous holder, frees the object the property
    // held before, stores it and marks the property specified. Storing the held object again
    // only marks the property. Throws std::invalid_argument when `object` is this object or
    // holds it.
    void setObjectAt(int index, Remotable* object);

    const QList<Remotable*>& objectsAt(int index) const;
    // As setObjectAt for every item; frees the held items that the new list does not keep.
    // Null items are allowed; an object may appear once.
    void setObjectsAt(int index, const QList<Remotable*>& objects);

protected:
    explicit Remotable(const ClassInfo& info);

    template <class T>
    const T& valueRef(int index) const {
        return std::get<T>(valueAt(index));
    }
    template <class T>
    QList<T*> objectsAs(int index) const {
        QList<T*> out;
        for (Remotable* o : objectsAt(index))
            out.append(static_cast<T*>(o));
        return out;
    }
    template <class T>
    void setObjectsFrom(int index, const QList<T*>& objects) {
        QList<Remotable*> in;
        in.reserve(objects.size());
        for (T* o : objects)
            in.append(o);
        setObjectsAt(index, in);
    }

private:
    struct Field {
        ScalarValue value;
        Remotable* object = nullptr;
        QList<Remotable*> objects;
        bool specified = false;
    };
    const Field& field(int index) const;
    Field& field(int index);
    const PropertyInfo& property(int index) const;
    void adopt(Remotable* object);
    void detachChild(Remotable* child);
    bool isHeldBy(const Remotable* candidate) const;

    const ClassInfo* info_;
    Remotable* holder_ = nullptr;
    std::vector<Field> fields_;
};

// Called with each data object at the end of its release, after everything it owned.
// A diagnostic hook; install it only while no other thread releases data objects.
using ReleaseObserver = void (*)(const Remotable& released);
void setReleaseObserver(ReleaseObserver observer);

// A readable dump of an object's specified properties, nested objects indented. Secret properties
// (flagged so, or named like a password) show as "***".
QString dumpObject(const Remotable* object);
bool isSecretProperty(const PropertyInfo& property);

}  // namespace platform::soap
