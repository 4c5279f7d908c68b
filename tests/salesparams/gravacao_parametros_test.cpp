// The save of a parameter row without a screen: the rules of the tabs in step order, refusals and
// the values written before them.
#include "quarnet_fixture.h"

#include "U_Global_Library.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"
#include "biblioteca_xe.h"
#include "mensagens_editor.h"

#include "core/error.h"
#include "db/session.h"

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

// Texts compared as std::string, so that a failure shows them.
std::string t(const QString& s) { return s.toStdString(); }

struct GravacaoParametros : testsupport::LinhaEmEdicao {
    void SetUp() override {
        conectaAna();
        host->execute(u"DELETE FROM TARVO_VEN.PERMISSAO_TIPO_AGENTE"_s);
        host->execute(u"DELETE FROM TARVO_VEN.CONDICAO_DESCONTO"_s);
        host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET VISUALIZAR_TIPO_AGENTE = 0"_s);
        // An inactive transfer category, an active one, a carrier without entity (categories 1 and 2
        // are of sales).
        host->execute(u"INSERT INTO TARVO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, OPERACAO) "
                      "VALUES (90, 'TRANSFERÊNCIA ANTIGA', 0, 'R')"_s);
        host->execute(u"INSERT INTO TARVO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, OPERACAO) "
                      "VALUES (91, 'TRANSFERÊNCIA', 1, 'R')"_s);
        host->execute(u"INSERT INTO TARVO_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL) "
                      "VALUES (9, 999, 'SEM ENTIDADE')"_s);
    }
};

TEST_F(GravacaoParametros, RefusesWithTheTabsMessages) {
    const struct {
        const char* caso;
        QList<std::pair<QString, QVariant>> valores;
        QString sql;
        QString mensagem;
    } casos[] = {
        {"days limit without days", {{u"LIMITA_DATA_ROMANEIO"_s, 1}, {u"DIAS_DATA_ROMANEIO"_s, 0}}, {},
         u"ERROR\t"_s + mensagens::DiasLimiteRomaneio},
        {"days limit with null days", {{u"LIMITA_DATA_ROMANEIO"_s, 1}, {u"DIAS_DATA_ROMANEIO"_s, {}}}, {},
         u"ERROR\t"_s + mensagens::DiasLimiteRomaneio},
        {"days limit with days", {{u"LIMITA_DATA_ROMANEIO"_s, 1}, {u"DIAS_DATA_ROMANEIO"_s, 3}}, {}, {}},
        {"transfer category switched off", {{u"CATEGORIA_TRANSFERENCIA"_s, 90}}, {},
         u"ERROR\tAtenção! Esta categoria está desativada!"_s},
        {"transfer category unknown", {{u"CATEGORIA_TRANSFERENCIA"_s, 77}}, {}, u"WARNING\tCategoria não cadastrada!"_s},
        {"transfer category of another operation", {{u"CATEGORIA_TRANSFERENCIA"_s, 1}}, {},
         u"ERROR\t"_s + mensagens::CategoriaSaidaInvalida},
        {"transfer category", {{u"CATEGORIA_TRANSFERENCIA"_s, 91}}, {}, {}},
        {"discount by client listed twice", {{u"CONDICAO_DESCONTO"_s, u"C"_s}},
         u"INSERT INTO TARVO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE) "
         "VALUES (1, 1, 101), (2, 1, 101)"_s,
         u"ERROR\t"_s + mensagens::CondicaoDescontoDuplicada},
        {"discount by client of another company listed twice", {{u"CONDICAO_DESCONTO"_s, u"C"_s}},
         u"INSERT INTO TARVO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE) "
         "VALUES (1, 2, 101), (2, 2, 101), (3, 1, 101)"_s,
         {}},
        {"detailed discount", {{u"CONDICAO_DESCONTO"_s, u"D"_s}},
         u"INSERT INTO TARVO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE) "
         "VALUES (1, 1, 101), (2, 1, 101)"_s,
         {}},
        {"carrier of an inactive entity", {{u"SEQUENCIAL_TRANSPORTADORA"_s, 1}},
         u"UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 31"_s, u"ERROR\t"_s + mensagens::TransportadoraInativa},
        {"carrier without entity", {{u"SEQUENCIAL_TRANSPORTADORA"_s, 9}}, {}, u"ERROR\t"_s + mensagens::TransportadoraInativa},
        {"transfer carrier of an inactive entity", {{u"SEQUENCIAL_TRANSPORTADORA"_s, 3}, {u"TRANSPORTADORA_TRANSFERENCIA"_s, 1}},
         u"UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 31"_s,
         u"ERROR\t"_s + mensagens::TransportadoraTransferenciaInativa},
        {"carrier 0", {{u"SEQUENCIAL_TRANSPORTADORA"_s, 0}, {u"TRANSPORTADORA_TRANSFERENCIA"_s, 0}}, {}, {}},
    };
    for (const auto& c : casos) {
        host->execute(u"DELETE FROM TARVO_VEN.CONDICAO_DESCONTO"_s);
        host->execute(u"UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 1"_s);
        if (!c.sql.isEmpty())
            host->execute(c.sql);
        Query& q = abre(1);
        for (const auto& [coluna, valor] : c.valores)
            q.FieldByName(coluna).setValue(valor);
        EXPECT_EQ(t(grava()), t(c.mensagem)) << c.caso;
    }
}

