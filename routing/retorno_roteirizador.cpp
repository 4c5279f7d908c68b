/*
 * Stores planned routes as loading lists and ties orders to them, leaving the reading of the input
 * to the importers. importaArquivo hands its steps to importaEmTransacao, which clears the keys,
 * reads the input, opens the transaction, writes the return row and lets the importer call
 * gravaRomaneio and vinculaPedido. Refused orders and other problems gather in a list held in
 * memory, which therefore outlives a rollback. gravaRomaneio puts its numbers under key 2, and
 * AjustaOrdemPedidos later renumbers what it finds there, so it has to run after the routes are
 * written.
 */
#include "retorno_roteirizador.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"
#include "transacao_propria.h"

#include "core/error.h"
#include "text/windows1252.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using platform::db::Params;

// The outer join keeps an order without a loading list in the result, and gives null when the
// order points to a loading list that no longer exists. An order of another company yields no row,
// just like an unknown one.
constexpr auto kSituacaoPedido = R"(
    SELECT P.SITUACAO, R.SEQUENCIAL_ROMANEIO, P.SEQUENCIAL_LOCAL_ENTREGA
      FROM TARVO_VEN.PEDIDO P
      LEFT JOIN TARVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO
     WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO
       AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// The change made to NUMERO_PLACA here must match the one placaComparada makes to the file's
// plate, or no vehicle is found. With two active vehicles on one plate, the lowest code comes
// first.
constexpr auto kVeiculoHifenComoBranco = R"(
    SELECT CODIGO_EQUIPAMENTO
      FROM TARVO_FRO.EQUIPAMENTO
     WHERE ATIVO_INATIVO = 'A'
       AND REPLACE(TRIM(NUMERO_PLACA), '-', ' ') = :PLACA
     ORDER BY CODIGO_EQUIPAMENTO)";

constexpr auto kVeiculoSemHifenNemBranco = R"(
    SELECT CODIGO_EQUIPAMENTO
      FROM TARVO_FRO.EQUIPAMENTO
     WHERE ATIVO_INATIVO = 'A'
       AND REPLACE(REPLACE(NUMERO_PLACA, '-', ''), ' ', '') = :PLACA
     ORDER BY CODIGO_EQUIPAMENTO)";

// Rows are found by order alone, so those left by earlier imports and other loading lists go too.
constexpr auto kLimpaInconsistenciaPedido = R"(
    DELETE FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

constexpr auto kInsereInconsistencia = R"(
    INSERT INTO TARVO_VEN.RETORNO_ROTEIRIZADOR_INCONSIS
           (ID_INCONSISTENCIA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA,
            DATA_IMPORTACAO, PLACA)
    VALUES (:ID_INCONSISTENCIA, :SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO, :DESCRICAO_INCONSISTENCIA, :CODIGO_EMPRESA,
            :DATA_IMPORTACAO, :PLACA))";

constexpr auto kRomaneiosDaImportacao = R"(
    SELECT NUMERO FROM TARVO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY NUMERO)";

constexpr auto kAjustaSequencia = R"(
    BEGIN
      TARVO_VEN.PKG_ROMANEIO.AJUSTA_SEQUENCIA_PEDIDOS(:SEQUENCIAL_ROMANEIO);
    END;)";

// ARQUIVO is not set here: gravaArquivo fills it later, once the import is known to be kept.
constexpr auto kInsereRetorno = R"(
    INSERT INTO TARVO_VEN.RETORNO_ROTEIRIZADOR
           (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO)
    VALUES (:ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :DATA_IMPORTACAO, :NOME_ARQUIVO, 'F'))";

constexpr auto kGravaArquivo = R"(
    UPDATE TARVO_VEN.RETORNO_ROTEIRIZADOR
       SET ARQUIVO = :ARQUIVO
     WHERE ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR)";

