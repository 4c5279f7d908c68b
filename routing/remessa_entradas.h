#pragma once
// The entries a hand-over to a route planner is built from: one per marked order and, for the
// generic and Visilog planners, one per client; each filled from a row of an order list.

#include "db/query.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

// `Texto` with `Preenchimento` in front up to `Tamanho` characters; a longer text keeps its first
// `Tamanho`.
QString PreencheEsquerda(const QString& Texto, int Tamanho, QChar Preenchimento = QLatin1Char(' '));
// `Texto` with `Preenchimento` after it up to `Tamanho` characters; a longer text keeps its first
// `Tamanho`.
QString PreencheDireita(const QString& Texto, int Tamanho, QChar Preenchimento = QLatin1Char(' '));
// "000000000,000000": nine integer digits, the pt-BR comma, six decimals. A value below 0 or above
// 999999999.999999 does not fit the 16 characters and is refused.
QString fixed(double Valor);

// What recording reads of an order entry, whatever the planner.
class PedidoRemessa {
public:
    virtual ~PedidoRemessa() = default;
    virtual QString numeroPedido() const = 0;
    virtual QString situacaoPedido() const = 0;
    virtual QString situacaoIntegracao() const = 0;
};

// Generic and PathFind order entry.
struct TPedidoRoteirizador : PedidoRemessa {
    QString FIdCliente, FNumeroPedido, FPedidoInativo, FPeso, FVolume, FSituacaoPedido, FSituacaoIntegracao;
    QString numeroPedido() const override { return FNumeroPedido; }
    QString situacaoPedido() const override { return FSituacaoPedido; }
    QString situacaoIntegracao() const override { return FSituacaoIntegracao; }
};

// Roadnet order entry.
struct TPedidoRoadnet : PedidoRemessa {
    QString FNumeroPedido, FCodigoCliente, FCodigoRepresentante, FNomeRepresentante, FPeso, FQuantidade, FValor,
        FDataEntrega, FSituacaoPedido, FSituacaoIntegracao;
    QString numeroPedido() const override { return FNumeroPedido; }
    QString situacaoPedido() const override { return FSituacaoPedido; }
    QString situacaoIntegracao() const override { return FSituacaoIntegracao; }
};

// Visilog order entry.
struct TPedidoRastreador : PedidoRemessa {
    QString FDocumento, FCNPJCliente, FNome, FDTRegistro;
    QDate FDTPrevistaOperacao;  // null: no delivery date
    double FPeso = 0, FVolume = 0, FValor = 0, FTempoServico = 0, FInicioJanela = 0, FFimJanela = 0;
    QString FEndereco, FNumero, FBairro, FCidade, FEstadoUF, FCEP, FComplemento, FReferencia;
    double FLongitude = 0, FLatitude = 0;
    QString FObs, FTipoTrans, FTipoOperacao, FSituacaoPedido, FSituacaoIntegracao;
    QString numeroPedido() const override { return FDocumento; }
    QString situacaoPedido() const override { return FSituacaoPedido; }
    QString situacaoIntegracao() const override { return FSituacaoIntegracao; }
};

// Generic client entry.
struct TClienteRoteirizador {
    QString FId, FNome, FEndereco, FCidade, FEstado, FCep, FTelefone, FFax;
};

// Visilog client entry.
struct TClienteRastreador {
    QString FIDEntrada, FCNPJ, FNome, FEndereco, FNumero, FReferencia, FBairro, FCidade, FEstadoUF, FCEP, FInterface,
        FComplemento;
    double FLatitude = 0, FLongitude = 0;
    QString FTipoTransp, FDTRegistro;
    double FInicioJanela = 0, FFimJanela = 0, FTempoServico = 0;
    QString FCodSetor, FDescSetor, FCodSubSetor, FDescSubSetor, FCodRegiao, FDescRegiao, FObs, FEndereTransp,
        FNumTransp, FCepTransp, FBairroTransp, FCidadeTransp, FEstadoUFTransp, FComplemTransp, FNomeTransp;
    double FLatitudeTransp = 0, FLongitudeTransp = 0;
    QString FSituacaoIntegracao;
};

// Entries keyed by a text (order number, client code), owned by the list, in the order added.
template <class T>
class ListaRemessa {
public:
    bool contem(const QString& chave) const { return chaves_.contains(chave); }
    T& adiciona(const QString& chave, std::unique_ptr<T> entrada) {
        chaves_.insert(chave);
        entradas_.push_back(std::move(entrada));
        return *entradas_.back();
    }
    int count() const { return static_cast<int>(entradas_.size()); }
    bool isEmpty() const { return entradas_.empty(); }
    const T& operator[](int i) const { return *entradas_[static_cast<size_t>(i)]; }

private:
    std::vector<std::unique_ptr<T>> entradas_;
    QSet<QString> chaves_;
};

// Filled from the row on which `Linha` stands. A column the list lacks gives an empty text or 0.
std::unique_ptr<TPedidoRoteirizador> pedidoRoteirizador(const platform::db::Query& Linha);
std::unique_ptr<TPedidoRoadnet> pedidoRoadnet(const platform::db::Query& Linha);
std::unique_ptr<TPedidoRastreador> pedidoRastreador(const platform::db::Query& Linha);
std::unique_ptr<TClienteRoteirizador> clienteRoteirizador(const platform::db::Query& Linha);
// `IdEntrada`: "I" for a client the planner does not know yet, "A" for one it knows.
std::unique_ptr<TClienteRastreador> clienteRastreador(const platform::db::Query& Linha, const QString& IdEntrada);
