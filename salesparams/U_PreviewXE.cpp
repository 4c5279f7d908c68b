/*
 * Adds nothing to the inherited preview but its object name.
 */
#include "U_PreviewXE.h"

TCF_PreviewXE::TCF_PreviewXE(QWidget* parent) : TF_Preview(parent) {
    setObjectName(QStringLiteral("CF_PreviewXE"));
}
