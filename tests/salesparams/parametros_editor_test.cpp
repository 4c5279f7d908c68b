// The parameter editor on screen: opening, the lookups of "Parâmetros Gerais", the permission
// lists written at once, and saves refused or completed through "Grava".
#include "quarnet_fixture.h"

#include "C_PesquisaGlobalXE.h"
#include "U_ParametrosVenda.h"
#include "U_ParametrosVendaDetalhe.h"
#include "biblioteca_xe.h"
#include "catalogo_parametros.h"
#include "mensagens_editor.h"

#include "db/session.h"
#include "ui/query_grid_model.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMap>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;


namespace {

// Texts compared as std::string, so that a failure shows them.
std::string t(const QString& s) { return s.toStdString(); }
std::string t(const QStringList& l) { return l.join(u'\n').toStdString(); }

struct EditorParametros : testsupport::QuarnetFixture {
    std::unique_ptr<TF_ParametrosVenda> lista;
    std::function<void(TF_ParametrosVendaDetalhe&)> roteiro;
    std::function<void(PesquisaDialogo&)> pesquisa;
    QStringList comandos;
    bool roteiroRodou = false;

    void SetUp() override {
        conectaAna();
        lista = std::make_unique<TF_ParametrosVenda>();
        registraComandos(lista->MainTable, comandos);
        lista->show();
        dialogos.setOnShown([this](QWidget& w) {
            if (auto* ed = qobject_cast<TF_ParametrosVendaDetalhe*>(&w)) {
                if (roteiroRodou)
                    return;
                roteiroRodou = true;
                w.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
                if (roteiro)
                    roteiro(*ed);
            } else if (auto* p = qobject_cast<PesquisaDialogo*>(&w); p && pesquisa) {
                pesquisa(*p);
            }
        });
    }

    void altera(int empresa) {
        roteiroRodou = false;
        ASSERT_TRUE(lista->MainTable.Locate(u"CODIGO_EMPRESA"_s, empresa));
        lista->btnAltera->click();
        EXPECT_TRUE(roteiroRodou);
    }
    void novo() {
        roteiroRodou = false;
        lista->btnNovo->click();
        EXPECT_TRUE(roteiroRodou);
    }

