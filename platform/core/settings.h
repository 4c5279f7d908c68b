#pragma once
// Settings of a deployment (database file, role password, logins of outside services): from the
// environment ("TARVO_" + name) or from a settings file, never from the code.
//
// Settings file: the path in TARVO_SETTINGS, else "tarvo.ini" beside the host program; lines
// "NAME=value" (sections and comments ignored).

#include "core/error.h"

#include <QString>

namespace platform {

// The setting's value, or an empty text when it is not set.
TARVO_PLATFORM_EXPORT QString deploymentSetting(const QString& name);

}  // namespace platform
