/*
 * Holds the statements and routines behind a list of imported returns and the details of one of
 * them. The opening routines refill a query owned by the caller: they close it, give it the shared
 * session if it has none, set text and parameters, and open it. Undoing a return is left to a
 * database package, so the caller has to reopen its queries to see the result. The last routine
 * writes a stored return file to disk under a name reduced to a harmless form of text file.
 */
#include "retornos_roteirizados.h"

#include "U_Datamodule_Library.h"

#include "core/error.h"

#include <QDir>
#include <QSaveFile>

namespace {

// TRUNC on the column drops the time of day, so an import at 23:59 on the final day is still
// listed. A situation other than P or F gets a null description.
constexpr auto kRetornos = R"(
    SELECT CODIGO_EMPRESA, ID_RETORNO_ROTEIRIZADOR, DATA_IMPORTACAO,
           DECODE(SITUACAO, 'P', 'Pendente', 'F', 'Finalizado', NULL) SITUACAODESC,
           SITUACAO, ARQUIVO, NOME_ARQUIVO, INCONSISTENCIAS
      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR
     WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND TRUNC(DATA_IMPORTACAO) BETWEEN TRUNC(:DATA_INICIAL) AND TRUNC(:DATA_FINAL)
     ORDER BY ID_RETORNO_ROTEIRIZADOR)";

constexpr auto kDesfazer = R"(
    BEGIN
      TARVO_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS(:ID);
    END;)";

// The lists are found through the present loading list of each order, not through one stored with
// the return. IN gives a list once however many of its orders belong to the return, and the left
// joins keep lists whose vehicle, model or owner is not found. The count covers all orders of the
// list, also those outside this return.
constexpr auto kRomaneiosRetorno = R"(
    SELECT R.SEQUENCIAL_ROMANEIO, NVL(R.CROSS_DOCKING, 0) CROSS_DOCKING, R.ID_INTEGRACAO_RAVEX, R.DATA_SAIDA,
           R.HORA_SAIDA, E.NUMERO_PLACA, M.DESCRICAO MODELO, O.DESCRICAO PROPRIETARIO,
           (SELECT COUNT(*)
              FROM TARVO_VEN.PEDIDO P2
              JOIN TARVO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P2.SEQUENCIAL_PEDIDO
              JOIN TARVO_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
             WHERE P2.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) CARREGAMENTO_INICIADO
      FROM TARVO_VEN.ROMANEIO R
      LEFT JOIN TARVO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO
      LEFT JOIN TARVO_FRO.MODELO M ON M.CODIGO_MODELO = E.CODIGO_MODELO
      LEFT JOIN TARVO_FRO.PROPRIETARIO O ON O.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
     WHERE R.SEQUENCIAL_ROMANEIO IN (SELECT P.SEQUENCIAL_ROMANEIO
                                       FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO V
                                       JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = V.SEQUENCIAL_PEDIDO
                                      WHERE V.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR)
     ORDER BY R.SEQUENCIAL_ROMANEIO)";

// The join with CLIENTE is an inner one, so an order without a matching client is left out.
constexpr auto kPedidosRetorno = R"(
    SELECT P.SEQUENCIAL_PEDIDO, P.ID_INTEGRACAO_RAVEX, P.DATA_EMISSAO, C.RAZAO_SOCIAL, P.VALOR_TOTAL VALOR,
           P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_ROMANEIO
      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR_PEDIDO V
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = V.SEQUENCIAL_PEDIDO
      JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
     WHERE V.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO_ROTEIRIZADOR
     ORDER BY P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO)";

void abre(platform::db::Query& q, const char* sql, const QVariant& id) {
    q.Close();
    // A query that already has a session keeps it; only an unbound one gets the shared connection.
    if (!q.session())
        q.setSession(&DataBase());
    q.SQL().setText(QString::fromUtf8(sql));
    q.setParam(QStringLiteral("ID_RETORNO_ROTEIRIZADOR"), id);
    q.Open();
}

}  // namespace

void abreRomaneiosRetorno(platform::db::Query& qryRomaneios, const QVariant& IdRetorno) {
    abre(qryRomaneios, kRomaneiosRetorno, IdRetorno);
}

void abrePedidosRetorno(platform::db::Query& qryPedidos, const QVariant& IdRetorno) {
    abre(qryPedidos, kPedidosRetorno, IdRetorno);
}

void abreRetornos(platform::db::Query& qryRetorno, const QVariant& Empresa, const QDate& DataInicial,
                  const QDate& DataFinal) {
    qryRetorno.Close();
    if (!qryRetorno.session())
        qryRetorno.setSession(&DataBase());
    qryRetorno.SQL().setText(QString::fromUtf8(kRetornos));
    qryRetorno.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
    // Midnight is enough for both limits, since the statement compares whole days.
    qryRetorno.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(DataInicial, QTime(0, 0)));
    qryRetorno.setParam(QStringLiteral("DATA_FINAL"), QDateTime(DataFinal, QTime(0, 0)));
    qryRetorno.Open();
}

void desfazerRoteirizados(const QVariant& IdRetorno) {
    DataBase().execute(QString::fromUtf8(kDesfazer), {{QStringLiteral("ID"), IdRetorno}});
}

// A name from the database never chooses the folder nor what runs the file.
QString gravaArquivoRetorno(const QByteArray& Arquivo, const QString& NomeArquivo, const QString& pasta) {
    // Backslashes become slashes first, so "C:\dados\rota.txt" and "../rota.txt" both end as
    // "rota.txt" on any platform.
    QString nome = QString(NomeArquivo).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1).trimmed();
    // A name ending in a slash leaves nothing after it and gets the substitute name, as do the two
    // directory names.
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("retorno");
    // "rota.exe" becomes "rota.exe.txt", while "ROTA.TXT" stays as it is.
    if (!nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        nome += QStringLiteral(".txt");
    const QString caminho = QDir(pasta).filePath(nome);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed or
    // short write leaves an earlier file of that name intact.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Arquivo) != Arquivo.size() || !arquivo.commit())
        throw platform::Error(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QLatin1Char('.'));
    return caminho;
}