    // Types into a data edit as a person would and leaves it for `proximo`.
    static void digita(TF_ParametrosVendaDetalhe& ed, const QString& edit, const QString& texto,
                       const QString& proximo = u"DBEdit4"_s) {
        auto* e = ed.controle<QLineEdit>(edit);
        ed.selecionaAba(ed.controle(edit)->parentWidget()->parentWidget()->objectName());
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
        ed.controle(proximo)->setFocus();
    }
    QVariant banco(const QString& sql) { return host->scalar(sql); }
};

TEST_F(EditorParametros, OpensASavedRowOnItsFirstTabAndANewOneOnTheSessionsCompany) {
    roteiro = [](TF_ParametrosVendaDetalhe& ed) {
        EXPECT_EQ(ed.windowTitle(), u"Detalhes Parâmetros Módulo de Vendas"_s);
        EXPECT_FALSE(ed.DBLookupComboBox1->isEnabled());
        EXPECT_EQ(ed.PageControl1->currentWidget()->objectName(), u"TabSheet2"_s);
        EXPECT_EQ(t(ed.controleFocado()), t(u"DBEdit4"_s));
        QStringList abas;
        for (int i = 0; i < ed.PageControl1->count(); ++i)
            abas << ed.PageControl1->tabText(i);
        EXPECT_EQ(abas, QStringList({u"Parâmetros Gerais"_s, u"Estoque"_s, u"Pedido"_s, u"Faturamento"_s, u"Frete"_s,
                                     u"Expedição"_s, u"Recepção de Produtos"_s, u"ICMS"_s, u"Crédito e Cobrança"_s,
                                     u"Certificado Inspeção Sanitária"_s, u"Devolução Nota de Saída"_s, u"Integração"_s}));
        ed.B_Sair->click();
    };
    altera(1);

    SetEmpresaBiblioteca(3.0);
    roteiro = [this](TF_ParametrosVendaDetalhe& ed) {
        EXPECT_TRUE(ed.DBLookupComboBox1->isEnabled());
        EXPECT_EQ(t(ed.controleFocado()), t(u"DBLookupComboBox1"_s));
        QStringList empresas;
        for (int i = 0; i < ed.DBLookupComboBox1->count(); ++i)
            empresas << ed.DBLookupComboBox1->itemText(i);
        EXPECT_EQ(empresas, QStringList({u"(03) CARNES SERRA AZUL S/A"_s, u"(01) FRIGORÍFICO BOA VISTA LTDA"_s}));
        EXPECT_EQ(ed.DBLookupComboBox1->currentText(), u"(03) CARNES SERRA AZUL S/A"_s);
        dialogos.enqueue(u"No"_s);
        ed.B_Sair->click();
    };
    novo();
}

TEST_F(EditorParametros, AnInactiveCarrierKeepsItsCodeAndTheFocus) {
    host->execute(u"UPDATE TARVO_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 31"_s);
    roteiro = [this](TF_ParametrosVendaDetalhe& ed) {
        // Each step leaves the edit for DBEdit4; a refused code keeps the focus until it is changed.
        const struct {
            QString edit;
            QString coluna;
            QString descricao;
            QString codigo;
            QString mensagem;
            QString textoDescricao;
        } passos[] = {
            {u"DBEdit5"_s, u"SEQUENCIAL_TRANSPORTADORA"_s, u"RAZAO_SOCIAL_TRANSPORTADORA"_s, u"1"_s,
             u"ERROR\t"_s + mensagens::TransportadoraInativa, u"TRANSPORTES RODOFRIO LTDA"_s},
            {u"DBEdit5"_s, u"SEQUENCIAL_TRANSPORTADORA"_s, u"RAZAO_SOCIAL_TRANSPORTADORA"_s, u"77"_s, {}, {}},
            {u"DBEdit16"_s, u"TRANSPORTADORA_TRANSFERENCIA"_s, u"DESC_TRANSPORTADORA_TRANSF"_s, u"1"_s,
             u"ERROR\t"_s + mensagens::TransportadoraTransferenciaInativa, u"TRANSPORTES RODOFRIO LTDA"_s},
            {u"DBEdit16"_s, u"TRANSPORTADORA_TRANSFERENCIA"_s, u"DESC_TRANSPORTADORA_TRANSF"_s, u"3"_s, {},
             u"TRANSMINAS FRIGORIFICADOS LTDA"_s},
        };
        for (const auto& c : passos) {
            dialogos.clearShown();
            digita(ed, c.edit, c.codigo, u"DBEdit4"_s);
            EXPECT_EQ(t(dialogos.logLines()), t(c.mensagem)) << t(c.edit + c.codigo);
            EXPECT_EQ(t(ed.linha().FieldByName(c.coluna).AsString()), t(c.codigo));
            EXPECT_EQ(t(ed.linha().FieldByName(c.descricao).AsString()), t(c.textoDescricao)) << t(c.edit + c.codigo);
            EXPECT_EQ(t(ed.controleFocado()), t(c.mensagem.isEmpty() ? u"DBEdit4"_s : c.edit)) << t(c.edit + c.codigo);
        }
        dialogos.enqueue(u"No"_s);
        ed.B_Sair->click();
    };
    altera(1);
}

TEST_F(EditorParametros, TheDefaultWarehouseIsStrictAndSearchedInTheRowsCompany) {
    QStringList listados;
    QString coluna, operador;
    pesquisa = [&](PesquisaDialogo& d) {
        auto& p = static_cast<TF_PesquisaGlobalXE&>(d);
        coluna = p.ComboBox1->currentText();
        operador = p.ComboBox2->currentText();
        for (int r = 0; r < p.DataSource1->rowCount(); ++r)
            listados << p.DataSource1->data(p.DataSource1->index(r, 0)).toString();
        p.B_Cancela->click();
    };
    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        dialogos.clearShown();
        digita(ed, u"DBEdit9"_s, u"987"_s);
        EXPECT_EQ(t(dialogos.logLines()), t(QStringList{u"ERROR\t"_s + mensagens::AlmoxarifadoNaoCadastrado}));
        EXPECT_TRUE(ed.linha().FieldByName(u"ALMOXARIFADO_PADRAO"_s).IsNull());
        EXPECT_TRUE(ed.linha().FieldByName(u"DESCRICAO_ALMOXARIFADO"_s).IsNull());
        EXPECT_EQ(t(ed.controleFocado()), t(u"DBEdit9"_s));

        ed.linha().FieldByName(u"DESCRICAO_ALMOXARIFADO"_s).setValue(u"velha"_s);
        dialogos.clearShown();
        digita(ed, u"DBEdit9"_s, {});
        EXPECT_TRUE(dialogos.logLines().isEmpty());
        EXPECT_TRUE(ed.linha().FieldByName(u"DESCRICAO_ALMOXARIFADO"_s).IsNull());

        ed.controle<QToolButton>(u"b_almoxarifado"_s)->click();
        dialogos.enqueue(u"No"_s);
        ed.B_Sair->click();
    };
    altera(1);
    EXPECT_EQ(coluna, u"Descrição"_s);
    EXPECT_EQ(operador, u"Iniciado"_s);
    Query daEmpresa(host.get(), u"SELECT CODIGO_ALMOXARIFADO FROM TARVO_MAT.V_ALMOXARIFADO WHERE CODIGO_EMPRESA = 1 "
                                "ORDER BY CODIGO_ALMOXARIFADO"_s);
    daEmpresa.Open();
    QStringList esperados;
    for (; !daEmpresa.Eof(); daEmpresa.Next())
        esperados << daEmpresa.Fields(0).AsString();
    listados.sort();
    EXPECT_FALSE(esperados.isEmpty());
    EXPECT_EQ(listados, esperados);
}

