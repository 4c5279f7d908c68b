// The editor tab "Faturamento", pages "Nota Fiscal Eletrônica" and "Fundeinfra": the NF-e settings
// and their one-way issuer, the contingency and XML-download lists written at once, the Fundeinfra
// lookups with the cost object of the account, and the account check of "Grava".
#include "aba_faturamento_fixture.h"

#include "C_Global_FormXE.h"
#include "C_PesquisaGlobalXE.h"
#include "biblioteca_xe.h"
#include "abas_editor.h"
#include "mensagens_editor.h"

#include "ui/date_edit.h"
#include "ui/query_grid_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

// Opens the editor over the company-1 row and offers two views of the data: campo() for the row
// being edited, and linhasDoHost() for what the database holds. Lists that are written at once
// show up in the second without a click on "Grava".
struct FaturamentoNfe : testsupport::AbaFaturamentoTela {
    void SetUp() override {
        AbaFaturamentoTela::SetUp();
        SetEmpresaBiblioteca(1.0);
    }
    // The row written as the list writes it: its table, key and display columns.
    void gravavel() {
        linha->setUpdateTable(u"tarvo_ven.parametros"_s);
        linha->setCachedUpdates(true);
        TCF_Global_FormXE::SetFlagKey(*linha, {u"CODIGO_EMPRESA"_s});
        TCF_Global_FormXE::SetFlagField(*linha, catalogo_parametros::nomesColunasExibidas(), {});
    }
    // Opens the editor on a row being inserted. The editor is built by hand here because the usual
    // way in starts from a stored row.
    void mostraNovaLinha() {
        abre();
        // abre() leaves the company-1 row in edit, so that edit is dropped before the insert
        // begins.
        linha->Cancel();
        linha->Insert();
        ed = std::make_unique<TF_ParametrosVendaDetalhe>(*linha);
        // The global pointer is set before the window is shown, so that code using it during show
        // finds this editor.
        F_ParametrosVendaDetalhe = ed.get();
        ed->show();
    }
    // Clicks the button; the messages shown.
    QString clica(const QString& botao) {
        // Cleared first, so the returned text holds the messages of this click alone. This
        // overload hides the base fixture's clica(), which takes a grid row and an item.
        dialogos.clearShown();
        // Qt's click() does nothing on a disabled button, so an empty result can also mean that
        // the button is closed; the destination folder test relies on that.
        ed->controle<QAbstractButton>(botao)->click();
        return dialogos.logLines().join(u'\n');
    }
    // Reads through a query of its own, independent of the editor's datasets, so it shows stored
    // rows and not pending edits. Each row becomes one string with its fields joined by bars.
    QStringList linhasDoHost(const QString& sql) {
        Query q(host.get(), sql);
        q.Open();
        QStringList linhas;
        for (; !q.Eof(); q.Next()) {
            QStringList valores;
            for (int i = 0; i < q.FieldCount(); ++i)
                valores << q.Fields(i).AsString();
            linhas << valores.join(u'|');
        }
        return linhas;
    }
    // Ordered by id, so a newly added authorisation comes after the existing ones; the comparisons
    // with demo plus one row depend on it.
    QStringList contingencias() {
        return linhasDoHost(u"SELECT NUMERO_AUTORIZACAO, NUMERO_INICIAL, NUMERO_FINAL, QUANTIDADE, VENCIDO "
                            "FROM TARVO_VEN.PARAMETROS_NFE_CONTINGENCIA WHERE CODIGO_EMPRESA = 1 "
                            "ORDER BY ID_PARAM_NFE_CONTINGENCIA"_s);
    }
    QString rotulo(const QString& nome) { return ed->controle<QLabel>(nome)->text(); }
    platform::ui::DataRadioGroup* radio(const QString& nome) { return ed->controle<platform::ui::DataRadioGroup>(nome); }
};