// The lines of VALUES follow the lines of the column list position by position, so a new column
// needs its value at the same place in both. The importers supply the bound values; the rest are
// fixed starting values, such as EXPEDIDO 0 and LIBERADO 1.
constexpr auto kInsereRomaneio = R"(
    INSERT INTO TARVO_VEN.ROMANEIO
           (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, EXPORTACAO, TIPO_TRANSPORTE, EXPEDIDO, LIBERADO,
            VALOR_FRETE, LOCAL_EXPEDICAO, POSSUI_ROMANEIO_TRANSBORDO, CODIGO_MODALIDADE_FRETE, FRETE, KM_FINAL,
            KM_INICIAL, VALE, SOBRA, EM_EXPEDICAO, IMPRESSO_FATURAMENTO, IMPRESSO_ESTOQUE, NAO_POSSUI_BO,
            NAO_POSSUI_CHEQUE, PAGAR_DESCARGA, PAGAR_ENTREGA, DESPESA_ADICIONAL_FRETE, EXPEDICAO_PALM, USUARIO_VISTO,
            CODIGO_VEICULO, VALOR_PEDAGIO, SEQUENCIAL_TRANSPORTADORA, PLACA_VEICULO, ID_INTEGRACAO_RAVEX,
            ID_RETORNO_ROTEIRIZADOR)
    VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, SYSDATE, SYSDATE, 0, :TIPO_TRANSPORTE, 0, 1,
            0, 'L', 0, :CODIGO_MODALIDADE_FRETE, :FRETE, :KM_FINAL,
            0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, USER,
            :CODIGO_VEICULO, :VALOR_PEDAGIO, :SEQUENCIAL_TRANSPORTADORA, :PLACA_VEICULO, :ID_INTEGRACAO_RAVEX,
            :ID_RETORNO_ROTEIRIZADOR))";

constexpr auto kInsereVinculo = R"(
    INSERT INTO TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO
           (ID_RETORNO_ROTEIRIZADOR_PEDIDO, ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, PLACA, ORDEM_CARREGAMENTO,
            SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG)
    VALUES (:ID_RETORNO_ROTEIRIZADOR_PEDIDO, :ID_RETORNO_ROTEIRIZADOR, :CODIGO_EMPRESA, :PLACA, :ORDEM_CARREGAMENTO,
            :SEQUENCIAL_PEDIDO, :CODIGO_ROTA_VISILOG))";

// Columns given as null keep their value.
constexpr auto kAtualizaPedido = R"(
    UPDATE TARVO_VEN.PEDIDO
       SET SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO,
           USUARIO_INCLUSAO_ROMANEIO = USER,
           DATA_INCLUSAO_ROMANEIO = SYSDATE,
           ORDEM_CARREGAMENTO = NVL(:ORDEM_CARREGAMENTO, ORDEM_CARREGAMENTO),
           ORDEM_ENTREGA = NVL(:ORDEM_ENTREGA, ORDEM_ENTREGA),
           ROTA_MONITORAMENTO_ID = NVL(:ROTA_MONITORAMENTO_ID, ROTA_MONITORAMENTO_ID),
           ROTA_MONITORAMENTO_CODIGO = NVL(:ROTA_MONITORAMENTO_CODIGO, ROTA_MONITORAMENTO_CODIGO),
           ROTA_MONITORAMENTO_POI = NVL(:ROTA_MONITORAMENTO_POI, ROTA_MONITORAMENTO_POI)
     WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";

qint64 inteiro(double valor) { return qRound64(valor); }

// The file's side of the plate comparison. For "ABC-1234" the first form gives "ABC 1234" and the
// second "ABC1234". Letter case is left alone here and in the queries, so "abc1234" does not match
// "ABC1234".
QString placaComparada(FormaPlaca forma, const QString& placa) {
    if (forma == FormaPlaca::HifenComoBranco)
        return QString(placa.trimmed()).replace(QLatin1Char('-'), QLatin1Char(' '));
    return QString(placa).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
}

}  // namespace

ImportadorRotas::ImportadorRotas(FormaPlaca forma, RegistroInconsistencia registro)
    : forma_(forma), registro_(registro) {}

// No row leaves `existe` false with the other fields at their defaults. Inside an import this read
// also sees the links already made in the same transaction, so an order that appears twice in a
// file is refused the second time as already having a loading list.
ImportadorRotas::SituacaoPedido ImportadorRotas::situacaoPedido(qint64 pedido, int empresa) const {
    const auto rows = DataBase()
                          .run(QString::fromUtf8(kSituacaoPedido),
                               {{QStringLiteral("SEQUENCIAL_PEDIDO"), pedido}, {QStringLiteral("CODIGO_EMPRESA"), empresa}})
                          .rows;
    SituacaoPedido s;
    if (rows.isEmpty())
        return s;
    s.existe = true;
    s.situacao = rows.first().value(0).toString();
    s.romaneio = rows.first().value(1);
    s.localEntrega = rows.first().value(2).toLongLong();
    return s;
}

