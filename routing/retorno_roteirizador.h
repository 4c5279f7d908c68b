#pragma once
// What every importer of planned routes shares: the return row, one loading list per route, the
// order links, the three order tests, the vehicle by plate, the inconsistency record, the IN-list
// keys and the end messages. The importers add only their input format and flow.

#include <QDateTime>
#include <QObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// How a plate is compared with the registered ones (both sides alike).
enum class FormaPlaca {
    HifenComoBranco,    // trimmed, every "-" a blank: "ABC 1234" finds ABC-1234, "ABC1234" does not
    SemHifenNemBranco,  // every "-" and blank removed: both find ABC-1234
};

// Where inconsistencies go: the importer's list only, or also the table at once.
enum class RegistroInconsistencia { Memoria, Tabela };

struct Inconsistencia {
    qint64 ID_INCONSISTENCIA = 0;
    qint64 SEQUENCIAL_ROMANEIO = 0;
    qint64 SEQUENCIAL_PEDIDO = 0;  // 0: a problem of the route itself
    QString DESCRICAO_INCONSISTENCIA;
    int CODIGO_EMPRESA = 0;
    QDateTime DATA_IMPORTACAO;
    QString PLACA;
};

// The loading list of one imported route; columns the importers differ on.
struct RomaneioRota {
    qint64 SEQUENCIAL_ROMANEIO = 0;
    int CODIGO_EMPRESA = 0;
    QString TIPO_TRANSPORTE = QStringLiteral("PR");
    QVariant CODIGO_MODALIDADE_FRETE;
    QVariant FRETE = QStringLiteral("E");
    double KM_FINAL = 0;
    QVariant VALOR_PEDAGIO;
    QVariant CODIGO_VEICULO;  // null: no vehicle
    QVariant SEQUENCIAL_TRANSPORTADORA;
    QVariant PLACA_VEICULO;
    QVariant ID_INTEGRACAO_RAVEX;
    QVariant ID_RETORNO_ROTEIRIZADOR;
};

// One order of a route as linked: the link row's values, then what the order row gets besides
// its loading list (null: left as it is).
struct PedidoRota {
    qint64 SEQUENCIAL_PEDIDO = 0;
    QString PLACA;
    QVariant ORDEM_CARREGAMENTO;
    QVariant CODIGO_ROTA_VISILOG;
    QVariant ordemCarregamentoPedido, ordemEntregaPedido;
    QVariant rotaMonitoramentoId, rotaMonitoramentoCodigo, rotaMonitoramentoPoi;
};

// The results of an import.
constexpr double kRetornoInconsistente = 0;
constexpr double kRetornoErro = -1;

class ImportadorRotas {
public:
    ImportadorRotas(FormaPlaca forma, RegistroInconsistencia registro);
    virtual ~ImportadorRotas() = default;
    ImportadorRotas(const ImportadorRotas&) = delete;
    ImportadorRotas& operator=(const ImportadorRotas&) = delete;

    // The order tests; each records its inconsistency when it fails and answers true then.
    bool pedidoNaoEhEmpresaCorrente(double romaneio, double pedido, double codigo_empresa, const QString& placa);
    bool pedidoTemRomaneio(double romaneio, double pedido, double codigo_empresa, const QString& placa);
    bool pedidoCancelado(double romaneio, double pedido, double codigo_empresa, const QString& placa);
    // CODIGO_EQUIPAMENTO of the active vehicle with the plate; 0 after recording "Veículo não cadastrado.".
    int codigoVeiculo(double romaneio, double codigo_empresa, const QString& placa);
    void limpaInconsistenciaPedido(double romaneio, double pedido);
    // AJUSTA_SEQUENCIA_PEDIDOS for each loading list under key 2.
    void AjustaOrdemPedidos();

    // What this import found, in order.
    const QList<Inconsistencia>& inconsistencias() const { return inconsistencias_; }

    // FRETE_PADRAO of the company, as the route screen holds it.
    QVariant fretePadrao;
    // Where an error after the commit is reported (the exception sink of this object's window).
    const QObject* contextoErros = nullptr;

protected:
    struct SituacaoPedido {
        bool existe = false;
        QVariant romaneio;  // the existing loading list it points to
        QString situacao;
        qint64 localEntrega = 0;
    };
    // One read serves the three tests and the link.
    SituacaoPedido situacaoPedido(qint64 pedido, int empresa) const;
    // The first of the three tests the order fails, in their order.
    enum class Recusa { Nenhuma, OutraEmpresa, TemRomaneio, Cancelado };
    static Recusa recusa(const SituacaoPedido& s);
    // The three tests in order on one read; the first failure is recorded (after clearing the
    // order's stored inconsistencies) and ends them. True when the order passed.
    bool pedidoAceito(qint64 romaneio, const SituacaoPedido& s, qint64 pedido, int empresa, const QString& placa);

    void registraInconsistencia(qint64 romaneio, qint64 pedido, int empresa, const QString& placa, const QString& texto);
    // Start of an import: the list and keys 1 and 2 cleared.
    void iniciaImportacao();
    // The return row; gives its id.
    qint64 gravaRetorno(int empresa, const QString& nomeArquivo);
    void gravaArquivo(qint64 idRetorno, const QByteArray& arquivo);
    // Draws the number, writes the row and puts it under key 2.
    qint64 gravaRomaneio(RomaneioRota romaneio);
    // The link row and the order row; the order goes under key 3.
    void vinculaPedido(qint64 idRetorno, int empresa, qint64 romaneio, const PedidoRota& pedido);
    // FRETE_PADRAO, "0" when empty.
    QString modalidadeFrete() const;
    // The inconsistencies keep the day of the import only, not its time.
    bool inconsistenciaSoDia_ = false;

    // One import in one transaction (started unless one is open): the keys cleared, `prepara` (the
    // input read and checked), the return row named `nomeArquivo`, `leRotas` (gives the count of
    // refused orders); then `mantem` says whether the work is committed (true) or rolled back. An
    // error rolls back and shows its end message: no result then.
    struct Importacao {
        qint64 idRetorno = 0;
        int recusados = 0;
    };
    std::optional<Importacao> importaEmTransacao(int empresa, const QString& nomeArquivo,
                                                 const std::function<void()>& prepara,
                                                 const std::function<int(qint64 idRetorno)>& leRotas,
                                                 const std::function<bool(const Importacao&)>& mantem);

    // One file import, all or nothing: the file read whole, one transaction (unless one is open)
    // with the return row, `leLinhas` (gives the count of refused orders), then commit with the
    // file stored or roll back; the renumbering after the commit; the end message and the result.
    // `recusaFinal`, when inconsistencies stopped the import, may show its own refusal and make it
    // an error (-1).
    using LeituraLinhas = std::function<int(const QStringList& linhas, qint64 idRetorno)>;
    double importaArquivo(const QString& caminho, int empresa, const LeituraLinhas& leLinhas,
                          const std::function<bool()>& recusaFinal = {});

    // The three end messages.
    static void mostraSucesso();
    static void mostraInconsistente();
    static void mostraErro(const QString& mensagem);

private:
    FormaPlaca forma_;
    RegistroInconsistencia registro_;
    QList<Inconsistencia> inconsistencias_;
};

// A number of a return file: "." as decimal mark, blanks around ignored; anything else throws.
double numeroArquivo(const QString& texto);
qint64 inteiroArquivo(const QString& texto);
