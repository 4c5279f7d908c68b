#pragma once
// The taxpayer-registry query through the company's eDoc server and its classification. No widget
// in here: progress texts go to whoever listens.

#include "db/session.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TF_CEP;
namespace platform::net {
class HttpClient;
}

// The registry answer; names, streets, districts and cities decoded from their entities.
struct TXMLCadastro {
    QString XML;               // the whole answer
    QString SituacaoRetorno;   // cStat
    QString MotivoRetorno;     // xMotivo, or what went wrong
    QString SituacaoCadastro;  // cSit
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;  // xLgr, plus ", " and xCpl when there is one
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };
QString NomeDocumento(TTipoDocumentoConsulta tipo);

// The text between the first "<sTag>" and the first "</sTag>" of sXML; empty when either is missing.
QString GetValueTag(const QString& sTag, const QString& sXML);
bool FindString(const QString& sSubString, const QString& sString);
// XML entities, the HTML named entities of Latin-1 and numeric references, decoded once.
QString decodificaEntidades(const QString& texto);

class TF_SEFAZ {
public:
    // Classification of ConsultaCNPJ; the batch also knows 2 and 9.
    static constexpr int kHabilitado = 0;
    static constexpr int kNaoHabilitado = 1;
    static constexpr int kOutraSituacao = -1;
    static constexpr int kNaoConsultado = 9;

    explicit TF_SEFAZ(platform::db::Session& db);
    ~TF_SEFAZ();

    double CodigoEmpresa = 0;
    TTipoDocumentoConsulta TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    QString Documento;
    int Resultado = -1;
    TXMLCadastro XMLCadastro;
    // The postal-code lookup of the dialog.
    std::unique_ptr<TF_CEP> F_CEP;

    // Where the progress texts go; the caller lets the event loop run there.
    std::function<void(const QString&)> LProgresso;
    // Connect and read time-out of the query.
    int tempoLimiteMs = 12000;

    // One registry query of `CNPJ` (as stored) in `UF`, classified: kHabilitado, kNaoHabilitado,
    // kOutraSituacao for an answer with another status, kNaoConsultado when no registry answer came.
    int ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF);
    void Inicializa(double CodigoEmpresa);

    // The dialog "Consulta Cadastro" for `CNPJ`: the user picks the state, the registry is asked and
    // the registry's CEP checked at the postal-code service. Returns Resultado: 0 or 1 as
    // ConsultaCNPJ (the CEP found), 3 (the CEP not found), 9 (no answer of either service), -1.
    int ConsultaNovoCNPJ(double CodigoEmpresa, const QString& CNPJ, QWidget* owner = nullptr);

private:
    // Fills XMLCadastro; true when the server answered with a registry answer.
    bool consultarCadastroManager(const QString& documento, const QString& uf);
    QString respostaGuardada(const QString& documento, const QString& uf);
    void preencheCadastro(const QString& infCad);
    QString inscricaoEstadualCliente(const QString& documento);
    void progresso(const QString& texto);

    platform::db::Session& db_;
    // One client for every query of this form: its connection machinery is set up once.
    std::unique_ptr<platform::net::HttpClient> http_;
};