// The order of the tests decides which message the user sees: a cancelled order that also has a
// loading list is reported for the loading list. A null loading list must arrive as an invalid
// QVariant for the second test to let the order through.
ImportadorRotas::Recusa ImportadorRotas::recusa(const SituacaoPedido& s) {
    if (!s.existe)
        return Recusa::OutraEmpresa;
    if (s.romaneio.isValid())
        return Recusa::TemRomaneio;
    if (s.situacao == QLatin1String("C") || s.situacao == QLatin1String("R"))
        return Recusa::Cancelado;
    return Recusa::Nenhuma;
}

// Works on the state the caller has read and does not query again, so `s` must belong to `pedido`
// and `empresa`.
bool ImportadorRotas::pedidoAceito(qint64 romaneio, const SituacaoPedido& s, qint64 pedido, int empresa,
                                   const QString& placa) {
    QString texto;
    switch (recusa(s)) {
    case Recusa::Nenhuma:
        return true;
    case Recusa::OutraEmpresa:
        texto = QStringLiteral("O pedido não é da empresa selecionada.");
        break;
    case Recusa::TemRomaneio:
        texto = QStringLiteral("O pedido já está vinculado ao romaneio ") + QString::number(s.romaneio.toLongLong()) +
                QLatin1Char('.');
        break;
    case Recusa::Cancelado:
        texto = QStringLiteral("O pedido está cancelado ou reprovado.");
        break;
    }
    // The old rows go before the new one is recorded; the other way round, the delete would take
    // the new row with it.
    limpaInconsistenciaPedido(romaneio, pedido);
    registraInconsistencia(romaneio, pedido, empresa, placa, texto);
    return false;
}

// Each of the three public tests first checks its own condition, then calls pedidoAceito just to
// record the message. Here a missing row is the first refusal pedidoAceito looks for, so the text
// is sure to match.
bool ImportadorRotas::pedidoNaoEhEmpresaCorrente(double romaneio, double pedido, double codigo_empresa,
                                                 const QString& placa) {
    SituacaoPedido s = situacaoPedido(inteiro(pedido), static_cast<int>(codigo_empresa));
    if (s.existe)
        return false;
    return !pedidoAceito(inteiro(romaneio), s, inteiro(pedido), static_cast<int>(codigo_empresa), placa);
}

// An order not found for the company answers false, since that case belongs to
// pedidoNaoEhEmpresaCorrente.
bool ImportadorRotas::pedidoTemRomaneio(double romaneio, double pedido, double codigo_empresa, const QString& placa) {
    SituacaoPedido s = situacaoPedido(inteiro(pedido), static_cast<int>(codigo_empresa));
    if (!s.existe || !s.romaneio.isValid())
        return false;
    return !pedidoAceito(inteiro(romaneio), s, inteiro(pedido), static_cast<int>(codigo_empresa), placa);
}

bool ImportadorRotas::pedidoCancelado(double romaneio, double pedido, double codigo_empresa, const QString& placa) {
    SituacaoPedido s = situacaoPedido(inteiro(pedido), static_cast<int>(codigo_empresa));
    if (!s.existe || (s.situacao != QLatin1String("C") && s.situacao != QLatin1String("R")))
        return false;
    // Without this, pedidoAceito would stop at the loading list and record that message instead of
    // the cancellation.
    s.romaneio = QVariant();  // this test alone
    return !pedidoAceito(inteiro(romaneio), s, inteiro(pedido), static_cast<int>(codigo_empresa), placa);
}

// A missing vehicle does not throw: the caller gets 0, goes on with the file and must itself treat
// the route's orders as refused.
int ImportadorRotas::codigoVeiculo(double romaneio, double codigo_empresa, const QString& placa) {
    const auto sql = forma_ == FormaPlaca::HifenComoBranco ? kVeiculoHifenComoBranco : kVeiculoSemHifenNemBranco;
    const QVariant codigo =
        DataBase().scalar(QString::fromUtf8(sql), {{QStringLiteral("PLACA"), placaComparada(forma_, placa)}});
    if (codigo.isValid())
        return codigo.toInt();
    // Order 0 marks a problem of the route, not of one order.
    registraInconsistencia(inteiro(romaneio), 0, static_cast<int>(codigo_empresa), placa,
                           QStringLiteral("Veículo não cadastrado."));
    return 0;
}