TEST_F(FaturamentoNfe, NfeSwitchAndOneWayIssuer) {
    // Starts with the NF-e on, issuer 2 and the service note on paper ticked, so that each of the
    // steps below has something to change.
    mostra({{u"UTILIZA_NFE"_s, 1}, {u"IDENTIFICACAO_AMBIENTE_NFE"_s, 1}, {u"TIPO_EMISSOR"_s, 2},
            {u"IMPRIME_NOTA_AVULSA_PAPEL"_s, 1}});
    auto* servico = ed->controle(u"CB_Imprime_NSServicoFormulario"_s);
    EXPECT_TRUE(ed->controle(u"GroupBox17"_s)->isEnabled());
    EXPECT_TRUE(servico->isEnabled());
    EXPECT_FALSE(radio(u"cxDBRadioGroup1"_s)->isEnabled());
    EXPECT_TRUE(radio(u"cxDBRadioGroup4"_s)->isEnabled());

    // NF-e off: the group closes and the service note on paper is unticked.
    clica(u"DBCheckBox47"_s);
    EXPECT_FALSE(ed->controle(u"GroupBox17"_s)->isEnabled());
    EXPECT_FALSE(servico->isEnabled());
    EXPECT_EQ(campo(u"IMPRIME_NOTA_AVULSA_PAPEL"_s).toInt(), 0);
    // Ticking the NF-e again opens the controls once more.
    clica(u"DBCheckBox47"_s);
    EXPECT_TRUE(servico->isEnabled());

    // The dialog log holds messages in escaped form, so the expected question is escaped the same
    // way before comparing.
    const QString pergunta = u"CONFIRMATION\t"_s + platform::ui::ScriptedDialogService::escaped(mensagens::EmissorTarvo);
    dialogos.clearShown();
    dialogos.enqueue(u"No"_s);
    // Items are counted from 0 while the column stores the issuer number: item 0 writes 1, and the
    // caption "2 - Sefaz" belongs to the stored value 2.
    radio(u"cxDBRadioGroup4"_s)->chooseItem(0);
    EXPECT_EQ(dialogos.logLines(), QStringList{pergunta});
    EXPECT_EQ(campo(u"TIPO_EMISSOR"_s).toInt(), 2);
    // After "No" the radio group must go back as well, or it would show an issuer that the row
    // does not have.
    EXPECT_EQ(radio(u"cxDBRadioGroup4"_s)->itemCaption(), u"2 - Sefaz"_s);

    dialogos.enqueue(u"Yes"_s);
    radio(u"cxDBRadioGroup4"_s)->chooseItem(0);
    EXPECT_EQ(campo(u"TIPO_EMISSOR"_s).toInt(), 1);
    // Once issuer 1 is confirmed the group closes, so the user cannot return to issuer 2 here.
    EXPECT_FALSE(radio(u"cxDBRadioGroup4"_s)->isEnabled());
}

TEST_F(FaturamentoNfe, DestinationFolderGoesToItsOwnColumn) {
    // The other path column is filled beforehand with a different folder, which would reveal a
    // write to the wrong column.
    mostra({{u"CAMINHO_EXPORTACAO_XML"_s, u"/srv/ravex"_s}});
    dialogos.enqueue(u"/srv/nfe/saida"_s);
    EXPECT_EQ(clica(u"SpeedButton35"_s), u"DIRECTORY\t"_s);
    EXPECT_EQ(campo(u"PASTA_DESTINO_NFE"_s).toString(), u"/srv/nfe/saida"_s);
    EXPECT_EQ(campo(u"CAMINHO_EXPORTACAO_XML"_s).toString(), u"/srv/ravex"_s);

    // Not while the NF-e group is off.
    clica(u"DBCheckBox47"_s);
    // An answer is waiting in case the folder dialog opens. The button is closed with its group,
    // so no dialog is logged and the folder chosen earlier stays.
    dialogos.enqueue(u"/srv/outra"_s);
    EXPECT_EQ(clica(u"SpeedButton35"_s), QString());
    EXPECT_EQ(campo(u"PASTA_DESTINO_NFE"_s).toString(), u"/srv/nfe/saida"_s);
}

