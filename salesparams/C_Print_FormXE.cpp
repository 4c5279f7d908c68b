#include "C_Print_FormXE.h"

TF_Print_FormXE::TF_Print_FormXE(QWidget* parent) : TF_Print_Form5(parent) {
    setObjectName(QStringLiteral("F_Print_FormXE"));
    traduz(1);
}