void ImportadorRotas::limpaInconsistenciaPedido(double, double pedido) {
    DataBase().execute(QString::fromUtf8(kLimpaInconsistenciaPedido), {{QStringLiteral("SEQUENCIAL_PEDIDO"), inteiro(pedido)}});
}

void ImportadorRotas::AjustaOrdemPedidos() {
    platform::db::Session& db = DataBase();
    // The numbers are read in full before the transaction starts.
    const auto rows = db.run(QString::fromUtf8(kRomaneiosDaImportacao)).rows;
    // One block in the host: every loading list is renumbered, or none, in one commit.
    emTransacaoPropria(db, [&] {
        for (const QVariantList& row : rows)
            db.execute(QString::fromUtf8(kAjustaSequencia), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), row.value(0)}});
    });
}

// Reports one problem to up to three places: the table if so configured, key 1 and the list in
// memory. A failing insert throws before the key and the list are touched.
void ImportadorRotas::registraInconsistencia(qint64 romaneio, qint64 pedido, int empresa, const QString& placa,
                                             const QString& texto) {
    Inconsistencia i;
    // The id is drawn even when no table row is written, because key 1 refers to the problem by
    // it.
    i.ID_INCONSISTENCIA = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON")));
    i.SEQUENCIAL_ROMANEIO = romaneio;
    i.SEQUENCIAL_PEDIDO = pedido;
    i.DESCRICAO_INCONSISTENCIA = texto;
    i.CODIGO_EMPRESA = empresa;
    i.DATA_IMPORTACAO = DataServidor();
    i.PLACA = placa;
    // For example, 14:32 on a given day becomes 00:00 of that day, in the list as well as in the
    // table.
    if (inconsistenciaSoDia_)
        i.DATA_IMPORTACAO = QDateTime(i.DATA_IMPORTACAO.date(), QTime(0, 0));
    if (registro_ == RegistroInconsistencia::Tabela) {
        Params p{{QStringLiteral("ID_INCONSISTENCIA"), i.ID_INCONSISTENCIA},
                 {QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio},
                 {QStringLiteral("SEQUENCIAL_PEDIDO"), pedido},
                 {QStringLiteral("DESCRICAO_INCONSISTENCIA"), texto},
                 {QStringLiteral("CODIGO_EMPRESA"), empresa},
                 {QStringLiteral("DATA_IMPORTACAO"), i.DATA_IMPORTACAO},
                 {QStringLiteral("PLACA"), placa.isEmpty() ? QVariant() : QVariant(placa)}};
        DataBase().execute(QString::fromUtf8(kInsereInconsistencia), p);
    }
    InsereClausulaIn(1, i.ID_INCONSISTENCIA);
    inconsistencias_ << i;
}

// Key 3 is left alone here; the Roadnet reader clears it at each new route.
void ImportadorRotas::iniciaImportacao() {
    inconsistencias_.clear();
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
}

// Must come before any vinculaPedido of the import, whose link rows carry this id.
qint64 ImportadorRotas::gravaRetorno(int empresa, const QString& nomeArquivo) {
    const auto id = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_RETORNO_ROTEIRIZADOR")));
    DataBase().execute(QString::fromUtf8(kInsereRetorno), {{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), id},
                                                          {QStringLiteral("CODIGO_EMPRESA"), empresa},
                                                          {QStringLiteral("DATA_IMPORTACAO"), DataServidor()},
                                                          {QStringLiteral("NOME_ARQUIVO"), nomeArquivo}});
    return id;
}

void ImportadorRotas::gravaArquivo(qint64 idRetorno, const QByteArray& arquivo) {
    DataBase().execute(QString::fromUtf8(kGravaArquivo),
                       {{QStringLiteral("ARQUIVO"), arquivo}, {QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno}});
}