// The same button does two jobs: the first click starts a row and the second checks and posts it.
// A refused row stays open for correction, and nothing reaches the table until all checks pass.
TEST_F(FaturamentoNfe, ContingencyAuthorisationsAreCheckedAndWrittenAtOnce) {
    mostra();
    Query& q = *ed->dataset(u"Q_NFE_Contingencia"_s);
    const QStringList demo = contingencias();
    // The demo data bring one authorisation; later counts of 2 and back to 1 start from it.
    ASSERT_EQ(demo.size(), 1);
    const QDateTime inicio(QDate(2026, 3, 1), QTime(0, 0));
    const auto aviso = [](const QString& m) { return u"WARNING\t"_s + m; };
    // The first four cases leave out one value each, the next two break the range, and the last is
    // valid. The final number must be greater than the first, so 1001 to 1001 is refused just like
    // 1500 to 1001.
    const struct {
        const char* caso;
        QVariant numero, data, inicial, final_;
        QString mensagem;
    } casos[] = {
        {"no authorisation number", {}, inicio, 1001, 1500, aviso(mensagens::InformeNumeroAutorizacao)},
        {"no start date", u"A-1"_s, {}, 1001, 1500, aviso(mensagens::InformeDataInicio)},
        {"no first number", u"A-1"_s, inicio, {}, 1500, aviso(mensagens::InformeNumeroInicial)},
        {"no last number", u"A-1"_s, inicio, 1001, {}, aviso(mensagens::InformeNumeroFinal)},
        {"range of one number", u"A-1"_s, inicio, 1001, 1001, aviso(mensagens::NumeroInicialMenorFinal)},
        {"range reversed", u"A-1"_s, inicio, 1500, 1001, aviso(mensagens::NumeroInicialMenorFinal)},
        {"valid range", u"A-1"_s, inicio, 1001, 1500, {}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(clica(u"btnAdicionaContingencia"_s), QString()) << c.caso;
        ASSERT_EQ(q.State(), DataSetState::Insert) << c.caso;
        // The grid accepts typing only while a row is being inserted; after the post further down
        // it is closed again.
        EXPECT_NE(ed->controle<QTableView>(u"DBGrid4"_s)->editTriggers(), QAbstractItemView::NoEditTriggers) << c.caso;
        EXPECT_EQ(q.FieldByName(u"DESCRICAO_VENCIDO"_s).AsString(), u"Não"_s);
        q.FieldByName(u"NUMERO_AUTORIZACAO"_s).setValue(c.numero);
        q.FieldByName(u"DATA_INICIO"_s).setValue(c.data);
        q.FieldByName(u"NUMERO_INICIAL"_s).setValue(c.inicial);
        q.FieldByName(u"NUMERO_FINAL"_s).setValue(c.final_);
        // The second click posts the row.
        EXPECT_EQ(clica(u"btnAdicionaContingencia"_s), c.mensagem) << c.caso;
        if (!c.mensagem.isEmpty()) {
            EXPECT_EQ(q.State(), DataSetState::Insert) << c.caso;
            EXPECT_EQ(contingencias(), demo) << c.caso;
            // A refused row is still in insert, so it is dropped here. Otherwise the first click
            // of the next case would try to post it instead of starting a new one.
            q.Cancel();
        }
    }
    // The quantity is worked out from the range with both ends included: 1500 - 1001 + 1 = 500.
    // The final 0 is the VENCIDO column, shown as "Não" in the grid.
    EXPECT_EQ(contingencias(), demo + QStringList{u"A-1|1001|1500|500|0"_s});
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(ed->controle<QTableView>(u"DBGrid4"_s)->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The start date is typed over "99/99/9999".
    auto* grade = ed->controle<QTableView>(u"DBGrid4"_s);
    auto* modelo = qobject_cast<platform::ui::QueryGridModel*>(grade->model());
    const QModelIndex data = modelo->index(0, modelo->columnOf(u"DATA_INICIO"_s));
    EXPECT_EQ(modelo->columnEditor(data.column()), platform::ui::ColumnEditor::Date);
    // The editor has the viewport as parent but is owned by the unique_ptr; a Qt child deleted
    // first removes itself from its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> editor(grade->itemDelegate()->createEditor(grade->viewport(), {}, data));
    ASSERT_TRUE(qobject_cast<platform::ui::DateEdit*>(editor.get()));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor.get())->inputMask(), u"99/99/9999;_"_s);

    // Removing asks first; "No" keeps the row.
    ASSERT_TRUE(q.Locate(u"NUMERO_AUTORIZACAO"_s, u"A-1"_s));
    dialogos.enqueue(u"No"_s);
    EXPECT_EQ(clica(u"btnExcluiContingencia"_s), u"CONFIRMATION\t"_s + mensagens::DesejaExcluirORegistro);
    EXPECT_EQ(contingencias().size(), 2);
    dialogos.enqueue(u"Yes"_s);
    clica(u"btnExcluiContingencia"_s);
    // The demo row is still there, so the deletion took the located row and not the first one.
    EXPECT_EQ(contingencias(), demo);
    EXPECT_EQ(q.RecordCount(), 1);
}

