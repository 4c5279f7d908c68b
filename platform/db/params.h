#pragma once

#include "core/error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace platform::db {

// Named bind values. Names are matched without regard to letter case and without the colon;
// positional binds (":1") are named "1". A null QVariant binds NULL, and so does an empty text.
class TARVO_PLATFORM_EXPORT Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);

    void set(const QString& name, const QVariant& value);
    bool contains(const QString& name) const;
    QVariant value(const QString& name) const;
    QStringList names() const;
    bool isEmpty() const { return entries_.isEmpty(); }
    void clear() { entries_.clear(); }

private:
    int indexOf(const QString& name) const;
    QList<std::pair<QString, QVariant>> entries_;
};

}  // namespace platform::db
