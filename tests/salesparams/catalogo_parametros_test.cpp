// The column catalogue of the sales-parameter row and what is made from it: the table, the
// new-row defaults and the tests' row builder.
#include "catalogo_parametros.h"

#include "db/query.h"
#include "host/host_database.h"
#include "host/user_model.h"
#include "support/parametros.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace cp = catalogo_parametros;

namespace {

struct BancoHost : ::testing::Test {
    QTemporaryDir pasta;
    std::unique_ptr<platform::db::Session> db = host::openSession(pasta.filePath(u"h.db"_s));
    void SetUp() override { host::installSchema(*db); }
};

TEST(CatalogoParametros, HoldsTheRowsFigures) {
    int naConsulta = 0, comNvl = 0;
    QSet<QString> nomes;
    for (const auto& c : cp::colunasLinha()) {
        naConsulta += c.naConsulta;
        comNvl += c.nvl.existe();
        EXPECT_FALSE(nomes.contains(QLatin1String(c.nome))) << c.nome;
        nomes.insert(QLatin1String(c.nome));
    }
    EXPECT_EQ(naConsulta, 516);
    EXPECT_EQ(cp::colunasLinha().size(), 517u);
    EXPECT_FALSE(cp::colunaLinha(u"OBSERVACAO"_s)->naConsulta);
    EXPECT_EQ(comNvl, 20);
    EXPECT_EQ(cp::valoresPadrao().size(), 280);
    EXPECT_EQ(cp::nomesColunasExibidas().size(), 190);
    for (const QString& nome : cp::nomesColunasExibidas()) {
        EXPECT_FALSE(nomes.contains(nome)) << qPrintable(nome);
        nomes.insert(nome);
    }
    // Every display column reads a row column.
    for (const auto& j : cp::colunasJuntadas())
        EXPECT_NE(cp::colunaLinha(QLatin1String(j.colunaLinha)), nullptr) << j.nome;
    for (const auto& c : cp::colunasCalculadas())
        EXPECT_NE(cp::colunaLinha(QLatin1String(c.colunaLinha)), nullptr) << c.nome;
}

TEST(CatalogoParametros, DisplayFormatsNvlAndDefaults) {
    QMap<QString, QString> formatos;
    for (const auto& c : cp::colunasLinha())
        if (*c.formato)
            formatos.insert(QLatin1String(c.nome), QString::fromUtf8(c.formato));
    const QString duas = u"##0.00"_s, moeda = u"R$###,###,##0.00"_s, inteiro = u"###,###,##0"_s,
                  tres = u"###,###,##0.000"_s;
    const QMap<QString, QString> esperados{
        {u"PERCENTUAL_LIMITE_TROCA"_s, duas},  {u"RETENCAO_ICMS_FRETE_ALIQUOTA"_s, duas},
        {u"TEMPERATURA_MINIMA"_s, duas},       {u"TEMPERATURA_MAXIMA"_s, duas},
        {u"VALOR_MINIMO_BOLETO"_s, moeda},     {u"TAXA_ADICIONAL"_s, moeda},
        {u"VALOR_PAUTA_FIS"_s, u",0.00"_s},    {u"PESO_MINIMO_BALANCAO"_s, inteiro},
        {u"PESO_MAXIMO_BALANCAO"_s, inteiro},  {u"TARA_MINIMA_BALANCAO"_s, inteiro},
        {u"TARA_MAXIMA_BALANCAO"_s, inteiro},  {u"PESO_MEDIO_GANCHO"_s, tres},
        {u"PESO_MEDIO_PALLET"_s, tres},        {u"LIMITE_QUEBRA_PESO"_s, tres},
    };
    EXPECT_EQ(formatos, esperados);

    const struct { const char* coluna; QVariant nvl; } nvls[] = {
        {"TIPO_VALIDACAO_DATA_ENTREGA", u"R"_s}, {"TIPO_DIAS_MAXIMO_ENTREGA", u"C"_s},
        {"SEPARACAO_PRODUTOS_POR_LOTE", 0},      {"ROTEIRIZACAO_CROSSDOCKING", 0},
    };
    for (const auto& c : nvls)
        EXPECT_EQ(cp::colunaLinha(QLatin1String(c.coluna))->nvl.valor(), c.nvl) << c.coluna;

    QMap<QString, QVariant> padroes;
    for (const auto& [coluna, valor] : cp::valoresPadrao())
        padroes.insert(coluna, valor);
    const struct { const char* coluna; QVariant valor; } casos[] = {
        {"ESPECIE", u"NF"_s}, {"SERIE", u"1"_s}, {"ESPECIE_NOTA_FRETE", u"CTRC"_s}, {"SERIE_NOTA_FRETE", u"U"_s},
        {"PESO_MINIMO_EXPEDICAO", 60}, {"PESO_MAXIMO_EXPEDICAO", 40}, {"PESO_LIMITE_EXPEDICAO", 100},
        {"TIPO_MONITORAMENTO", u"DRI"_s}, {"EXIBIR_PEDIDO_NOTA_AVULSA", u"0"_s}, {"HR_EXECUCAO_JOB_CANCEL_PEDIDO", 0.25},
        {"UTILIZA_NOTIFICACAO_LIB_PRECO", 0}, {"SEPARACAO_PRODUTOS_POR_LOTE", 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(padroes.value(QLatin1String(c.coluna)), c.valor) << c.coluna;
    for (const char* limpa : {"RETENCAO_ICMS_FRETE_ALIQUOTA", "RETENCAO_ICMS_FRETE_CFOP"}) {
        ASSERT_TRUE(padroes.contains(QLatin1String(limpa)));
        EXPECT_TRUE(padroes.value(QLatin1String(limpa)).isNull()) << limpa;
    }
    EXPECT_EQ(QString::fromUtf8(cp::colunaLinha(u"ESPECIE"_s)->aba), u"Faturamento"_s);
    EXPECT_EQ(QString::fromUtf8(cp::colunaLinha(u"ESPECIE"_s)->subAba), u"Espécie / Série Notas Fiscais"_s);
}

// The table keeps the columns the route planning, trip monitoring and delivery map read, with
// their types; the decided types of the others.
TEST_F(BancoHost, TableHasEveryCatalogueColumnWithItsType) {
    platform::db::Query q(db.get());
    q.SQL().setText(u"SELECT * FROM TARVO_VEN.PARAMETROS"_s);
    q.Open();
    ASSERT_EQ(q.FieldCount(), 517);
    const struct { const char* coluna; const char* tipo; } casos[] = {
        {"CODIGO_EMPRESA", "NUMBER(4)"},
        {"EXIBE_PROD_PAI_COMPOSICAO", "NUMBER(1)"},
        {"LAYOUT_EXPORTACAO_DADOS", "NUMBER(2)"},
        {"ROTEIRIZAR_PEDIDOS", "CHAR(1)"},
        {"ROTEIRIZAR_PEDIDOS_FILTRO", "CHAR(1)"},
        {"CAMINHO_GRAVACAO_ARQUIVO_EXP", "VARCHAR2(255)"},
        {"ID_TIPO_DESPESA_PEDAGIO", "NUMBER(6)"},
        {"UTILIZA_MONITORAMENTO_VIAGEM", "NUMBER(1)"},
        {"LAYOUT_INTEGRACAO", "VARCHAR2(1)"},
        {"USUARIO_WS_VISILOG", "VARCHAR2(60)"},
        {"SENHA_WS_VISILOG", "VARCHAR2(60)"},
        {"ROTEIRIZACAO_CROSSDOCKING", "NUMBER(1)"},
        {"ID_API_CARGA_PATHFIND", "NUMBER(10)"},
        {"ID_API_CARGA_TRAFEGUS", "NUMBER(10)"},
        {"CODIGO_PGR_PADRAO", "NUMBER(10)"},
        {"ID_API_RAVEX", "NUMBER(10)"},
        {"ID_EMPRESA_RAVEX", "NUMBER(10)"},
        {"ID_EMBARCADOR_RAVEX", "NUMBER(10)"},
        {"ATUALIZAR_COORDENADAS_CLIENTE", "NUMBER(1)"},
        {"ID_CATEGORIA_VIAGEM", "NUMBER(6)"},
        // The freight modality is a code kept as text ("C" on a new row).
        {"FRETE_PADRAO", "VARCHAR2(1)"},
        {"PROCESSA_BLOQUEIO_AUTOMATICO", "NUMBER(1,0)"},
        {"HR_EXECUCAO_JOB_CANCEL_PEDIDO", "NUMBER"},
        {"HORA_INICIAL", "DATE"},
        {"CONTA_CORRENTE_FLEX_INICIO", "DATE"},
        {"EXIBIR_PEDIDO_NOTA_AVULSA", "VARCHAR2(1)"},
        {"OBSERVACAO", "VARCHAR2(4000)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(q.FieldByName(QLatin1String(c.coluna)).DeclaredType().simplified().remove(u' '), QLatin1String(c.tipo)) << c.coluna;
}

TEST_F(BancoHost, BuilderRowStartsFromTheDefaults) {
    db->execute(u"INSERT INTO TARVO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (9, 'NOVE')"_s);
    testsupport::gravaParametros(*db, 9, {{u"SERIE"_s, u"2"_s}, {u"TARA_RECEPCAO"_s, QVariant()}});
    const struct { const char* coluna; QVariant valor; } casos[] = {
        {"ESPECIE", u"NF"_s}, {"SERIE", u"2"_s}, {"PESO_MINIMO_EXPEDICAO", 60}, {"TIPO_MONITORAMENTO", u"DRI"_s},
        {"TARA_RECEPCAO", QVariant()}, {"LAYOUT_EXPORTACAO_DADOS", 1}, {"RETENCAO_ICMS_FRETE_ALIQUOTA", QVariant()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(db->scalar(u"SELECT %1 FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 9"_s.arg(QLatin1String(c.coluna))),
                  c.valor)
            << c.coluna;
}

// The demo rows: the route planners 1 to 5 and the monitoring platforms stay as they were, every
// new-row value is there, and every code the demo sets shows its description.
TEST_F(BancoHost, DemoRowsAreCompleteAndTheirCodesFindTheirRows) {
    host::installDemoData(*db);
    host::users::defineEmpresas(*db, db->scalar(u"SELECT USER FROM DUAL"_s).toString(), {1, 2, 3, 4, 5});
    platform::db::Query q(db.get(), cp::sqlConsulta());
    q.Open();
    QStringList layouts;
    for (q.First(); !q.Eof(); q.Next()) {
        layouts << q.FieldByName(u"LAYOUT_EXPORTACAO_DADOS"_s).AsString() + q.FieldByName(u"LAYOUT_INTEGRACAO"_s).AsString();
        const int empresa = static_cast<int>(q.FieldByName(u"CODIGO_EMPRESA"_s).AsInteger());
        for (const auto& [coluna, valor] : cp::valoresPadrao()) {
            if (!valor.isNull()) {
                EXPECT_FALSE(q.FieldByName(coluna).IsNull()) << empresa << " " << qPrintable(coluna);
            }
        }
        for (const auto& j : cp::colunasJuntadas()) {
            if (!q.FieldByName(QLatin1String(j.colunaLinha)).IsNull()) {
                EXPECT_FALSE(q.FieldByName(QLatin1String(j.nome)).IsNull()) << empresa << " " << j.nome;
            }
        }
        EXPECT_FALSE(q.FieldByName(u"DESC_CATEGORIA_TRANSF"_s).IsNull()) << empresa;
    }
    EXPECT_EQ(layouts, (QStringList{u"3P"_s, u"5R"_s, u"2R"_s, u"4X"_s, u"1T"_s}));
}

}  // namespace
