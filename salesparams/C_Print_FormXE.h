#pragma once
// The plug-in's report base: the report screen of the foundation with Portuguese texts only and
// one more field for descendants.

#include "C_Print_Form5.h"

class TF_Print_FormXE : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_Print_FormXE(QWidget* parent = nullptr);

    int forma_exportar = 0;
};
