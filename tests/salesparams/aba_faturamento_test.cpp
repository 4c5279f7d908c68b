// The editor tab "Faturamento": its save steps without a screen, and on the editor the billing
// grid's dependent rows and departure-hour rule, the series rule, the stock return on
// cancellation and the expedition-file text.
#include "aba_faturamento_fixture.h"

#include "U_ParametrosVenda.h"
#include "mensagens_editor.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using platform::db::Query;

namespace {

using testsupport::AbaFaturamento;
using testsupport::AbaFaturamentoTela;
using testsupport::Valores;

// Name of the grid and also the start of its row names: a row is this text followed by its column
// or editor name. The focus recorded by a refused save is the grid, a tab and the row.
const QString kGrade = u"DBVerticalGrid_Faturamento"_s;

// Each case loads its values, saves, and compares the message, the focused control and the
// selected tab. An empty message means the save was accepted.
TEST_F(AbaFaturamento, SaveRefusesWithTheTabsMessagesAndFocus) {
    const QString rural = u"ERROR\t"_s + mensagens::SerieEntradaProdutorRural;
    // The two markers are the same in both excerpt cases and just their order differs, so the
    // order alone decides between the warning and acceptance.
    const QString inicio = u"<inicio_trecho_consumidor_final>"_s, fim = u"<final_trecho_consumidor_final>"_s;
    // Taken from the server's date and not the local clock, so it lies in the future for the check
    // whatever the machine's date.
    const QDateTime amanha = DataServidor().addDays(1);
    // The rural entry series is tried on both sides of its limits: 919 and 970 are refused, 920
    // and 969 pass, and so does an empty one, while 9a0 fails for not being a number. One
    // departure-hour case also has an invalid branch for the integration, to show that the first
    // refusal ends the checks.
    const struct {
        const char* caso;
        Valores valores;
        QString mensagem;
        // Focus and tab default to empty, so a case that leaves them out also asserts that the
        // save moved neither.
        QString focado{};
        QString aba{};
    } casos[] = {
        {"rural entry series below", {{u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u"919"_s}}, rural},
        {"rural entry series above", {{u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u"970"_s}}, rural},
        {"rural entry series not a number", {{u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u"9a0"_s}}, rural},
        {"rural entry series lowest", {{u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u"920"_s}}, {}},
        {"rural entry series highest", {{u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u"969"_s}}, {}},
        {"rural entry series empty", {{u"SERIE_NFE_ENT_PRODUTOR_RURAL"_s, u""_s}}, {}},
        {"rural exit series", {{u"SERIE_NFE_SAI_PRODUTOR_RURAL"_s, u"1"_s}}, u"ERROR\t"_s + mensagens::SerieSaidaProdutorRural},
        {"no cancellation write-off", {{u"CODIGO_BAIXA_CANCELAMENTO_NOTA"_s, {}}}, u"ERROR\t"_s + mensagens::TipoBaixaCancelamento},
        {"no cancellation instruction", {{u"CODIGO_INSTRUCAO_CANCELAMENTO"_s, {}}}, u"ERROR\t"_s + mensagens::InstrucaoCancelamento},
        {"consumer excerpt ends first", {{u"DADOS_ADICIONAIS_DANFE"_s, fim + u" x "_s + inicio}},
         u"WARNING\tAtenção: Verifique nos Dados Adicionais DANFE, o trecho de observação para consumidor final.\\r\\n"
         "A variável <inicio_trecho_consumidor_final> deve estar posicionada ANTES da variável <final_trecho_consumidor_final> "_s},
        {"consumer excerpt in order", {{u"DADOS_ADICIONAIS_DANFE"_s, inicio + u" x "_s + fim}}, {}},
        {"note import without warehouse", {{u"GERA_ESTOQUE_IMPORTACAO_NOTA"_s, 1}, {u"ALMOXARIFADO_ESTOQUE_NOTA"_s, {}},
                                           {u"TIPO_MOVIMENTACAO_IMPORTACAO"_s, 3}},
         u"ERROR\t"_s + mensagens::AlmoxarifadoImportacaoNota},
        {"return movement of an exit", {{u"TIPO_MOV_ESTOQUE_CANCELAMENTO"_s, 4}},
         u"ERROR\t"_s + mensagens::TipoMovEstornoNaoPermitido + u" "_s},
        {"return movement affecting the cost", {{u"TIPO_MOV_ESTOQUE_CANCELAMENTO"_s, 1}},
         u"ERROR\t"_s + mensagens::TipoMovEstornoNaoPermitido + u" "_s},
        {"return movement allowed", {{u"TIPO_MOV_ESTOQUE_CANCELAMENTO"_s, 6}}, {}},
        {"pending stubs with negative days", {{u"IMPRIME_CANHOTO_PENDENTE_FAT"_s, 1}, {u"CANHOTO_PENDENTE_DIAS"_s, -1}},
         u"ERROR\t"_s + mensagens::DiasPendentesCanhoto},
        {"quota limit without days", {{u"COTA_FATURAMENTO_ATE"_s, 1}, {u"COTA_QUANTIDADE_DIAS"_s, {}}},
         u"WARNING\t"_s + mensagens::DiasCotaFaturamento, kGrade + u"\t"_s + kGrade + u"COTA_QUANTIDADE_DIAS"_s, u"TabSheet5"_s},
        {"quota limit with days", {{u"COTA_FATURAMENTO_ATE"_s, 1}, {u"COTA_QUANTIDADE_DIAS"_s, 3}}, {}},
        {"manual departure hour without method M", {{u"HORA_SAIDA_FATURAMENTO"_s, 1}},
         u"WARNING\t"_s + mensagens::HoraSaidaSomenteMetodoM, kGrade + u"\t"_s + kGrade + u"DBEditorHORA_SAIDA_FATURAMENTO"_s,
         u"TabSheet5"_s},
        {"manual departure hour stops the later checks",
         {{u"HORA_SAIDA_FATURAMENTO"_s, 1}, {u"ATIVAR_INTEGRACAO_MULTI_CTE"_s, 1}, {u"CODIGO_FILIAL_INTEG_MULTI_CTE"_s, 0}},
         u"WARNING\t"_s + mensagens::HoraSaidaSomenteMetodoM, kGrade + u"\t"_s + kGrade + u"DBEditorHORA_SAIDA_FATURAMENTO"_s,
         u"TabSheet5"_s},
        {"Fundeinfra without account", {{u"GERAR_CONTRIBUICAO_FUNDEINFRA"_s, 1}}, u"WARNING\t"_s + mensagens::CamposFundeinfra},
        {"automatic return without destination", {{u"REALIZA_RECEPCAO_AUTO"_s, 1}, {u"CODIGO_DESTINO"_s, {}}},
         u"WARNING\t"_s + mensagens::DestinoRecepcaoAutomatica},
        {"billing date control without date", {{u"ATIVAR_CONTROLE_DT_FATURAMENTO"_s, 1}, {u"DATA_INICIO_CONTROLE_FAT"_s, {}}},
         u"ERROR\t"_s + mensagens::DataControleFaturamento},
        {"billing date control in the future", {{u"ATIVAR_CONTROLE_DT_FATURAMENTO"_s, 1}, {u"DATA_INICIO_CONTROLE_FAT"_s, amanha}},
         u"ERROR\t"_s + mensagens::DataControleFaturamentoFutura},
    };
    // The case label goes into the failure text, because the comparisons share the same lines for
    // the whole table.
    for (const auto& c : casos) {
        abre(c.valores);
        EXPECT_EQ(grava(), c.mensagem) << c.caso;
        EXPECT_EQ(ctx->focado, c.focado) << c.caso;
        EXPECT_EQ(ctx->abaSelecionada, c.aba) << c.caso;
    }

    // The same manual departure hour that was refused in the table is accepted once the billing
    // method is METODO_M, so the method alone makes the difference.
    metodoFaturamento(u"METODO_M"_s);
    abre({{u"HORA_SAIDA_FATURAMENTO"_s, 1}});
    EXPECT_EQ(grava(), QString());
}

// ---- On the editor.

TEST_F(AbaFaturamentoTela, ParentRowsSwitchTheirChildrenAndTheirValues) {
    // The date control starts off and the quota and its related options start on, so the clicks
    // below cover a parent being switched on and parents being switched off.
    mostra({{u"DATA_INICIO_CONTROLE_FAT"_s, {}}, {u"COTA_FATURAMENTO_ATE"_s, 1}, {u"COTA_QUANTIDADE_DIAS"_s, 5},
            {u"UTILIZA_FATURAMENTO_COTA"_s, 1}, {u"NAO_UTILIZA_CONTA_ESPECPADRAO"_s, 1}});
    const QString data = linhaGrade(u"DATA_INICIO_CONTROLE_FAT"_s);
    EXPECT_FALSE(grade()->isRowEnabled(data));
    EXPECT_TRUE(grade()->isRowEnabled(linhaGrade(u"COTA_QUANTIDADE_DIAS"_s)));

    clica(linhaGrade(u"ATIVAR_CONTROLE_DT_FATURAMENTO"_s));
    EXPECT_TRUE(grade()->isRowEnabled(data));
    // Switching the control on fills in a starting date ten days before the server's: on the 25th
    // it would be the 15th. Switching it off clears the date again, so no date stays behind a
    // disabled row.
    EXPECT_EQ(campo(u"DATA_INICIO_CONTROLE_FAT"_s).toDateTime().date(), DataServidor().date().addDays(-10));
    clica(linhaGrade(u"ATIVAR_CONTROLE_DT_FATURAMENTO"_s));
    EXPECT_FALSE(grade()->isRowEnabled(data));
    EXPECT_TRUE(campo(u"DATA_INICIO_CONTROLE_FAT"_s).isNull());

    // The parent starts at 1, so this click switches it off: the 5 days become null and their row
    // is disabled.
    clica(linhaGrade(u"COTA_FATURAMENTO_ATE"_s));
    EXPECT_TRUE(campo(u"COTA_QUANTIDADE_DIAS"_s).isNull());
    EXPECT_FALSE(grade()->isRowEnabled(linhaGrade(u"COTA_QUANTIDADE_DIAS"_s)));
    clica(linhaGrade(u"UTILIZA_FATURAMENTO_COTA"_s));
    // This dependent flag goes back to 0 and not to null, unlike the date and the number of days
    // above.
    EXPECT_EQ(campo(u"NAO_UTILIZA_CONTA_ESPECPADRAO"_s).toInt(), 0);
}

TEST_F(AbaFaturamentoTela, ManualDepartureHourNeedsMethodM) {
    const QString hora = linhaGrade(u"DBEditorHORA_SAIDA_FATURAMENTO"_s);
    mostra();
    // The second argument is the option clicked. The choice is refused with a warning and the
    // field reads 0 afterwards, so the refused value does not stay for the save to find.
    EXPECT_EQ(clica(hora, 1), u"WARNING\t"_s + mensagens::HoraSaidaSomenteMetodoM);
    EXPECT_EQ(campo(u"HORA_SAIDA_FATURAMENTO"_s).toInt(), 0);

    // The method changes while the editor is open and the next click already follows it, so the
    // rule looks at the method on each choice and not just when the editor is shown.
    metodoFaturamento(u"METODO_M"_s);
    EXPECT_EQ(clica(hora, 1), QString());
    EXPECT_EQ(campo(u"HORA_SAIDA_FATURAMENTO"_s).toInt(), 1);
}

TEST_F(AbaFaturamentoTela, TextRowsResolveWhatWasTyped) {
    mostra();
    auto* especie = qobject_cast<QLineEdit*>(grade()->valueEditor(linhaGrade(u"CODIGO_ESPECIE_MEIA_NOTA"_s)));
    // Imitates typing into a row and leaving it. QLineEdit::setText does not emit textEdited,
    // which is for changes made by the user, so both signals are emitted by hand, in the order in
    // which real typing would give them.
    const auto digitaNaLinha = [&](QLineEdit* e, const QString& texto) {
        dialogos.clearShown();
        e->setText(texto);
        emit e->textEdited(texto);
        emit e->editingFinished();
        return dialogos.logLines().join(u'\n');
    };
    // The species is found by its code whatever the case typed: nfe is stored as NFE and brings
    // its description.
    EXPECT_EQ(digitaNaLinha(especie, u"nfe"_s), QString());
    EXPECT_EQ(campo(u"CODIGO_ESPECIE_MEIA_NOTA"_s).toString(), u"NFE"_s);
    EXPECT_EQ(campo(u"DESCRICAO_ESPECIE_MEIA_NOTA"_s).toString(), u"NOTA FISCAL ELETRÔNICA"_s);

    auto* cobranca = qobject_cast<QLineEdit*>(grade()->valueEditor(linhaGrade(u"DESCRICAO_ESPECIE_COBRANCA"_s)));
    EXPECT_EQ(digitaNaLinha(cobranca, u"nenhuma"_s), u"WARNING\tEspécie Cobrança não cadastrado !"_s);
    // This row is searched by description, while the stored key is a separate field. An unknown
    // description leaves that key null, and a known one sets the key and writes the description as
    // registered.
    EXPECT_TRUE(campo(u"ESPECIE_COBRANCA_MEIA_NOTA"_s).isNull());
    EXPECT_EQ(digitaNaLinha(cobranca, u"boleto bancário"_s), QString());
    EXPECT_EQ(campo(u"ESPECIE_COBRANCA_MEIA_NOTA"_s).toInt(), 1);
    EXPECT_EQ(campo(u"DESCRICAO_ESPECIE_COBRANCA"_s).toString(), u"BOLETO BANCÁRIO"_s);

    // The save derives the species id from the code.
    dialogos.clearShown();
    // Runs the save step on the same record without the editor, so the id can come only from what
    // the record holds. The NFE typed above gives id 4.
    ContextoSemEditor semTela(Global_Library->DBXConnection(), *linha);
    MainTableBeforePost(semTela);
    EXPECT_EQ(campo(u"ESPECIE_TITULO_MEIA_NOTA"_s).toInt(), 4);
}

TEST_F(AbaFaturamentoTela, BlankOutgoingSeriesBecomesADash) {
    // The series starts as one space, which is not the same as an empty text but must be treated
    // as blank.
    mostra({{u"SERIE"_s, u" "_s}, {u"ESPECIE"_s, u"NFE"_s}});
    auto* materiaPrima = ed->controle<QLineEdit>(u"edtSerieMateriaPrima"_s);
    // Nothing is typed: leaving the raw-material series edit is enough to turn the blank SERIE
    // into a dash. The species beside it must not change.
    emit materiaPrima->editingFinished();
    EXPECT_EQ(campo(u"SERIE"_s).toString(), u"-"_s);
    EXPECT_EQ(campo(u"ESPECIE"_s).toString(), u"NFE"_s);
}

TEST_F(AbaFaturamentoTela, PhysicalReceptionAndAutomaticReturnExcludeEachOther) {
    // Starts with the automatic return on, so the physical reception is locked and the destination
    // can be edited.
    mostra({{u"EXIGE_RECEPCAO_CANCELAMENTO"_s, 0}, {u"REALIZA_RECEPCAO_AUTO"_s, 1}, {u"ID_DESTINO_RECEPCAO"_s, 1}});
    auto* exige = ed->controle<QAbstractButton>(u"chkExigeRecpFisRetEstCancelamento"_s);
    auto* automatico = ed->controle<QAbstractButton>(u"cxRetornoAutomatico"_s);
    EXPECT_FALSE(exige->isEnabled());
    EXPECT_TRUE(ed->controle(u"edtDestinoRecep"_s)->isEnabled());

    // Unticking the automatic return frees the physical reception, clears the destination and
    // locks its edit, so no destination is kept for a return that will not happen.
    automatico->click();
    EXPECT_TRUE(exige->isEnabled());
    EXPECT_TRUE(campo(u"ID_DESTINO_RECEPCAO"_s).isNull());
    EXPECT_FALSE(ed->controle(u"edtDestinoRecep"_s)->isEnabled());

    // Ticking the physical reception unticks the automatic return.
    ed->escreve(u"REALIZA_RECEPCAO_AUTO"_s, 1);
    // click() does nothing on a disabled button, so this also relies on the physical reception
    // still being enabled after the field was written directly.
    exige->click();
    EXPECT_FALSE(automatico->isEnabled());
    // The box and the field are both checked, as one could change without the other.
    EXPECT_FALSE(automatico->isChecked());
    EXPECT_EQ(campo(u"REALIZA_RECEPCAO_AUTO"_s).toInt(), 0);
}

TEST_F(AbaFaturamentoTela, CancellationLookupsAndExpeditionText) {
    mostra();
    // Movement 4 is refused on leaving the edit just as on saving, but here the message has no
    // space at its end.
    EXPECT_EQ(digita(u"dbeTipoMovEstoqueEstorno"_s, 4), u"ERROR\t"_s + mensagens::TipoMovEstornoNaoPermitido);
    EXPECT_EQ(digita(u"dbeTipoMovEstoqueEstorno"_s, 6), QString());
    EXPECT_EQ(campo(u"Desc_Mov_Cancelamento_Estorno"_s).toString(), u"RETORNO DE CANCELAMENTO"_s);

    EXPECT_EQ(digita(u"dbedtAutoTexto"_s, 1), u"ERROR\t"_s + mensagens::AutoTextoExpedicaoFaturamento);
    // After a refusal the focus is on this edit, ready for another code.
    EXPECT_EQ(ed->controleFocado(), u"dbedtAutoTexto"_s);
    EXPECT_EQ(digita(u"dbedtAutoTexto"_s, 97), QString());
    EXPECT_EQ(campo(u"DESC_AUTO_TXT_EXPED_FAT_EMAIL"_s).toString(), u"ARQUIVO DA EXPEDIÇÃO"_s);
    // Clearing the code is allowed: it raises no message and removes the description of the
    // earlier 97.
    EXPECT_EQ(digita(u"dbedtAutoTexto"_s, QVariant()), QString());
    EXPECT_TRUE(campo(u"DESC_AUTO_TXT_EXPED_FAT_EMAIL"_s).isNull());
}

// "Tipo Baixa" takes what is typed and keeps the description read with the row; "Instrução" finds
// only instructions of a cancellation that send a remittance.
TEST_F(AbaFaturamentoTela, CancellationWriteOffTypeAndInstruction) {
    mostra({{u"CODIGO_INSTRUCAO_CANCELAMENTO"_s, 5}});
    const QString baixa = campo(u"DESC_BAIXA_CANCELAMENTO_NOTA"_s).toString();
    // The description must not be empty at the start, or the later check that it stayed the same
    // would prove nothing.
    EXPECT_FALSE(baixa.isEmpty());
    dialogos.clearShown();
    testsupport::digitaESai(ed->controle<platform::ui::DataEdit>(u"DBEdit37"_s), u"3"_s);
    EXPECT_EQ(dialogos.logLines(), QStringList());
    EXPECT_EQ(campo(u"CODIGO_BAIXA_CANCELAMENTO_NOTA"_s).toInt(), 3);
    // The code is now 3 but the description is still the one read with the record: this edit does
    // no lookup.
    EXPECT_EQ(campo(u"DESC_BAIXA_CANCELAMENTO_NOTA"_s).toString(), baixa);

    // Code 5 comes first and last, so the final case shows that the description returns after
    // three codes without one.
    const struct {
        const char* codigo;
        QString descricao;
    } instrucoes[] = {
        {"5", u"PEDIDO DE BAIXA POR CANCELAMENTO"_s},
        {"6", {}},   // no remittance
        {"1", {}},   // another kind of instruction
        {"99", {}},  // none
        {"5", u"PEDIDO DE BAIXA POR CANCELAMENTO"_s},
    };
    for (const auto& i : instrucoes) {
        dialogos.clearShown();
        testsupport::digitaESai(ed->controle<platform::ui::DataEdit>(u"DBEdit48"_s), QString::fromLatin1(i.codigo));
        // A code that is not found raises no message and stays as typed; just the description goes
        // empty, in the field and in the label that shows it.
        EXPECT_EQ(dialogos.logLines(), QStringList()) << i.codigo;
        EXPECT_EQ(campo(u"CODIGO_INSTRUCAO_CANCELAMENTO"_s).toString(), QString::fromLatin1(i.codigo));
        EXPECT_EQ(campo(u"DESC_INSTRUCAO_CANCELAMENTO"_s).toString(), i.descricao) << i.codigo;
        EXPECT_EQ(ed->texto(u"lblDescInstrucaoCancelamento"_s), i.descricao) << i.codigo;
    }
}

TEST_F(AbaFaturamentoTela, GridRowsOfNumbersDatesAndHours) {
    // The hour is stored as a fraction of a day, so 0.75 × 24 gives 18:00. The amount 1234.5 is
    // shown with a point for thousands and two decimals after a comma, and the date with the day
    // first.
    mostra({{u"VALOR_PAUTA_FIS"_s, 1234.5}, {u"HORA_INICIO_FATURAMENTO"_s, 0.75}, {u"ATIVAR_CONTROLE_DT_FATURAMENTO"_s, 1},
            {u"DATA_INICIO_CONTROLE_FAT"_s, QDateTime(QDate(2026, 12, 1), QTime(0, 0))}, {u"COTA_QUANTIDADE_DIAS"_s, 15}});
    const struct {
        const char* coluna;
        QString mostrado;
    } casos[] = {
        {"VALOR_PAUTA_FIS", u"1.234,50"_s},
        {"HORA_INICIO_FATURAMENTO", u"18:00"_s},
        {"DATA_INICIO_CONTROLE_FAT", u"01/12/2026"_s},
        {"COTA_QUANTIDADE_DIAS", u"15"_s},
    };
    for (const auto& c : casos)
        EXPECT_EQ(qobject_cast<QLineEdit*>(grade()->valueEditor(linhaGrade(QLatin1String(c.coluna))))->text(), c.mostrado) << c.coluna;
    // The text check above would also pass with a plain line edit, so the kind of editor is
    // checked apart: the date row must have a date editor.
    EXPECT_TRUE(qobject_cast<platform::ui::DataDateEdit*>(grade()->valueEditor(linhaGrade(u"DATA_INICIO_CONTROLE_FAT"_s))));
}

TEST_F(AbaFaturamentoTela, TextRowsSearchThroughTheirButtonOrF3) {
    // Only document models that take the expedition list are offered.
    host->execute(u"INSERT INTO TARVO.MODELO_DOCUMENTO (ID_MODELO_DOCUMENTO, DESCRICAO) VALUES (3, 'SEM ROMANEIO')"_s);
    mostra();
    // `linha` is the row searched from, `chave` the field that receives the key and `descricao`
    // the one that receives the text. The first and third rows show a description while the key
    // goes to another field; in the second the row is the key itself.
    const struct {
        const char* linha;
        bool f3;
        const char* chave;
        QVariant valorChave;
        const char* descricao;
        QString textoDescricao;
        // Left empty, it means that the offered rows are not compared.
        QStringList soOferecidos{};  // checked when given
    } casos[] = {
        {"DESCRICAO_TERMO_COMPROMISSO", false, "ID_DOCUMENTO_TERMO_COMPROMISSO", 1, "DESCRICAO_TERMO_COMPROMISSO",
         u"TERMO DE COMPROMISSO"_s, {u"1"_s}},
        {"CODIGO_ESPECIE_MEIA_NOTA", true, "CODIGO_ESPECIE_MEIA_NOTA", u"DP"_s, "DESCRICAO_ESPECIE_MEIA_NOTA", u"DUPLICATA"_s},
        {"DESCRICAO_ESPECIE_COBRANCA", false, "ESPECIE_COBRANCA_MEIA_NOTA", 1, "DESCRICAO_ESPECIE_COBRANCA",
         u"BOLETO BANCÁRIO"_s},
    };
    for (const auto& c : casos) {
        const QString nomeLinha = linhaGrade(QLatin1String(c.linha));
        // A new list for each case, so the rows of one search are not mixed with those of the one
        // before.
        QStringList oferecidos;
        dialogos.setOnShown([&](QWidget&) {
            // Reads the first column of all rows offered before confirming. OK is clicked without
            // choosing a row, so the search returns the one it has current when it opens.
            auto* m = F_PesquisaGlobalXE->DataSource1;
            for (int r = 0; r < m->rowCount(); ++r)
                oferecidos << m->data(m->index(r, 0)).toString();
            F_PesquisaGlobalXE->B_OK->click();
        });
        if (c.f3)
            QTest::keyClick(grade()->valueEditor(nomeLinha), Qt::Key_F3);
        else
            grade()->button(nomeLinha)->click();
        // Compared as text, because the expected key is a number in two cases and the code DP in
        // the other.
        EXPECT_EQ(campo(QLatin1String(c.chave)).toString(), c.valorChave.toString()) << c.linha;
        EXPECT_EQ(campo(QLatin1String(c.descricao)).toString(), c.textoDescricao) << c.linha;
        // After the search the focus must be on the row it was opened from, whether by button or
        // by F3.
        EXPECT_EQ(grade()->focusedRow(), nomeLinha);
        if (!c.soOferecidos.isEmpty()) {
            // Model 3 was added without being marked for the expedition list, so 1 must be the
            // single row offered.
            EXPECT_EQ(oferecidos, c.soOferecidos);
        }
    }
}

}  // namespace
