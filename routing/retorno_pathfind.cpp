/*
 * Reads a planner's return file of fixed-width lines and turns it into romaneios with their
 * orders. A header line opens a route and saves its romaneio; the order and polyline lines after
 * it belong to that route until the next header, so line order matters. Both public methods run
 * the same import and differ only in the column layout of the order lines. The line reader and a
 * final check are handed to importaArquivo as callbacks that share the route ids seen. A toll on
 * the header also posts a trip expense.
 */
#include "retorno_pathfind.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "core/error.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"


namespace {

using platform::db::Params;

// The last header field read starts at column 84 and is 7 wide, so it ends exactly at 90.
constexpr int kTamanhoCabecalho = 90;

constexpr auto kAtualizaPolyline = R"(
    UPDATE TARVO_VEN.ROMANEIO
       SET POLYLINE_ROTEIRIZADOR = :POLYLINE_ROTEIRIZADOR
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

constexpr auto kAtualizarCoordenadas = R"(
    SELECT ATUALIZAR_COORDENADAS_CLIENTE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// Shares its parameter names with kCoordenadasCliente, so the caller can pick either statement and
// pass one parameter list. Keep the names equal.
constexpr auto kCoordenadasLocalEntrega = R"(
    UPDATE TARVO_FIN.LOCAL_ENTREGA
       SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE
     WHERE SEQUENCIAL_LOCAL_ENTREGA = :CODIGO)";

constexpr auto kCoordenadasCliente = R"(
    UPDATE TARVO_FIN.CLIENTE
       SET LATITUDE = :LATITUDE, LONGITUDE = :LONGITUDE
     WHERE CODIGO_CLIENTE = :CODIGO)";

constexpr auto kCategoriaViagem = R"(
    SELECT ID_CATEGORIA_VIAGEM FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The result is read by position, group first and approval second; keep the column order.
constexpr auto kTipoDespesa = R"(
    SELECT ID_GRUPO_DESPESA, NECESSITA_APROVACAO
      FROM TARVO_FRO.TIPO_DESPESA
     WHERE SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA)";

// Serves twice: to see whether the romaneio has a posting, and later to fetch that posting's key
// for the expense item.
constexpr auto kLancamentoRomaneio = R"(
    SELECT SEQUENCIAL_CONTROLE FROM TARVO_FRO.LANCAMENTO_DESPESA WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// Leaves the owner, the start date and the trip category of an existing posting as they are.
constexpr auto kAtualizaLancamento = R"(
    UPDATE TARVO_FRO.LANCAMENTO_DESPESA
       SET CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO,
           KM_INICIAL = :KM_INICIAL,
           KM_FINAL = :KM_FINAL,
           DATA_FINAL_VIAGEM = :DATA_FINAL_VIAGEM,
           QUANTIDADE_ENTREGA = :QUANTIDADE_ENTREGA
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

constexpr auto kInsereLancamento = R"(
    INSERT INTO TARVO_FRO.LANCAMENTO_DESPESA
           (SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, CODIGO_PROPRIETARIO, DATA_VIAGEM, DATA_FINAL_VIAGEM,
            QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, SEQUENCIAL_ROMANEIO, ID_CATEGORIA_VIAGEM)
    VALUES (:SEQUENCIAL_CONTROLE, :CODIGO_EQUIPAMENTO, :CODIGO_PROPRIETARIO, :DATA_VIAGEM, :DATA_FINAL_VIAGEM,
            :QUANTIDADE_ENTREGA, :KM_INICIAL, :KM_FINAL, :SEQUENCIAL_ROMANEIO, :ID_CATEGORIA_VIAGEM))";

// Finds the company's own supplier record by matching its CGC with the entity's CPF_CNPJ. Several
// suppliers may match; the ordering puts the lowest code first.
constexpr auto kFornecedorEmpresa = R"(
    SELECT F.CODIGO_FORNECEDOR
      FROM TARVO_MAT.FORNECEDOR F
      JOIN TARVO_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE
      JOIN TARVO_FIS.EMPRESA M ON M.CGC = E.CPF_CNPJ
     WHERE M.CODIGO_EMPRESA = :CODIGO_EMPRESA
     ORDER BY F.CODIGO_FORNECEDOR)";