TEST_F(EditorParametros, CancellationPermissionsAreWrittenAtOnce) {
    QStringList oferecidos;
    pesquisa = [&](PesquisaDialogo& d) {
        oferecidos.clear();
        for (int r = 0; r < d.DataSource1->rowCount(); ++r)
            oferecidos << d.DataSource1->data(d.DataSource1->index(r, 0)).toString();
        if (d.Query.Locate(u"Usuário"_s, u"JOAO"_s))
            d.B_OK->click();
        else
            d.B_Cancela->click();
    };
    const auto permitidos = [this] {
        Query q(host.get(), u"SELECT ID_PERMISSAO_CANCELAR_ROMANEIO, USUARIO FROM TARVO_VEN.PERMISSAO_CANCELAR_ROMANEIO "
                            "WHERE CODIGO_EMPRESA = 1 ORDER BY USUARIO"_s);
        q.Open();
        QStringList r;
        for (; !q.Eof(); q.Next())
            r << q.Fields(1).AsString();
        return r;
    };
    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        ed.selecionaAba(u"paginaPermissoes"_s);
        ed.controle<QToolButton>(u"incluiCancelamentoRomaneio"_s)->click();
        EXPECT_TRUE(oferecidos.contains(u"JOAO"_s));
        EXPECT_FALSE(oferecidos.contains(u"MARIA"_s));
        EXPECT_FALSE(oferecidos.contains(QString()));
        ed.B_Sair->click();
    };
    altera(1);
    EXPECT_EQ(permitidos(), QStringList({u"JOAO"_s, u"MARIA"_s}));
    EXPECT_GE(banco(u"SELECT MAX(ID_PERMISSAO_CANCELAR_ROMANEIO) FROM TARVO_VEN.PERMISSAO_CANCELAR_ROMANEIO"_s).toInt(), 101);

    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        ed.selecionaAba(u"paginaPermissoes"_s);
        ed.controle<QToolButton>(u"incluiCancelamentoRomaneio"_s)->click();
        EXPECT_FALSE(oferecidos.contains(u"JOAO"_s));
        Query& q = *ed.dataset(u"Q_CancelamentoRomaneio"_s);
        ASSERT_TRUE(q.Locate(u"USUARIO"_s, u"JOAO"_s));
        dialogos.clearShown();
        dialogos.enqueue(u"No"_s);
        ed.controle<QToolButton>(u"excluiCancelamentoRomaneio"_s)->click();
        EXPECT_EQ(t(dialogos.logLines()), t(QStringList{u"WARNING\tDeseja excluir registro?"_s}));
        EXPECT_EQ(permitidos().size(), 2);
        ASSERT_TRUE(q.Locate(u"USUARIO"_s, u"JOAO"_s));
        dialogos.enqueue(u"Yes"_s);
        ed.controle<QToolButton>(u"excluiCancelamentoRomaneio"_s)->click();
        EXPECT_EQ(q.RecordCount(), 1);
        ed.B_Sair->click();
    };
    altera(1);
    EXPECT_EQ(permitidos(), QStringList({u"MARIA"_s}));
}

