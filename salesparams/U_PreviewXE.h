#pragma once
// The plug-in's report preview: the foundation's, page number in a TNumEdit included.

#include "U_Preview.h"

class TCF_PreviewXE : public TF_Preview {
    Q_OBJECT
public:
    explicit TCF_PreviewXE(QWidget* parent = nullptr);
};
