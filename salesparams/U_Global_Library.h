#pragma once
// The data module of Quarnet: the library's own connection to the host's database
// (DBXConnection), its after-connect steps, the company of the session, the text log and the
// grids' style sheets. Created without a connection; DBSyncXE opens it.

#include "conexao_xe.h"

#include "db/session.h"
#include "ui/grid_style.h"

#include <QWidget>
#include <memory>

// Field types of the plug-in's datasets, by the connection's data-type map.
enum class TipoCampoXE { Int8, Int16, Int32, Int64, Double, DateTime, Outro };

// The map: NUMBER(p,s) with decimals is a Double; whole NUMBER(p,0) is an 8-, 16-, 32-bit integer
// up to 2, 4 and 8 digits, a 64-bit one from 9; dates are date-time stamps.
TipoCampoXE tipoCampoXE(const QString& tipoDeclarado);

namespace platform::db {
class Query;
}
// Gives the dataset's fields the map: a whole-number field takes only values its width holds.
void usaTiposXE(platform::db::Query& dataset);

class TGlobal_Library : public QWidget {
    Q_OBJECT
public:
    TGlobal_Library();
    ~TGlobal_Library() override;

    // Main_StyleRepository.
    platform::ui::GridStyleSheet Default;
    platform::ui::GridStyleSheet Default2;
    bool FePDVOFFLine = false;

    // Opens DBXConnection as `dados` say and runs the after-connect steps; a failure leaves it
    // closed. The password of `dados` is overwritten in any case.
    void abreConexao(DadosConexao& dados);
    bool Connected() const { return conexao_ != nullptr; }
    // The open connection; throws when DBSyncXE has not opened it.
    platform::db::Session& DBXConnection();

    void DBXConnectionAfterConnect(platform::db::Session& Sender);
    void SetEmpresa(double codigo_empresa);
    // Appends a line to "LogPDV/<Nome or Notificacoes_><yymmdd>.txt" beside the host program.
    void SaveLog(const QString& msg, const QString& Nome);

private:
    std::unique_ptr<platform::db::Session> conexao_;
    QString empresaPadrao_;
};

extern TGlobal_Library* Global_Library;

// "BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;" with a floating-point :empresa.
void defineEmpresaXE(platform::db::Session& session, double empresa);