// The key is posting plus expense type, so the toll is overwritten rather than added a second
// time. Creation date and user are renewed as well.
constexpr auto kAtualizaItemDespesa = R"(
    UPDATE TARVO_FRO.ITEM_LANCAMENTO_DESPESA
       SET DATA_OCORRENCIA = :DATA_OCORRENCIA,
           VALOR_DESPESA = :VALOR_DESPESA,
           ID_GRUPO_DESPESA = :ID_GRUPO_DESPESA,
           ORIGEM = 'A',
           CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR,
           SITUACAO_APROVACAO = :SITUACAO_APROVACAO,
           DATA_CRIACAO = SYSDATE,
           USUARIO_CRIACAO = USER
     WHERE SEQUENCIAL_CONTROLE = :SEQUENCIAL_CONTROLE
       AND SEQUENCIAL_TIPO_DESPESA = :SEQUENCIAL_TIPO_DESPESA)";

constexpr auto kInsereItemDespesa = R"(
    INSERT INTO TARVO_FRO.ITEM_LANCAMENTO_DESPESA
           (SEQUENCIAL_ITEM_LANCAMENTO, SEQUENCIAL_CONTROLE, SEQUENCIAL_TIPO_DESPESA, DATA_OCORRENCIA, VALOR_DESPESA,
            ID_GRUPO_DESPESA, ORIGEM, CODIGO_FORNECEDOR, SITUACAO_APROVACAO, DATA_CRIACAO, USUARIO_CRIACAO)
    VALUES (:SEQUENCIAL_ITEM_LANCAMENTO, :SEQUENCIAL_CONTROLE, :SEQUENCIAL_TIPO_DESPESA, :DATA_OCORRENCIA,
            :VALOR_DESPESA, :ID_GRUPO_DESPESA, 'A', :CODIGO_FORNECEDOR, :SITUACAO_APROVACAO, SYSDATE, USER))";

// A header refusal: its own message was shown; the import ends as after an error.
class ImportacaoAbortada : public platform::Error {
public:
    ImportacaoAbortada() : platform::Error(QStringLiteral("Operation aborted")) {}
};

// Never returns: it shows the message, then throws, so the code after a call can rely on the check
// having passed.
void recusaCabecalho(const QString& motivo) {
    platform::ui::dialogs().information(QStringLiteral("Não foi possível importar o arquivo!\r") + motivo);
    throw ImportacaoAbortada();
}

// Positions count from 1: campo(linha, 8, 8) reads indexes 7 to 14. Without a width it reads to
// the end of the line, and a position past the end gives an empty text. Because of the trim, the
// seven characters "HEADER " equal "HEADER".
QString campo(const QString& linha, int posicao, int largura = -1) { return linha.mid(posicao - 1, largura).trimmed(); }

// An empty field becomes an invalid QVariant, to keep "not given" apart from a text.
QVariant textoOuNulo(const QString& texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); }

}  // namespace

// The route of the latest header, used by the lines below it. A `veiculo` below 1 means no
// vehicle, and the route's order lines are then refused.
struct ImportadorPathFind::Rota {
    qint64 romaneio = 0;
    QString placa;
    int entregas = 0;
    double distancia = 0;
    double pedagio = 0;
    int veiculo = 0;
};

ImportadorPathFind::ImportadorPathFind() : ImportadorRotas(FormaPlaca::HifenComoBranco, RegistroInconsistencia::Memoria) {}

double ImportadorPathFind::processaRetorno(const QString& caminho, int codigo_empresa) {
    return importa(caminho, codigo_empresa, false);
}

// Same import with the monitoring columns, which add a route id, a code and a point per order, and
// with the rule that orders share one route id.
double ImportadorPathFind::processaRetorno14_6(const QString& caminho, int codigo_empresa) {
    return importa(caminho, codigo_empresa, true);
}

