#pragma once
// A complete, valid sales-parameter row of a company for tests: the new-row defaults of the column
// catalogue with plain values for the integrations over them, changed where a test says so. Every
// fixture makes its parameter row through here.

#include "catalogo_parametros.h"
#include "db/session.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

namespace testsupport {

inline QMap<QString, QVariant> parametrosPadrao() {
    QMap<QString, QVariant> linha;
    for (const auto& [coluna, valor] : catalogo_parametros::valoresPadrao())
        if (catalogo_parametros::colunaLinha(coluna))
            linha.insert(coluna, valor);
    const QMap<QString, QVariant> integracoes{
        {QStringLiteral("EXIBE_PROD_PAI_COMPOSICAO"), 0},
        {QStringLiteral("LAYOUT_EXPORTACAO_DADOS"), 1},
        {QStringLiteral("ROTEIRIZAR_PEDIDOS"), QStringLiteral("A")},
        {QStringLiteral("ROTEIRIZAR_PEDIDOS_FILTRO"), QStringLiteral("E")},
        {QStringLiteral("CAMINHO_GRAVACAO_ARQUIVO_EXP"), QStringLiteral("roteirizador")},
        {QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM"), 0},
        {QStringLiteral("USUARIO_WS_VISILOG"), QStringLiteral("usuario")},
        {QStringLiteral("SENHA_WS_VISILOG"), QStringLiteral("senha-de-teste")},
        {QStringLiteral("FRETE_PADRAO"), 0},
        {QStringLiteral("ROTEIRIZACAO_CROSSDOCKING"), 0},
        {QStringLiteral("LAYOUT_INTEGRACAO"), QStringLiteral("X")},
        {QStringLiteral("ID_API_CARGA_PATHFIND"), 3},
        {QStringLiteral("ID_API_CARGA_TRAFEGUS"), 2},
        {QStringLiteral("CODIGO_PGR_PADRAO"), 1},
        {QStringLiteral("ID_API_RAVEX"), 1},
        {QStringLiteral("ID_EMPRESA_RAVEX"), 101},
        {QStringLiteral("ID_EMBARCADOR_RAVEX"), 201},
        {QStringLiteral("CODIGO_BAIXA_CANCELAMENTO_NOTA"), 2},
        {QStringLiteral("CODIGO_INSTRUCAO_CANCELAMENTO"), 5},
        {QStringLiteral("SERIE_NFE_ENT_PRODUTOR_RURAL"), QStringLiteral("920")},
        {QStringLiteral("SERIE_NFE_SAI_PRODUTOR_RURAL"), QStringLiteral("920")},
        // "Grava" of the editor wants the greatest-accumulation hour; the save makes both hours 0.
        {QStringLiteral("HR_EXECUCAO_MAIOR_ACUMULO"), 0},
        {QStringLiteral("HORA_BLOQUEIO_INATIVIDADE"), 0},
    };
    linha.insert(integracoes);
    return linha;
}

// Replaces the company's row by the default row with `valores` over it (a null QVariant writes NULL).
inline void gravaParametros(platform::db::Session& db, int empresa, const QMap<QString, QVariant>& valores = {}) {
    QMap<QString, QVariant> linha = parametrosPadrao();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        linha.insert(it.key(), it.value());
    platform::db::Params params;
    params.set(QStringLiteral("CODIGO_EMPRESA"), empresa);
    db.execute(QStringLiteral("DELETE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"), params);
    QStringList colunas{QStringLiteral("CODIGO_EMPRESA")}, valoresSql{QStringLiteral(":CODIGO_EMPRESA")};
    for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        colunas << it.key();
        valoresSql << QLatin1Char(':') + it.key();
        params.set(it.key(), it.value());
    }
    db.execute(QStringLiteral("INSERT INTO TARVO_VEN.PARAMETROS (%1) VALUES (%2)")
                   .arg(colunas.join(QStringLiteral(", ")), valoresSql.join(QStringLiteral(", "))),
               params);
}

}  // namespace testsupport