// The user may click "Grava" without the second click on the add button. The row still in insert
// is then posted along with the rest, and the editor closes.
TEST_F(FaturamentoNfe, PendingContingencyRowIsPostedByGrava) {
    mostra();
    // "Grava" also writes the parameter row itself, which needs its table and key set up first.
    gravavel();
    Query& q = *ed->dataset(u"Q_NFE_Contingencia"_s);
    clica(u"btnAdicionaContingencia"_s);
    q.FieldByName(u"NUMERO_AUTORIZACAO"_s).setValue(u"B-7"_s);
    q.FieldByName(u"DATA_INICIO"_s).setValue(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    q.FieldByName(u"NUMERO_INICIAL"_s).setValue(1);
    q.FieldByName(u"NUMERO_FINAL"_s).setValue(10);
    ed->B_GravaClick();
    // The quantity follows the same rule: 10 - 1 + 1 = 10.
    EXPECT_TRUE(contingencias().contains(u"B-7|1|10|10|0"_s)) << contingencias().join(u' ').toStdString();
    EXPECT_FALSE(ed->isVisible());
}

TEST_F(FaturamentoNfe, NewRowGetsTheFundeinfraDefaultsAndPeriodicCollection) {
    mostraNovaLinha();
    EXPECT_EQ(campo(u"PREFIXO_DOCUMENTO_FUNDEINFRA"_s).toString(), u"FUNDEINFRA / "_s);
    EXPECT_EQ(campo(u"DIAS_VENCIMENTO_FUNDEINFRA"_s).toInt(), 20);
    // "Dia Vencimento" is a spin edit: a step reaches the row.
    auto* dia = ed->controle<platform::ui::DataSpinEdit>(u"dbsDiaVencimento"_s);
    EXPECT_EQ(dia->value(), 20);
    dia->stepBy(1);
    // Emitted by hand, because stepBy() changes the value without the Enter or loss of focus that
    // normally ends an edit.
    Q_EMIT dia->editingFinished();
    EXPECT_EQ(campo(u"DIAS_VENCIMENTO_FUNDEINFRA"_s).toInt(), 21);
    EXPECT_EQ(campo(u"VENCIMENTO_PROX_MES_FUNDEINFRA"_s).toInt(), 1);
    EXPECT_EQ(campo(u"RECOLHIMENTO_FUNDEINFRA"_s).toString(), u"A"_s);
    // A different value is put in first, to show that opening the Fundeinfra page sets the
    // collection back to "A" on a new row.
    ed->escreve(u"RECOLHIMENTO_FUNDEINFRA"_s, u"E"_s);
    ed->controle<QTabWidget>(u"PageControl4"_s)->setCurrentWidget(ed->controle(u"TabSheetFundeinfra"_s));
    EXPECT_EQ(campo(u"RECOLHIMENTO_FUNDEINFRA"_s).toString(), u"A"_s);
    EXPECT_EQ(radio(u"cxDBRadioGroup6"_s)->itemCaption(), u"Periodicamente na Apuração"_s);
}

TEST_F(FaturamentoNfe, DownloadXmlAuthorisationsByEntity) {
    mostra();
    Query& q = *ed->dataset(u"Q_Autorizacao_Download_XML"_s);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(u"CPF_CNPJ"_s).AsString(), u"123.456.789-09"_s);

    QStringList oferecidos;
    // The search window is answered from inside this handler, which picks code 1003 and collects
    // the codes that were offered.
    dialogos.setOnShown([&](QWidget&) { testsupport::respondePesquisa(u"1003"_s, oferecidos); });
    EXPECT_EQ(clica(u"btnAdicionaAutorizacaoXML"_s), u"SHOWN\t"_s + F_PesquisaGlobalXE->windowTitle());
    // Entity 1018 already has an authorisation (id 18 in the rows below), so the search leaves it
    // out.
    EXPECT_FALSE(oferecidos.contains(u"1018"_s));
    EXPECT_TRUE(oferecidos.contains(u"1003"_s));
    EXPECT_EQ(linhasDoHost(u"SELECT CODIGO_EMPRESA, ID_ENTIDADE FROM TARVO_VEN.PARAMETROS_AUTORIZA_XML "
                           "ORDER BY ID_PARAMETROS_AUTORIZA_XML"_s),
              (QStringList{u"1|18"_s, u"1|3"_s}));
    // Read again in entity-code order, with the formatted document.
    ASSERT_EQ(q.RecordCount(), 2);
    // By entity code 1003 comes before 1018, although it was written later. This also makes 1003
    // the current row for the deletion below.
    q.First();
    EXPECT_EQ(q.FieldByName(u"CODIGO_ENTIDADE"_s).AsString(), u"1003"_s);
    EXPECT_EQ(q.FieldByName(u"NOME"_s).AsString(), u"CARNES SERRA AZUL S/A"_s);
    EXPECT_EQ(q.FieldByName(u"CPF_CNPJ"_s).AsString(), u"18.445.567/0001-37"_s);

    // The search handler is removed before the next dialog, which is a plain question answered
    // from the queue.
    dialogos.setOnShown({});
    dialogos.enqueue(u"Yes"_s);
    clica(u"btnExcluiAutorizacaoXML"_s);
    // The deletion takes the current row, 1003 with id 3, and leaves the authorisation that was
    // there from the start.
    EXPECT_EQ(linhasDoHost(u"SELECT ID_ENTIDADE FROM TARVO_VEN.PARAMETROS_AUTORIZA_XML"_s), QStringList{u"18"_s});
}

