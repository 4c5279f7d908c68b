#pragma once
// The one definition of the sales-parameter row TARVO_VEN.PARAMETROS: its columns with type,
// default of a new row, value read for Null, display format and editor tab, and the display
// columns the row query joins or computes. The data live in the .def files beside this header;
// the table's DDL, the row query and the new-row defaults are all made from them.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

namespace catalogo_parametros {

enum class TipoValor { Nenhum, Numero, Texto, Nulo };

// A default or an NVL value as the catalogue writes it.
struct Valor {
    TipoValor tipo = TipoValor::Nenhum;
    const char* texto = nullptr;
    bool existe() const { return tipo != TipoValor::Nenhum; }
    // A number (whole or with decimals), a text, or a null QVariant.
    QVariant valor() const;
};

struct ColunaLinha {
    const char* nome;
    const char* tipo;       // declared type, in the host's dialect
    Valor padrao;           // value of a new row
    Valor nvl;              // value the row query reads for Null
    const char* formato;    // display format, empty when none
    const char* aba;        // editor tab, empty when no control shows it
    const char* subAba;
    bool naConsulta;        // read by the row query
};

enum class Juncao {
    Externa,        // a code pointing nowhere leaves the display column Null
    Interna,        // the row is listed only when found
    ContaDaEmpresa  // the account of the row's company or of a company whose branch it is
};

struct ColunaJuntada {
    const char* tabela;
    const char* chave;        // key column of `tabela`
    const char* colunaLinha;  // row column holding the key
    const char* nome;         // display column
    const char* origem;       // its column in `tabela`
    Juncao juncao;
};

enum class Regra { HoraTexto, Indicador, EmpresaLocal, UltimaExecucaoJob, ProximaExecucaoJob, DbLink };

struct ColunaCalculada {
    const char* nome;
    Regra regra;
    const char* colunaLinha;
    Valor padrao;
    const char* aba;
    const char* subAba;
};

std::span<const ColunaLinha> colunasLinha();
std::span<const ColunaJuntada> colunasJuntadas();
std::span<const ColunaCalculada> colunasCalculadas();

// The row column of that name (case-insensitive), or nullptr.
const ColunaLinha* colunaLinha(const QString& nome);
// True for a joined or computed display column of the row query.
bool colunaExibida(const QString& nome);
// Every joined and computed display column, in the order of the row query.
QStringList nomesColunasExibidas();

// CREATE TABLE TARVO_VEN.PARAMETROS with every row column, CODIGO_EMPRESA the key.
QString ddlTabela();
// The row query: the row columns (NVL where the catalogue says), the display columns, the
// companies the session's user may see, by company.
QString sqlConsulta();
// Each column a new row starts with and its value (Null for the cleared ones): row columns and
// the computed display column that has one.
QList<QPair<QString, QVariant>> valoresPadrao();

}  // namespace catalogo_parametros