// `referencia` and `ultimoId` live here because both callbacks use them: leLinhas fills them and
// recusaFinal compares them, so the lines must be read before the final check.
double ImportadorPathFind::importa(const QString& caminho, int empresa, bool monitoramento) {
    platform::db::Session& db = DataBase();
    QString referencia, ultimoId;
    const auto leLinhas = [&](const QStringList& linhas, qint64 idRetorno) {
        int inconsistencias = 0;
        // No parameter row, or any value but 1, leaves the stored coordinates alone.
        const bool atualizaCoordenadas =
            db.scalar(QString::fromUtf8(kAtualizarCoordenadas), {{QStringLiteral("CODIGO_EMPRESA"), empresa}}).toInt() == 1;
        // A setting that is empty or not a number gives 0, which turns the expense posting off.
        const double tipoDespesa = idTipoDespesaPedagio.toDouble();
        const QString frete = modalidadeFrete();
        Rota rota;
        bool temReferencia = false;
        for (int n = 0; n < linhas.size(); ++n) {
            const QString& linha = linhas[n];
            // Checked on the first line only, before a sequence number is drawn or a romaneio
            // saved. A valid first line then goes on to the header branch below. A file without
            // lines skips the loop and counts no inconsistency.
            if (n == 0) {
                if (linha.size() != kTamanhoCabecalho)
                    recusaCabecalho(QStringLiteral(
                        "O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90"));
                if (campo(linha, 1, 7) != QLatin1String("HEADER"))
                    recusaCabecalho(QStringLiteral("O arquivo selecionado não é um arquivo de retorno. Cabeçalho não "
                                                   "inicia como HEADER"));
            }
            if (campo(linha, 1, 7) == QLatin1String("HEADER")) {
                LimpaClausulaIn(3);
                // Starts from an empty route, so nothing of the previous header carries over to
                // this one.
                rota = Rota{};
                rota.romaneio = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ROMANEIO")));
                rota.placa = campo(linha, 8, 8);
                // The number of deliveries is taken from the header, not counted from the order
                // lines, and has two columns, so at most 99.
                rota.entregas = static_cast<int>(inteiroArquivo(campo(linha, 25, 2)));
                rota.distancia = numeroArquivo(campo(linha, 76, 8));
                rota.pedagio = numeroArquivo(campo(linha, 84, 7));
                rota.veiculo = codigoVeiculo(rota.romaneio, empresa, rota.placa);
                RomaneioRota r;
                r.SEQUENCIAL_ROMANEIO = rota.romaneio;
                r.CODIGO_EMPRESA = empresa;
                r.CODIGO_MODALIDADE_FRETE = frete;
                r.KM_FINAL = rota.distancia;
                r.VALOR_PEDAGIO = rota.pedagio;
                // Without a known vehicle the romaneio is still saved, just with no vehicle code
                // set.
                if (rota.veiculo > 0)
                    r.CODIGO_VEICULO = rota.veiculo;
                gravaRomaneio(r);
                // Comes after gravaRomaneio because the posting refers to the romaneio by its
                // number. A route without toll posts nothing.
                if (tipoDespesa > 0 && rota.pedagio > 0)
                    lancarDespesasViagem(rota, inconsistencias, empresa, codigoVeiculo(rota.romaneio, empresa, rota.placa));
                continue;
            }
            // Tested before the order columns are read, since a polyline line has another layout.
            // The text is stored from the 17th character on, untrimmed; a further POLY line of the
            // same route replaces it.
            if (linha.contains(QLatin1String("POLY"))) {
                db.execute(QString::fromUtf8(kAtualizaPolyline), {{QStringLiteral("POLYLINE_ROTEIRIZADOR"), linha.mid(16)},
                                                                  {QStringLiteral("SEQUENCIAL_ROMANEIO"), rota.romaneio}});
                continue;
            }

            PedidoRota p;
            qint64 cliente = 0;
            QString latitude, longitude, idRota;
            // The monitoring layout puts 27 more columns in front, so plate, load order, client
            // and order number move from 8, 17, 20 and 44 to 35, 44, 47 and 71. Latitude and
            // longitude move by 43, from 62 and 73 to 105 and 116, as the point field at 87 lies
            // before them.
            if (monitoramento) {
                idRota = campo(linha, 10, 25);
                p.PLACA = campo(linha, 35, 8);
                p.ORDEM_CARREGAMENTO = inteiroArquivo(campo(linha, 44, 3));
                cliente = inteiroArquivo(campo(linha, 47, 15));
                p.SEQUENCIAL_PEDIDO = inteiroArquivo(campo(linha, 71, 15));
                p.rotaMonitoramentoId = textoOuNulo(idRota);
                p.rotaMonitoramentoCodigo = textoOuNulo(campo(linha, 1, 9));
                p.rotaMonitoramentoPoi = textoOuNulo(campo(linha, 87, 15));
                latitude = campo(linha, 105, 10);
                longitude = campo(linha, 116, 10);
            } else {
                p.PLACA = campo(linha, 8, 8);
                p.ORDEM_CARREGAMENTO = inteiroArquivo(campo(linha, 17, 3));
                cliente = inteiroArquivo(campo(linha, 20, 15));
                p.SEQUENCIAL_PEDIDO = inteiroArquivo(campo(linha, 44, 15));
                latitude = campo(linha, 62, 10);
                longitude = campo(linha, 73, 10);
            }
            // The first order line sets the reference id, even if that line is refused below. The
            // flag, not an empty text, marks that it was set, so a blank id can be the reference
            // too. The plain layout has no id and always passes.
            const bool mesmaRota = !monitoramento || !temReferencia || idRota == referencia;
            if (monitoramento) {
                if (!temReferencia)
                    referencia = idRota;
                temReferencia = true;
                ultimoId = idRota;
            }

            const SituacaoPedido s = situacaoPedido(p.SEQUENCIAL_PEDIDO, empresa);
            // pedidoAceito stands first, so it runs for each order line even when the vehicle is
            // missing or the route differs. A refused line counts once and gets neither link nor
            // coordinates.
            if (!pedidoAceito(rota.romaneio, s, p.SEQUENCIAL_PEDIDO, empresa, rota.placa) || rota.veiculo < 1 ||
                !mesmaRota) {
                ++inconsistencias;
                continue;
            }
            vinculaPedido(idRetorno, empresa, rota.romaneio, p);
            if (atualizaCoordenadas) {
                // An order with a delivery place of its own updates that place; otherwise the
                // client named in the file is updated. The coordinates are passed on as the file's
                // text.
                const bool local = s.localEntrega > 0;
                db.execute(QString::fromUtf8(local ? kCoordenadasLocalEntrega : kCoordenadasCliente),
                           {{QStringLiteral("LATITUDE"), latitude},
                            {QStringLiteral("LONGITUDE"), longitude},
                            {QStringLiteral("CODIGO"), local ? s.localEntrega : cliente}});
            }
        }
        // Includes the problems met while posting expenses, which add to the same counter.
        return inconsistencias;
    };
    // Monitoring layout: a last order line off the first one's route fails the whole file.
    const auto recusaFinal = [&] {
        // The plain layout never sets the ids. A monitoring file without order lines leaves both
        // empty, hence equal, and passes. With ids 7, 7, 8 the last differs from the first and the
        // file is refused.
        if (!monitoramento || ultimoId == referencia)
            return false;
        platform::ui::dialogs().error(QStringLiteral("Atenção, todos os pedidos devem ter o mesmo idRoute."));
        return true;
    };
    return importaArquivo(caminho, empresa, leLinhas, recusaFinal);
}