TEST_F(GravacaoParametros, AStoredTransferCategoryIsNotCheckedAgainButIsFocusedWhenChanged) {
    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET CATEGORIA_TRANSFERENCIA = 90 WHERE CODIGO_EMPRESA = 1"_s);
    abre(1);
    EXPECT_EQ(t(grava()), t(QString()));

    host->execute(u"UPDATE TARVO_VEN.PARAMETROS SET CATEGORIA_TRANSFERENCIA = 91 WHERE CODIGO_EMPRESA = 1"_s);
    abre(1).FieldByName(u"CATEGORIA_TRANSFERENCIA"_s).setValue(90);
    EXPECT_EQ(t(grava()), t(u"ERROR\tAtenção! Esta categoria está desativada!"_s));
    EXPECT_EQ(t(ctx->focado), "DBEdit57");
}

TEST_F(GravacaoParametros, WritesTheCompanyNameAndTheAgentFlagAndKeepsThemWhenALaterStepRefuses) {
    Query empresas(&Global_Library->DBXConnection(),
                   u"SELECT CODIGO_EMPRESA, RAZAO_SOCIAL NOME FROM TARVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"_s);
    empresas.Open();
    empresas.Locate(u"CODIGO_EMPRESA"_s, 1);
    abre(1);
    ctx->datasets.insert(u"Q_Empresa"_s, &empresas);
    EXPECT_EQ(t(grava()), t(QString()));
    EXPECT_EQ(linha->FieldByName(u"VISUALIZAR_TIPO_AGENTE"_s).AsInteger(), 0);
    EXPECT_EQ(linha->FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"FRIGORÍFICO BOA VISTA LTDA"_s);

    host->execute(u"INSERT INTO TARVO_VEN.PERMISSAO_TIPO_AGENTE (ID_PERMISSAO_TIPO_AGENTE, ID_PARAMETRO, USUARIO) "
                  "VALUES (1, 1, 'JOAO'), (2, 2, 'ANA')"_s);
    host->execute(u"INSERT INTO TARVO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE) "
                  "VALUES (1, 1, 101), (2, 1, 101)"_s);
    abre(1).FieldByName(u"CONDICAO_DESCONTO"_s).setValue(u"C"_s);
    EXPECT_EQ(t(grava()), t(u"ERROR\t"_s + mensagens::CondicaoDescontoDuplicada));
    EXPECT_EQ(linha->FieldByName(u"VISUALIZAR_TIPO_AGENTE"_s).AsInteger(), 1);

    // A refusal before the step writes nothing.
    Query& q = abre(1);
    q.FieldByName(u"LIMITA_DATA_ROMANEIO"_s).setValue(1);
    EXPECT_EQ(t(grava()), t(u"ERROR\t"_s + mensagens::DiasLimiteRomaneio));
    EXPECT_FALSE(q.FieldByName(u"VISUALIZAR_TIPO_AGENTE"_s).Modified());
}

TEST_F(GravacaoParametros, ASecondRowForACompanyIsRefusedFirst) {
    Query& q = abre(1);
    q.Cancel();
    q.Insert();
    q.FieldByName(u"CODIGO_EMPRESA"_s).setValue(1);
    q.FieldByName(u"LIMITA_DATA_ROMANEIO"_s).setValue(1);
    EXPECT_EQ(t(grava()), t(u"ERROR\t"_s + mensagens::EmpresaJaCadastrada));
    EXPECT_EQ(t(ctx->focado), "DBLookupComboBox1");
    q.FieldByName(u"CODIGO_EMPRESA"_s).setValue(6);
    EXPECT_EQ(t(grava()), t(u"ERROR\t"_s + mensagens::DiasLimiteRomaneio));
}

TEST_F(GravacaoParametros, TheAccountCheckSeesLeafAccountsOfTheCompanyAndOfTheCompaniesItIsBranchOf) {
    SetEmpresaBiblioteca(1.0);
    host->execute(u"INSERT INTO TARVO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (2, 1)"_s);
    host->execute(u"INSERT INTO TARVO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, DESCRICAO, ATIVA, "
                  "VISIVEL_FINANCEIRO, POSSUI_CENTRO_CUSTO, CODIGO_CONTA_PAI) VALUES "
                  "(801, 1, '9.1', 'DESPESAS', 1, 1, 1, NULL), (802, 1, '9.1.1', 'FRETES', 1, 1, 1, 801), "
                  "(803, 2, '9.2', 'DA MATRIZ', 1, 1, 0, NULL), (804, 1, '9.3', 'INATIVA', 0, 1, 1, NULL), "
                  "(805, 1, '9.4', 'FORA DO FINANCEIRO', 1, 0, 1, NULL), (806, 3, '9.5', 'OUTRA EMPRESA', 1, 1, 1, NULL)"_s);
    const struct {
        const char* conta;
        bool centroCusto;
        QVariant codigo;
    } casos[] = {
        {"9.1.1", true, 802}, {"9.2", false, 803}, {"9.1", false, {}}, {"9.3", false, {}}, {"9.4", false, {}}, {"9.5", false, {}},
    };
    for (const auto& c : casos) {
        const ContaContabil conta = consultaContaContabil(Global_Library->DBXConnection(), QString::fromUtf8(c.conta));
        EXPECT_EQ(conta.possuiCentroCusto, c.centroCusto) << c.conta;
        EXPECT_EQ(conta.codigo.toInt(), c.codigo.toInt()) << c.conta;
        EXPECT_EQ(conta.codigo.isNull(), c.codigo.isNull()) << c.conta;
    }
}

}  // namespace