TEST_F(EditorParametros, RefusedSavesLeaveTheRowAsStored) {
    const auto linhaNoBanco = [this] {
        Query q(host.get(), u"SELECT * FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s);
        q.Open();
        QStringList v;
        for (int i = 0; i < q.FieldCount(); ++i)
            v << q.Fields(i).AsString();
        return v;
    };
    const QStringList antes = linhaNoBanco();
    host->execute(u"INSERT INTO TARVO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, ATIVA, OPERACAO) "
                  "VALUES (90, 'TRANSFERÊNCIA ANTIGA', 0, 'R')"_s);
    host->execute(u"INSERT INTO TARVO_VEN.CONDICAO_DESCONTO (ID_CONDICAO_DESCONTO, CODIGO_EMPRESA, CODIGO_CLIENTE) "
                  "VALUES (2, 1, 101)"_s);
    const struct {
        const char* caso;
        QList<std::pair<QString, QVariant>> valores;
        QString mensagem;
        QString foco;
    } casos[] = {
        {"days", {{u"LIMITA_DATA_ROMANEIO"_s, 1}, {u"DIAS_DATA_ROMANEIO"_s, 0}}, u"ERROR\t"_s + mensagens::DiasLimiteRomaneio, {}},
        {"discount", {{u"CONDICAO_DESCONTO"_s, u"C"_s}}, u"ERROR\t"_s + mensagens::CondicaoDescontoDuplicada, {}},
        {"inactive category", {{u"CATEGORIA_TRANSFERENCIA"_s, 90}}, u"ERROR\tAtenção! Esta categoria está desativada!"_s,
         u"DBEdit57"_s},
        {"category of sales", {{u"CATEGORIA_TRANSFERENCIA"_s, 1}}, u"ERROR\t"_s + mensagens::CategoriaSaidaInvalida, {}},
    };
    for (const auto& c : casos) {
        roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
            ed.selecionaAba(u"paginaTransferencia"_s);
            ed.controle(u"DBEdit10"_s)->setFocus();
            for (const auto& [coluna, valor] : c.valores)
                ed.linha().FieldByName(coluna).setValue(valor);
            dialogos.clearShown();
            ed.B_Grava->click();
            EXPECT_EQ(t(dialogos.logLines()), t(QStringList{c.mensagem})) << c.caso;
            EXPECT_FALSE(ed.sessao().inTransaction()) << c.caso;
            EXPECT_TRUE(ed.isVisible()) << c.caso;
            if (!c.foco.isEmpty()) {
                EXPECT_EQ(t(ed.controleFocado()), t(c.foco)) << c.caso;
            }
            dialogos.enqueue(u"No"_s);
            ed.B_Sair->click();
        };
        altera(1);
        EXPECT_EQ(linhaNoBanco(), antes) << c.caso;
    }
}

TEST_F(EditorParametros, SavingWritesTheCompanyNameAndTheStockQuantitiesOnly) {
    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        ed.PageControl1->setCurrentIndex(1);
        digita(ed, u"edtQtdeConsultaInicial"_s, u"10"_s, u"edtQtdeSobConsultaFinal"_s);
        digita(ed, u"edtQtdeSobConsultaFinal"_s, u"20"_s, u"edtQtdeConsultaInicial"_s);
        ed.linha().FieldByName(u"RAZAO_SOCIAL"_s).setValue(u"outra"_s);
        ed.B_Grava->click();
        EXPECT_FALSE(ed.isVisible());
        EXPECT_EQ(ed.linha().FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"FRIGORÍFICO BOA VISTA LTDA"_s);
    };
    altera(1);
    EXPECT_EQ(comandos, QStringList{u"UPDATE tarvo_ven.parametros SET QTDE_INICIAL_SOB_CONSULTA = :P1, "
                                    "QTDE_FINAL_SOB_CONSULTA = :P2 WHERE CODIGO_EMPRESA = :P3 | P1=10 | P2=20 | P3=1"_s});
}

TEST_F(EditorParametros, NovoForACompanyWithARowIsRefused) {
    const QVariant antes = banco(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS"_s);
    SetEmpresaBiblioteca(1.0);
    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        dialogos.clearShown();
        // "Grava" wants the greatest-accumulation hour first.
        ed.controle<QLineEdit>(u"edtHrExec"_s)->setText(u"00:00"_s);
        ed.B_Grava->click();
        EXPECT_EQ(t(dialogos.logLines()), t(QStringList{u"ERROR\t"_s + mensagens::EmpresaJaCadastrada}));
        EXPECT_EQ(t(ed.controleFocado()), t(u"DBLookupComboBox1"_s));
        EXPECT_FALSE(ed.sessao().inTransaction());
        dialogos.enqueue(u"No"_s);
        ed.B_Sair->click();
    };
    novo();
    EXPECT_EQ(banco(u"SELECT COUNT(*) FROM TARVO_VEN.PARAMETROS"_s), antes);
}

