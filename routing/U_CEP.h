#pragma once
// Postal codes (CEP) at the maker's postal-code service: one CEP resolved and copied into the host's
// city and CEP registers, and the search window by address ("Pesquisa CEP").

#include "db/session.h"
#include "net/http_client.h"

#include <QDialog>
#include <QUrl>
#include <memory>
#include <vector>

class QLineEdit;
class ServicoSoap;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;

namespace WS_CEP {
class CepStruct;
}
namespace platform::net {
class SoapClient;
class SoapTransport;
}
namespace platform::ui {
class MemoryTable;
class QueryGridModel;
}

struct TDadosCEP {
    double IDCidade = 0;
    QString CodigoMunicipio;
    QString CEP;  // "99999-999"
    QString Endereco;
    QString UF;
    QString Municipio;
    QString Bairro;
};

// The service's two postal-code operations (the data-provider operations are never called).
class IKVBCep {
public:
    using Ceps = std::vector<std::unique_ptr<WS_CEP::CepStruct>>;

    // `transporte`: null for the HTTP transport with the service's time-outs.
    IKVBCep(const QUrl& endereco, platform::net::SoapTransport* transporte);
    ~IKVBCep();

    Ceps ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo);
    Ceps ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                          const QString& nome_munic, const QString& uf, int limit, const QString& pInfo);

private:
    std::unique_ptr<ServicoSoap> servico_;
};

// The service at `Addr`, else at the setting CEP_BASE_URL + "/WS/ConsultaCepWS.dll/soap/IKVBCep".
// Throws platform::Error when neither is given or the interface is not registered.
std::unique_ptr<IKVBCep> GetIKVBCep(const QString& Addr = {}, platform::net::SoapTransport* client = nullptr);

// "SR:<server> CL:<client> DB:<database> U:<OS user> UC:<session user>"; empty when no row.
QString descricaoSessao(platform::db::Session& db);

class TF_CEP {
public:
    static constexpr int kEncontrado = 0;
    static constexpr int kNaoEncontrado = -1;
    static constexpr int kFalhou = 9;
    static constexpr int kCancelado = -2;

    explicit TF_CEP(platform::db::Session& db);
    ~TF_CEP();

    TDadosCEP Dados;

    void Inicializa();
    // kEncontrado (Dados filled, registers synchronised), kNaoEncontrado, or kFalhou for any error.
    int Consulta(const QString& pCEP);
    // The search window; the result of Consulta for the chosen row, kCancelado after "Cancela".
    int Pesquisa(QWidget* owner = nullptr);
    // Copies the city and the CEP of Dados into the host's registers when they are missing.
    void SincronizaTabelas();
    // The address search: the service's answers, at most `limite`.
    IKVBCep::Ceps Localiza(const QString& endereco, const QString& bairro, const QString& municipio,
                           const QString& uf, int limite);

    // Where the service is reached; empty for the settings. Tests point it at a fake.
    QString endereco;

private:
    platform::db::Session& db_;
};

// The window of Pesquisa: search fields, the answers in the in-memory CDS, OK and Cancela.
class JanelaPesquisaCep : public QDialog {
    Q_OBJECT
public:
    JanelaPesquisaCep(TF_CEP& cep, QWidget* owner);
    ~JanelaPesquisaCep() override;

    QLineEdit* edtEnd = nullptr;
    QLineEdit* edtBairro = nullptr;
    QLineEdit* edtMunic = nullptr;
    QLineEdit* edtUf = nullptr;
    QSpinBox* spnLimite = nullptr;
    QTableView* grdCep = nullptr;
    platform::ui::MemoryTable* CDS = nullptr;
    QPushButton* B_OK = nullptr;
    QPushButton* B_Cancela = nullptr;
    QPushButton* B_Localiza = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // The CEP of the current result row; empty when there is none.
    QString cepEscolhido() const;

    void B_LocalizaClick();

private:
    TF_CEP& cep_;
    platform::ui::QueryGridModel* modelo_ = nullptr;
};