// A number already drawn by the caller is kept, and 0 asks for a new one. The struct is taken by
// value, so the caller's copy stays 0 in that case and the number has to be taken from the result.
qint64 ImportadorRotas::gravaRomaneio(RomaneioRota r) {
    if (r.SEQUENCIAL_ROMANEIO == 0)
        r.SEQUENCIAL_ROMANEIO = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ROMANEIO")));
    DataBase().execute(QString::fromUtf8(kInsereRomaneio),
                       {{QStringLiteral("SEQUENCIAL_ROMANEIO"), r.SEQUENCIAL_ROMANEIO},
                        {QStringLiteral("CODIGO_EMPRESA"), r.CODIGO_EMPRESA},
                        {QStringLiteral("TIPO_TRANSPORTE"), r.TIPO_TRANSPORTE},
                        {QStringLiteral("CODIGO_MODALIDADE_FRETE"), r.CODIGO_MODALIDADE_FRETE},
                        {QStringLiteral("FRETE"), r.FRETE},
                        {QStringLiteral("KM_FINAL"), r.KM_FINAL},
                        {QStringLiteral("CODIGO_VEICULO"), r.CODIGO_VEICULO},
                        {QStringLiteral("VALOR_PEDAGIO"), r.VALOR_PEDAGIO},
                        {QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), r.SEQUENCIAL_TRANSPORTADORA},
                        {QStringLiteral("PLACA_VEICULO"), r.PLACA_VEICULO},
                        {QStringLiteral("ID_INTEGRACAO_RAVEX"), r.ID_INTEGRACAO_RAVEX},
                        {QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), r.ID_RETORNO_ROTEIRIZADOR}});
    InsereClausulaIn(2, r.SEQUENCIAL_ROMANEIO);
    return r.SEQUENCIAL_ROMANEIO;
}

// Does no test of its own: the order row is updated by its number alone, without the company, so
// the caller must have had the order accepted first. The loading order is passed twice, once for
// the link row and once for the order row, and the two may differ: a null is stored as null in the
// link row but leaves the order row's value unchanged.
void ImportadorRotas::vinculaPedido(qint64 idRetorno, int empresa, qint64 romaneio, const PedidoRota& p) {
    platform::db::Session& db = DataBase();
    db.execute(QString::fromUtf8(kInsereVinculo),
               {{QStringLiteral("ID_RETORNO_ROTEIRIZADOR_PEDIDO"),
                 static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO")))},
                {QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), idRetorno},
                {QStringLiteral("CODIGO_EMPRESA"), empresa},
                {QStringLiteral("PLACA"), p.PLACA},
                {QStringLiteral("ORDEM_CARREGAMENTO"), p.ORDEM_CARREGAMENTO},
                {QStringLiteral("SEQUENCIAL_PEDIDO"), p.SEQUENCIAL_PEDIDO},
                {QStringLiteral("CODIGO_ROTA_VISILOG"), p.CODIGO_ROTA_VISILOG}});
    InsereClausulaIn(3, p.SEQUENCIAL_PEDIDO);
    db.execute(QString::fromUtf8(kAtualizaPedido), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio},
                                                    {QStringLiteral("ORDEM_CARREGAMENTO"), p.ordemCarregamentoPedido},
                                                    {QStringLiteral("ORDEM_ENTREGA"), p.ordemEntregaPedido},
                                                    {QStringLiteral("ROTA_MONITORAMENTO_ID"), p.rotaMonitoramentoId},
                                                    {QStringLiteral("ROTA_MONITORAMENTO_CODIGO"), p.rotaMonitoramentoCodigo},
                                                    {QStringLiteral("ROTA_MONITORAMENTO_POI"), p.rotaMonitoramentoPoi},
                                                    {QStringLiteral("SEQUENCIAL_PEDIDO"), p.SEQUENCIAL_PEDIDO}});
}

// Whole numbers lose their decimals: 1.0 gives "1". A value such as 1.5, or one that is not a
// number, is returned as its trimmed text.
QString ImportadorRotas::modalidadeFrete() const {
    if (!fretePadrao.isValid() || fretePadrao.toString().trimmed().isEmpty())
        return QStringLiteral("0");
    bool inteiroOk = false;
    // `inteiroOk` only says that the value is a number; the comparison with its rounded self tells
    // whether it is whole.
    const double valor = fretePadrao.toDouble(&inteiroOk);
    if (inteiroOk && valor == static_cast<double>(qRound64(valor)))
        return QString::number(qRound64(valor));
    return fretePadrao.toString().trimmed();
}