// A company without parameters: "Novo", what the save asks for typed, "Grava" stores the row with the
// defaults of a new row.
TEST_F(EditorParametros, ANewRowTypedThroughTheScreenIsStoredWithTheDefaults) {
    host->execute(u"DELETE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 3"_s);
    SetEmpresaBiblioteca(3.0);
    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        dialogos.clearShown();
        digita(ed, u"edtSerieNfeEntProdutorRural"_s, u"920"_s, u"edtSerieNfeSaiProdutorRural"_s);
        digita(ed, u"edtSerieNfeSaiProdutorRural"_s, u"921"_s, u"DBEdit37"_s);
        digita(ed, u"DBEdit37"_s, u"2"_s, u"DBEdit48"_s);
        digita(ed, u"DBEdit48"_s, u"5"_s, u"dbeTipoMovEstoqueEstorno"_s);
        // The greatest-accumulation hour is typed while its service is on.
        ed.selecionaAba(u"chkAtivarAcumulo"_s);
        ed.controle<QAbstractButton>(u"chkAtivarAcumulo"_s)->click();
        digita(ed, u"edtHrExec"_s, u"0630"_s, u"chkAtivarAcumulo"_s);
        ed.controle<QAbstractButton>(u"chkAtivarAcumulo"_s)->click();
        ed.B_Grava->click();
        EXPECT_EQ(t(dialogos.logLines()), t(QStringList{}));
        EXPECT_FALSE(ed.isVisible());
    };
    novo();
    Query q(host.get(), u"SELECT * FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 3"_s);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    const QMap<QString, QVariant> digitados{
        {u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u"920"_s},
        {u"SERIE_NFE_SAI_PRODUTOR_RURAL"_s, u"921"_s},
        {u"CODIGO_BAIXA_CANCELAMENTO_NOTA"_s, 2},
        {u"CODIGO_INSTRUCAO_CANCELAMENTO"_s, 5},
        {u"PROCESSA_MAIOR_ACUMULO"_s, 0},
        // Set when the editor shows a new row.
        {u"PREFIXO_DOCUMENTO_FUNDEINFRA"_s, u"FUNDEINFRA / "_s},
        {u"DIAS_VENCIMENTO_FUNDEINFRA"_s, 20},
        {u"VENCIMENTO_PROX_MES_FUNDEINFRA"_s, 1},
        {u"RECOLHIMENTO_FUNDEINFRA"_s, u"A"_s},
    };
    const auto igual = [](const platform::db::Field& f, const QVariant& v) {
        if (v.isNull())
            return f.IsNull();
        if (v.typeId() == QMetaType::QString)
            return f.AsString() == v.toString();
        return !f.IsNull() && qFuzzyCompare(f.AsFloat() + 1, v.toDouble() + 1);
    };
    QStringList diferentes;
    for (auto it = digitados.cbegin(); it != digitados.cend(); ++it)
        if (!igual(q.FieldByName(it.key()), it.value()))
            diferentes << it.key() + u"="_s + q.FieldByName(it.key()).AsString();
    // Every other column of the row as a new row starts; the save recomputes the agent-type flag.
    for (const auto& [coluna, valor] : catalogo_parametros::valoresPadrao())
        if (catalogo_parametros::colunaLinha(coluna) && !digitados.contains(coluna) &&
            coluna != u"VISUALIZAR_TIPO_AGENTE"_s && !igual(q.FieldByName(coluna), valor))
            diferentes << coluna + u"="_s + q.FieldByName(coluna).AsString() + u" ("_s + valor.toString() + u")"_s;
    EXPECT_EQ(t(diferentes), t(QStringList{}));
}

TEST_F(EditorParametros, TheStockPriceTableIsTheRowsCompanys) {
    host->execute(u"DELETE FROM TARVO_VEN.TABELA_PRECO WHERE NUMERO_TABELA = 10"_s);
    host->execute(u"INSERT INTO TARVO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO) "
                  "VALUES (9001, 1, 10, 'TABELA DEZ MATRIZ'), (9002, 2, 10, 'TABELA DEZ FILIAL')"_s);
    host::users::defineEmpresas(*host, u"ana"_s, {1, 2, 3});
    lista->btnLocaliza->click();
    roteiro = [&](TF_ParametrosVendaDetalhe& ed) {
        digita(ed, u"DBEdit46"_s, u"10"_s);
        EXPECT_EQ(ed.linha().FieldByName(u"DESC_TABELA_PRECO"_s).AsString(), u"TABELA DEZ FILIAL"_s);
        ed.B_Grava->click();
    };
    altera(2);
    EXPECT_EQ(banco(u"SELECT TABELA_PRECO_ESTOQUE FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 2"_s).toInt(), 9002);
}

}  // namespace
