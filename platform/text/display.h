#pragma once
// A value as a person reads it: with a display mask when one is given ("#,0.000", "dd/mm/yyyy"),
// else in the library's plain pt-BR form.

#include "core/error.h"

#include <QString>
#include <QVariant>

namespace platform::text {

TARVO_PLATFORM_EXPORT QString displayText(const QVariant& value, const QString& format = {});

}  // namespace platform::text