std::optional<ImportadorRotas::Importacao> ImportadorRotas::importaEmTransacao(
    int empresa, const QString& nomeArquivo, const std::function<void()>& prepara,
    const std::function<int(qint64 idRetorno)>& leRotas, const std::function<bool(const Importacao&)>& mantem) {
    platform::db::Session& db = DataBase();
    // With a transaction already open, this method neither commits nor rolls back, even when
    // `mantem` says no or an error occurs; ending it is then up to the caller.
    const bool proprio = !db.inTransaction();
    try {
        iniciaImportacao();
        // Runs before the transaction starts, so input that can't be read fails before anything is
        // written.
        prepara();
        if (proprio)
            db.begin();
        Importacao i;
        i.idRetorno = gravaRetorno(empresa, nomeArquivo);
        i.recusados = leRotas(i.idRetorno);
        // Asked while the transaction is still open, so `mantem` can add its own writes to the
        // commit, and an exception from it undoes the whole import.
        const bool confirma = mantem(i);
        if (proprio)
            confirma ? db.commit() : db.rollback();
        return i;
    } catch (const std::exception& e) {
        // An error in `prepara` arrives here before any transaction was started, hence the second
        // check.
        if (proprio && db.inTransaction())
            db.rollback();
        mostraErro(platform::ui::messageOf(e));
        return std::nullopt;
    }
}

// The three steps share `conteudo`: the first fills it, the second splits it into lines and the
// third stores the same bytes with the return row.
double ImportadorRotas::importaArquivo(const QString& caminho, int empresa, const LeituraLinhas& leLinhas,
                                       const std::function<bool()>& recusaFinal) {
    QByteArray conteudo;
    const auto lido = [&] {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw platform::Error(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QLatin1Char('.'));
        conteudo = arquivo.readAll();
    };
    const auto linhas = [&](qint64 idRetorno) {
        // With 0 refused orders but one listed problem the result is 1, which is enough to stop
        // the import; with 3 refused it stays 3.
        const int recusados = leLinhas(platform::text::splitLines(conteudo), idRetorno);
        // A listed problem keeps the file out even when no order was refused for it.
        return recusados > 0 || !inconsistencias_.isEmpty() ? std::max(recusados, 1) : 0;
    };
    // The file is stored only for an import that is kept, within the same transaction as its
    // routes.
    const auto tudoOuNada = [&](const Importacao& i) {
        if (i.recusados > 0)
            return false;
        gravaArquivo(i.idRetorno, conteudo);
        return true;
    };
    const auto importacao = importaEmTransacao(empresa, QFileInfo(caminho).fileName(), lido, linhas, tudoOuNada);
    if (!importacao)
        return kRetornoErro;
    const int inconsistencias = importacao->recusados;
    const qint64 idRetorno = importacao->idRetorno;

    if (inconsistencias > 0) {
        // By now the work is rolled back, unless the caller owns the transaction. When
        // `recusaFinal` answers true, the general message is skipped, so the user sees just one.
        if (recusaFinal && recusaFinal())
            return kRetornoErro;
        mostraInconsistente();
        return kRetornoInconsistente;
    }
    // The routes are stored: a failing renumbering is reported, the import stays.
    try {
        // Needs key 2 as this import left it, so nothing may clear that key in between.
        AjustaOrdemPedidos();
    } catch (...) {
        platform::ui::exceptionSinkFor(contextoErros)->handle(std::current_exception());
    }
    mostraSucesso();
    return static_cast<double>(idRetorno);
}

void ImportadorRotas::mostraSucesso() { platform::ui::dialogs().information(QStringLiteral("Arquivo importado com sucesso!")); }

void ImportadorRotas::mostraInconsistente() {
    platform::ui::dialogs().error(QStringLiteral(
        "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique."));
}

void ImportadorRotas::mostraErro(const QString& mensagem) {
    platform::ui::dialogs().error(QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ") +
                                  mensagem);
}

// The pattern lets "12", "-3.5", "5." and ".5" through. Empty text, "1,5" and "1e3" fail it and
// throw, so a missing field can't pass as 0.
double numeroArquivo(const QString& texto) {
    // Digits with "." as decimal mark only: no exponent, no "nan" or "inf".
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    bool ok = false;
    const QString t = texto.trimmed();
    const double valor = decimal.match(t).hasMatch() ? t.toDouble(&ok) : 0;
    // Catches what the pattern can't: a run of digits too long for a double.
    if (!ok || !std::isfinite(valor))
        throw platform::Error(QStringLiteral("'") + t + QStringLiteral("' não é um número válido."));
    return valor;
}

// Stricter than numeroArquivo: "12.0" throws here, and so do empty text and a value beyond 64
// bits.
qint64 inteiroArquivo(const QString& texto) {
    bool ok = false;
    const QString t = texto.trimmed();
    const qint64 valor = t.toLongLong(&ok);
    if (!ok)
        throw platform::Error(QStringLiteral("'") + t + QStringLiteral("' não é um número inteiro válido."));
    return valor;
}
