#pragma once
// What a QVariant holds, in the few kinds the libraries tell apart (every integer width is one kind).

#include "core/error.h"

#include <QVariant>

namespace platform {

enum class ValueKind { Null, Integer, Float, Date, DateTime, Text, Bytes, Boolean, Other };

TARVO_PLATFORM_EXPORT ValueKind valueKind(const QVariant& value);

}  // namespace platform
