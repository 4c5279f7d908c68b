#include "retornos_roteirizados.h"

#include "U_Datamodule_Library.h"

namespace {

constexpr auto kRetornos = R"(
    SELECT CODIGO_EMPRESA, ID_RETORNO_ROTEIRIZADOR, DATA_IMPORTACAO,
           DECODE(SITUACAO, 'P', 'Pendente', 'F', 'Finalizado', NULL) SITUACAODESC,
           SITUACAO, ARQUIVO, NOME_ARQUIVO, INCONSISTENCIAS
      FROM TARVO_VEN.RETORNO_ROTEIRIZADOR
     WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND TRUNC(DATA_IMPORTACAO) BETWEEN TRUNC(:DATA_INICIAL) AND TRUNC(:DATA_FINAL)
     ORDER BY ID_RETORNO_ROTEIRIZADOR)";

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