// Creates or updates the trip posting of a romaneio, then its toll item. Missing settings and
// failed inserts are recorded and counted without stopping the import, so one toll can add several
// inconsistencies. Errors in the lookups, or in updating an existing posting, go up to the caller.
void ImportadorPathFind::lancarDespesasViagem(const Rota& rota, int& inconsistencias, int empresa, int veiculo) {
    const double tipoDespesa = idTipoDespesaPedagio.toDouble();
    if (tipoDespesa <= 0)
        return;
    platform::db::Session& db = DataBase();
    // Passes order number 0, as the problem concerns the trip and not one of its orders.
    const auto problema = [&](const QString& texto) {
        registraInconsistencia(rota.romaneio, 0, empresa, rota.placa, texto);
        ++inconsistencias;
    };
    // The server's date at midnight, so that postings do not depend on the workstation's clock.
    const QDateTime hoje(DataServidor().date(), QTime(0, 0));

    const QVariant categoria = db.scalar(QString::fromUtf8(kCategoriaViagem), {{QStringLiteral("CODIGO_EMPRESA"), empresa}});
    if (!categoria.isValid())
        problema(QStringLiteral("Não foi configurado a Categoria de Viagem no Parametros de Vendas."));

    const auto tipo =
        db.run(QString::fromUtf8(kTipoDespesa), {{QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), tipoDespesa}}).rows;
    // An unknown expense type gives no group and counts as needing no approval, so the item is
    // saved with "A"; only a flag of exactly 1 gives "P".
    const QVariant grupo = tipo.isEmpty() ? QVariant() : tipo.first().value(0);
    const bool aprovacao = !tipo.isEmpty() && tipo.first().value(1).toInt() == 1;

    const Params romaneio{{QStringLiteral("SEQUENCIAL_ROMANEIO"), rota.romaneio}};
    if (db.scalar(QString::fromUtf8(kLancamentoRomaneio), romaneio).isValid()) {
        db.execute(QString::fromUtf8(kAtualizaLancamento), {{QStringLiteral("CODIGO_EQUIPAMENTO"), veiculo},
                                                            {QStringLiteral("KM_INICIAL"), 0},
                                                            {QStringLiteral("KM_FINAL"), rota.distancia},
                                                            {QStringLiteral("DATA_FINAL_VIAGEM"), hoje},
                                                            {QStringLiteral("QUANTIDADE_ENTREGA"), rota.entregas},
                                                            {QStringLiteral("SEQUENCIAL_ROMANEIO"), rota.romaneio}});
    } else {
        // The owner lookup and the sequence draw are inside the block too, so a failure in either
        // is recorded like a failed insert.
        try {
            const QVariant proprietario =
                ConsultaValor(QStringLiteral("TARVO_FRO.EQUIPAMENTO"), QStringLiteral("CODIGO_PROPRIETARIO"),
                              QStringLiteral("CODIGO_EQUIPAMENTO"), QString(), veiculo);
            db.execute(QString::fromUtf8(kInsereLancamento),
                       {{QStringLiteral("SEQUENCIAL_CONTROLE"),
                         static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_FRO.SQ_LANCAMENTO_DESPESA")))},
                        {QStringLiteral("CODIGO_EQUIPAMENTO"), veiculo},
                        {QStringLiteral("CODIGO_PROPRIETARIO"), proprietario},
                        {QStringLiteral("DATA_VIAGEM"), hoje},
                        {QStringLiteral("DATA_FINAL_VIAGEM"), hoje},
                        {QStringLiteral("QUANTIDADE_ENTREGA"), rota.entregas},
                        {QStringLiteral("KM_INICIAL"), 0},
                        {QStringLiteral("KM_FINAL"), rota.distancia},
                        {QStringLiteral("SEQUENCIAL_ROMANEIO"), rota.romaneio},
                        {QStringLiteral("ID_CATEGORIA_VIAGEM"), categoria}});
        } catch (const std::exception& e) {
            problema(platform::ui::messageOf(e));
        }
    }
    // Read again after both branches: the update gives no key, and the insert draws its key inline
    // without keeping it.
    const QVariant controle = db.scalar(QString::fromUtf8(kLancamentoRomaneio), romaneio);

    const QVariant fornecedor =
        db.scalar(QString::fromUtf8(kFornecedorEmpresa), {{QStringLiteral("CODIGO_EMPRESA"), empresa}});
    if (!fornecedor.isValid())
        problema(QStringLiteral("Não Existe nenhuma Fornecedor vinculados a Empresa."));

    try {
        Params item{{QStringLiteral("DATA_OCORRENCIA"), hoje},
                    {QStringLiteral("VALOR_DESPESA"), rota.pedagio},
                    {QStringLiteral("ID_GRUPO_DESPESA"), grupo},
                    {QStringLiteral("CODIGO_FORNECEDOR"), fornecedor},
                    {QStringLiteral("SITUACAO_APROVACAO"), aprovacao ? QStringLiteral("P") : QStringLiteral("A")},
                    {QStringLiteral("SEQUENCIAL_CONTROLE"), controle},
                    {QStringLiteral("SEQUENCIAL_TIPO_DESPESA"), tipoDespesa}};
        // Zero rows changed means the posting has no item of this type yet. Only then is an item
        // number drawn and added to the same parameters, so an update uses up no number and gets
        // no parameter it does not name.
        if (db.execute(QString::fromUtf8(kAtualizaItemDespesa), item) == 0) {
            item.set(QStringLiteral("SEQUENCIAL_ITEM_LANCAMENTO"),
                     static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_FRO.SQ_ITEM_LANCAMENTO_DESPESA"))));
            db.execute(QString::fromUtf8(kInsereItemDespesa), item);
        }
    } catch (const std::exception& e) {
        problema(platform::ui::messageOf(e));
    }
}
