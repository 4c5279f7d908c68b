#pragma once
// The lookup dialog of Quarnet: TF_PesquisaGlobal5 on the library's own connection, with its
// own caption and size.

#include "C_PesquisaGlobal.h"

class TF_PesquisaGlobalXE : public TF_PesquisaGlobal5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobalXE(QWidget* parent = nullptr);

    // ROWID is never shown or offered.
    void cdsMainAfterOpen() { QueryAfterOpen(); }

protected:
    TF_PesquisaGlobalXE(QWidget* parent, const QString& nome);
};

// The same dialog under a second class name; the library keeps one, nothing opens it.
class TF_PesquisaGlobal7 : public TF_PesquisaGlobalXE {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* parent = nullptr);
};
