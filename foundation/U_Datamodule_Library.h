#pragma once
// The one data module of the library: the database every query runs on, the language
// dispatcher the translated forms follow, the localizer of the grids' built-in texts, and the
// grids' style sheets.

#include "db/database.h"
#include "ui/grid_style.h"
#include "ui/language_dispatcher.h"
#include "ui/localizer.h"

class QTableView;

class TDataModule_Library {
public:
    TDataModule_Library();

    platform::ui::LanguageDispatcher siLangDispatcher_Main;
    platform::db::Database Database1;
    platform::ui::Localizer cxLocalizer;
    // Main_StyleRepository: "Default" for table views, "Default2" for banded views.
    platform::ui::GridStyleSheet Default;
    platform::ui::GridStyleSheet Default2;

    void DataModuleCreate();
    void Database1AfterConnect(platform::db::Database& Sender);
    void SetEmpresa(double codigo_empresa);

    // The session every query of the library runs on ("Data_Base").
    platform::db::Session& session() { return Database1.session(); }

    // "traducaodevexpress.ini" in the folder of the host program.
    static QString localizerFile();
};

extern TDataModule_Library* DataModule_Library;

// The library's grids take the data module's style sheet: "Default" for table views, "Default2"
// for banded ones. Nothing happens before the data module exists.
void aplicaEstiloGrade(QTableView& view, bool banded = false);

// The session of the library's database (opens the library's own connection when no host
// session was adopted yet).
platform::db::Session& DataBase();

// The grids' style sheet of the libraries' data modules: "Default" (table views) or "Default2"
// (banded views, with the band header).
platform::ui::GridStyleSheet folhaDeEstiloGrade(const QString& name, bool banded);

// The role TARVO_USER's password, the deployment setting ROLE_PASSWORD: a letter, then letters and
// digits, or a clear error before anything reaches the database.
QString senhaDoPapelTarvoUser();
