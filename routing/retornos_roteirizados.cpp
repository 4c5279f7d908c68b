#include "retornos_roteirizados.h"

#include "U_Datamodule_Library.h"

#include "core/error.h"

#include <QDir>
#include <QSaveFile>

namespace {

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

}  // namespace

void abreRetornos(platform::db::Query& qryRetorno, const QVariant& Empresa, const QDate& DataInicial,
                  const QDate& DataFinal) {
    qryRetorno.Close();
    if (!qryRetorno.session())
        qryRetorno.setSession(&DataBase());
    qryRetorno.SQL().setText(QString::fromUtf8(kRetornos));
    qryRetorno.setParam(QStringLiteral("CODIGO_EMPRESA"), Empresa);
    qryRetorno.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(DataInicial, QTime(0, 0)));
    qryRetorno.setParam(QStringLiteral("DATA_FINAL"), QDateTime(DataFinal, QTime(0, 0)));
    qryRetorno.Open();
}

void desfazerRoteirizados(const QVariant& IdRetorno) {
    DataBase().execute(QString::fromUtf8(kDesfazer), {{QStringLiteral("ID"), IdRetorno}});
}

// A name from the database never chooses the folder nor what runs the file.
QString gravaArquivoRetorno(const QByteArray& Arquivo, const QString& NomeArquivo, const QString& pasta) {
    QString nome = QString(NomeArquivo).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1).trimmed();
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("retorno");
    if (!nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        nome += QStringLiteral(".txt");
    const QString caminho = QDir(pasta).filePath(nome);
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Arquivo) != Arquivo.size() || !arquivo.commit())
        throw platform::Error(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QLatin1Char('.'));
    return caminho;
}