TEST_F(FaturamentoNfe, FundeinfraExitsFillTheLabelsOrRefuse) {
    mostra({{u"GERAR_CONTRIBUICAO_FUNDEINFRA"_s, 1}});
    ed->controle<QTabWidget>(u"PageControl4"_s)->setCurrentWidget(ed->controle(u"TabSheetFundeinfra"_s));
    EXPECT_TRUE(ed->controle(u"btnEspecieFundeinfra"_s)->isEnabled());
    // The cases run in order and build on each other. A good code fills the label and a bad one
    // for the same field follows, so the second shows whether the label is emptied or kept.
    // Company 99, for instance, must leave the name that company 3 put there.
    const struct {
        const char* edit;
        QVariant valor;
        QString mensagem, rotulo, descricao;
        QString coluna{};  // cleared when the code is refused
    } casos[] = {
        {"dbeTipoImpostoFundeinfra", 1, {}, u"lblDescricaoImpostoFundeinfra"_s, u"FUNDEINFRA"_s},
        {"dbeTipoImpostoFundeinfra", 77, u"WARNING\t"_s + mensagens::TipoImpostoFundeinfraNaoLocalizado,
         u"lblDescricaoImpostoFundeinfra"_s, {}},
        {"dbeEmpresaLocal", 3, {}, u"lblDescricaoEmpresaLocal"_s, u"CARNES SERRA AZUL S/A"_s},
        // An unknown company leaves the label as it was.
        {"dbeEmpresaLocal", 99, u"ERROR\t"_s + mensagens::EmpresaNaoEncontrada, u"lblDescricaoEmpresaLocal"_s,
         u"CARNES SERRA AZUL S/A"_s},
        {"dbeEspecie", 2, {}, u"lblDescricaoEspecie"_s, u"GR - GUIA DE RECOLHIMENTO"_s},
        {"dbeEspecie", 99, u"WARNING\t"_s + mensagens::EspecieNaoEncontrada, u"lblDescricaoEspecie"_s, {}},
        {"dbeFornecedor", 901, {}, u"lblDescricaoFornecedor"_s, u"SECRETARIA DA FAZENDA DE GOIÁS"_s},
        {"dbeFornecedor", 5, u"WARNING\t"_s + mensagens::FornecedorNaoEncontrado, u"lblDescricaoFornecedor"_s, {}},
        {"dbeContaContabil", u"2.1.3.02"_s, {}, u"lblDescricaoContaContabil"_s, u"ICMS A RECOLHER"_s},
        // An account of a company that is not the session's nor one of its branches.
        {"dbeContaContabil", u"9.9.9"_s, u"WARNING\t"_s + mensagens::ContaNaoEncontrada, u"lblDescricaoContaContabil"_s, {},
         u"CONTA_CONTABIL_FUNDEINFRA"_s},
    };
    for (const auto& c : casos) {
        // digita() enters the code in the edit and returns the messages it caused; a code that is
        // found causes none.
        EXPECT_EQ(digita(QString::fromLatin1(c.edit), c.valor), c.mensagem) << c.edit << " " << c.valor.toString().toStdString();
        EXPECT_EQ(rotulo(c.rotulo), c.descricao) << c.edit;
        if (!c.coluna.isEmpty()) {
            EXPECT_TRUE(campo(c.coluna).isNull()) << c.edit;
        }
    }

    // Unticking empties the six columns and labels and closes the edits.
    digita(u"dbeFornecedor"_s, 901);
    ed->escreve(u"OBJETO_CUSTO_FUNDEINFRA"_s, 100);
    clica(u"cbkGerarFundeinfra"_s);
    for (const char* coluna : {"EMPRESA_LOCAL_FUNDEINFRA", "ESPECIE_FUNDEINFRA", "FORNECEDOR_FUNDEINFRA", "CONTA_CONTABIL_FUNDEINFRA",
                               "OBJETO_CUSTO_FUNDEINFRA", "TIPO_IMPOSTO_FUNDEINFRA"})
        EXPECT_TRUE(campo(QString::fromLatin1(coluna)).isNull()) << coluna;
    for (const char* nome : {"lblDescricaoImpostoFundeinfra", "lblDescricaoEmpresaLocal", "lblDescricaoEspecie",
                             "lblDescricaoFornecedor", "lblDescricaoContaContabil", "lblDescricaoObjetoCusto"})
        EXPECT_EQ(rotulo(QString::fromLatin1(nome)), QString()) << nome;
    EXPECT_FALSE(ed->controle(u"dbeFornecedor"_s)->isEnabled());
    EXPECT_FALSE(ed->controle(u"btnFornecedorFundeinfra"_s)->isEnabled());
}

TEST_F(FaturamentoNfe, CostObjectMustSuitTheAccountUnderTheUnifiedChart) {
    mostra({{u"GERAR_CONTRIBUICAO_FUNDEINFRA"_s, 1}, {u"CONTA_CONTABIL_FUNDEINFRA"_s, u"2.1.3.02"_s}});
    ed->controle<QTabWidget>(u"PageControl4"_s)->setCurrentWidget(ed->controle(u"TabSheetFundeinfra"_s));
    // Set straight on the editor, so the same window can be tried under both kinds of chart
    // without being opened again.
    ed->plano_contas_unificado = 1;
    EXPECT_EQ(digita(u"dbeObjetoCusto"_s, 200), u"WARNING\t"_s + mensagens::ObjetoCustoNaoPermitido);
    EXPECT_TRUE(campo(u"OBJETO_CUSTO_FUNDEINFRA"_s).isNull());
    EXPECT_EQ(digita(u"dbeObjetoCusto"_s, 100), QString());
    EXPECT_EQ(rotulo(u"lblDescricaoObjetoCusto"_s), u"ADMINISTRAÇÃO"_s);

    // The search offers the account's cost objects only, and what it gives is taken.
    QStringList oferecidos;
    dialogos.setOnShown([&](QWidget&) { testsupport::respondePesquisa(u"ADMINISTRAÇÃO"_s, oferecidos); });
    EXPECT_EQ(clica(u"btnObjetoCustoFundeinfra"_s), u"SHOWN\t"_s + F_PesquisaGlobalXE->windowTitle());
    // Object 200, "LOGÍSTICA", is missing from the offer, so the search applies the same
    // restriction as typing the code.
    EXPECT_EQ(oferecidos, QStringList{u"ADMINISTRAÇÃO"_s});
    EXPECT_EQ(campo(u"OBJETO_CUSTO_FUNDEINFRA"_s).toInt(), 100);
    EXPECT_TRUE(ed->vValidaObjetoCustoDaContaContabil);

    // Without the unified chart any active cost object goes.
    ed->plano_contas_unificado = 0;
    // The same code 200 that was refused above is now accepted with the same account.
    EXPECT_EQ(digita(u"dbeObjetoCusto"_s, 200), QString());
    EXPECT_EQ(rotulo(u"lblDescricaoObjetoCusto"_s), u"LOGÍSTICA"_s);
}

TEST_F(FaturamentoNfe, GravaNeedsTheAccountAndItsCostObject) {
    const struct {
        const char* caso;
        QVariant conta, objeto;
        QString mensagem;
    } casos[] = {
        {"account 0", u"0"_s, {}, mensagens::ContaFundeinfra},
        {"account with cost centre, no cost object", u"2.1.3.02"_s, {}, mensagens::ObjetoCustoFundeinfra},
    };
    for (const auto& c : casos) {
        mostra({{u"GERAR_CONTRIBUICAO_FUNDEINFRA"_s, 1}, {u"CONTA_CONTABIL_FUNDEINFRA"_s, c.conta},
                {u"OBJETO_CUSTO_FUNDEINFRA"_s, c.objeto}, {u"PREFIXO_DOCUMENTO_FUNDEINFRA"_s, u"ANTES"_s}});
        gravavel();
        // A pending change that a successful save would store; the column still reading "ANTES"
        // afterwards proves that nothing was written.
        ed->escreve(u"PREFIXO_DOCUMENTO_FUNDEINFRA"_s, u"DEPOIS"_s);
        dialogos.clearShown();
        // The refusal leaves B_GravaClick as an Abort after its warning, so the steps of the save
        // that would follow are not run.
        EXPECT_THROW(ed->B_GravaClick(), platform::Abort) << c.caso;
        EXPECT_EQ(dialogos.logLines(), QStringList{u"WARNING\t"_s + c.mensagem}) << c.caso;
        EXPECT_EQ(linhasDoHost(u"SELECT PREFIXO_DOCUMENTO_FUNDEINFRA FROM TARVO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"_s),
                  QStringList{u"ANTES"_s})
            << c.caso;
        ed->hide();
        // The editor is closed and released here because each case opens a new one over freshly
        // stored parameters.
        ed.reset();
    }
}

}  // namespace
