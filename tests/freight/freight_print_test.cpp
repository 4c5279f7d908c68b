// Freight documents printed through the host's freight form by libQuarnet_2.so, loaded as the host loads it.
#include "platform/text/printers.h"
#include "support/host_fixture.h"
#include "support/host_program.h"
#include "support/pdf_pages.h"

#include "host/freight_form/U_Fretes_CTRC.h"
#include "host/app/plugin_host.h"

#include "ui/scripted_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using platform::print::Align;
using platform::print::PlacedItem;
using platform::print::TextPage;
using platform::print::TextPagePrinter;

// The two names differ in letter case as well as in the layout. They are handed on unchanged, to
// callPrint here and to the host program's --call option further down.
const QString kLindamar = QStringLiteral("ex_Impressao_Frete_CTRC_Lindamar");
const QString kCorvessa = QStringLiteral("ex_impressao_frete_ctrc_corvessa");

// An item as "line/column L|R pitch text", so a sorted list reads as the form's layout.
QString describe(const PlacedItem& item) {
    return QStringLiteral("%1/%2 %3%4 %5")
        .arg(item.line, 2, 10, QLatin1Char('0'))
        .arg(item.column, 3, 10, QLatin1Char('0'))
        .arg(item.align == Align::Left ? QLatin1Char('L') : QLatin1Char('R'))
        .arg(item.pitch)
        .arg(item.text);
}

// Members are destroyed in reverse order of declaration, so the session outlives the plugin and
// the form built on it, and the dialog service outlives the scope that refers to it. Keep that
// order when adding members.
struct FreightPrint : ::testing::Test {
    std::unique_ptr<platform::db::Session> db = testsupport::demoSession();
    platform::ui::ScriptedDialogService dialogs;
    platform::ui::ScopedDialogs scope{dialogs};
    host::PluginHost plugin{*db};
    std::unique_ptr<TF_Fretes_CTRC> form;
    QStringList jobEvents;

    void SetUp() override {
        // Document 123: few fields filled, an invoice without receivable titles.
        db->execute(QStringLiteral(
            "INSERT INTO TARVO_VEN.FRETE_CTRC (SEQUENCIAL_CTRC, CODIGO_EMPRESA, NUMERO_CTRC, SERIE, DATA_EMISSAO, "
            "SITUACAO, ID_ENTIDADE_REMETENTE, ID_ENTIDADE_DESTINATARIO, QUEMPAGA, SEQUENCIAL_NOTA_SAIDA_FRETE, ALIQUOTA, "
            "VALOR_ICMS) VALUES (9123, 1, 123, '1', DATE '2024-03-05', 'P', 1, 12, 0, 7003, 12, 10.456)"));
        plugin.load(QStringLiteral(QUARNET2_LIBRARY));
        host::writeSessionRows(*db, host::defaultSessionRows(*db, 1));
        plugin.dbSync();
        form = std::make_unique<TF_Fretes_CTRC>(*db, 1);
        // The period covers March 2024, which includes document 123 of 5 March. The filters take
        // effect when AtualizaFretes rebuilds the list, and the documents must be in that list
        // before they can be selected.
        form->DefineFiltros(1, true, true, true, QDate(2024, 3, 1), QDate(2024, 3, 31));
        form->AtualizaFretes();
        // Events pile up for the whole test. A test that prints repeatedly either clears the list
        // between prints or expects the pairs one after the other.
        form->RDprint1.setJobListener([this](TextPagePrinter::JobEvent e) {
            jobEvents << (e == TextPagePrinter::JobEvent::Opened ? QStringLiteral("open") : QStringLiteral("close"));
        });
    }
    void TearDown() override {
        // The form goes first, while the library is still loaded, and libExit must run before
        // unload because its code is gone afterwards.
        form.reset();
        plugin.libExit();
        plugin.unload();
    }

    // Selects the documents in this order and calls the export with the host's variable.
    void print(const QString& exportName, const QList<qint64>& numbers) {
        // A failed assertion leaves only this helper, so the export is not called but the calling
        // test carries on with its own checks.
        for (qint64 n : numbers)
            ASSERT_TRUE(form->SelecionaFrete(n)) << n;
        // The export takes the address of a variable holding the form pointer, not the form
        // pointer itself. The local variable has to live until the call returns.
        TF_Fretes_CTRC* variable = form.get();
        plugin.callPrint(exportName, &variable);
    }
    const QList<TextPage>& pages() const { return form->RDprint1.pages(); }
    // Sorting frees the expected lists from the order in which the export places its items. An
    // index past the last page yields an empty page, hence an empty list rather than an
    // out-of-range access.
    QStringList layout(int page = 0) const {
        QStringList items;
        for (const PlacedItem& item : form->RDprint1.pages().value(page).items)
            items.append(describe(item));
        std::sort(items.begin(), items.end());
        return items;
    }
    // The items placed at line/column of the first page.
    QStringList at(int line, int column) const {
        // Returns a list and not a single item, so two items printed on the same spot show up as a
        // mismatch.
        QStringList items;
        for (const PlacedItem& item : form->RDprint1.pages().value(0).items)
            if (item.line == line && item.column == column)
                items.append(describe(item));
        return items;
    }
    // The assignments go into the statement as they are and must form a valid SET list. The key is
    // SEQUENCIAL_CTRC, not the printed number: 9123 belongs to document 123, 8003 to 1503.
    // Refreshing the list afterwards makes the form show the changed row, and also means that
    // documents must be selected after an update, not before.
    void update(const QString& assignments, int sequencial = 9123) {
        db->execute(QStringLiteral("UPDATE TARVO_VEN.FRETE_CTRC SET %1 WHERE SEQUENCIAL_CTRC = %2").arg(assignments).arg(sequencial));
        form->AtualizaFretes();
    }
    // 1503 with every field of both layouts filled, the recipient with an address of its own.
    void fillDocument1503() {
        // The values are chosen to show formatting: 3.456 prints as 3,46, and the observation has
        // outer blanks to be trimmed and a CR LF pair that turns into two blanks.
        update(QStringLiteral("ENDERECO_DESTINATARIO = 'QUADRA 5, LOTE 12', CIDADE_DESTINATARIO = 'TAGUATINGA', "
                              "UF_DESTINATARIO = 'DF', M3_LITROS = 18.5, CODIGO_CARRETA = 4, VALOR_OUTROS = 3.456, "
                              "OBSERVACAO = ' ENTREGA AGENDADA' || CHR(13) || CHR(10) || 'COM O SR. ANDRÉ '"),
               8003);
    }
};

TEST_F(FreightPrint, LindamarNumberDateMarkAndValues) {
    update(QStringLiteral("OBSERVACAO = '  A' || CHR(13) || 'B' || CHR(10) || CHR(10) || 'C  '"));
    print(kLindamar, {123});
    ASSERT_EQ(pages().size(), 1);
    EXPECT_EQ(form->RDprint1.lines(), 36);
    EXPECT_EQ(form->RDprint1.columns(), 140);
    EXPECT_EQ(form->RDprint1.defaultPitch(), 17);
    EXPECT_EQ(form->RDprint1.linesPerInch(), 6);
    // The number is padded to six digits, the rate has one decimal and amounts have two, so 12
    // gives "12,0" and 10.456 gives "10,46". Amounts that the document leaves unset print as 0,00
    // instead of staying blank.
    const struct {
        int line, column;
        const char* item;
    } cases[] = {
        {3, 120, "03/120 L17 000123"},   {4, 120, "04/120 L17 05/03/2024"}, {17, 24, "17/024 L17 X"},
        {20, 119, "20/119 R17 12,0"},    {20, 132, "20/132 R17 10,46"},     {20, 43, "20/043 R17 0,00"},
        {20, 56, "20/056 R17 0,00"},     {28, 6, "28/006 L17 A B  C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(at(c.line, c.column), QStringList{QString::fromUtf8(c.item)});
    const QStringList rows = form->RDprint1.pageText(0).split(QLatin1Char('\n'));
    EXPECT_EQ(rows[19].mid(127), QStringLiteral("10,46"));  // ends at column 132
    EXPECT_EQ(rows[19].mid(115, 4), QStringLiteral("12,0"));
}

TEST_F(FreightPrint, LindamarPaymentKindAndPayer) {
    // Adds a second kind next to kind 2, so that the invoice's titles can carry either "AV" or
    // "BO".
    db->execute(QStringLiteral("INSERT INTO TARVO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, TIPO, DESCRICAO) "
                               "VALUES (9, 'BO', 'BOLETO')"));
    // The payment kind selects a pair of columns and QUEMPAGA selects one of the pair. No titles,
    // or "AV" as the first kind, gives 24 or 30; "BO" gives 50 or 57. In the mixed cases kind 9 is
    // inserted before kind 2 and "AV" still wins, so insertion order does not decide.
    const struct {
        QList<int> especies;  // kinds of the invoice's titles
        int quemPaga;
        QString x;
    } cases[] = {
        {{}, 0, QStringLiteral("17/024 L17 X")},
        {{}, 1, QStringLiteral("17/030 L17 X")},
        {{9}, 0, QStringLiteral("17/050 L17 X")},
        {{9}, 1, QStringLiteral("17/057 L17 X")},
        {{9, 2}, 0, QStringLiteral("17/024 L17 X")},  // "AV" and "BO": the first kind in order is "AV"
        {{9, 2}, 1, QStringLiteral("17/030 L17 X")},
    };
    // Counts on across the cases. Only the links to the invoice are deleted between them, the
    // titles themselves stay, so restarting the number would reuse keys already taken.
    int titulo = 49000;
    for (const auto& c : cases) {
        db->execute(QStringLiteral("DELETE TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER WHERE SEQUENCIAL_NOTA_SAIDA = 7003"));
        for (int especie : c.especies) {
            ++titulo;
            db->execute(QStringLiteral("INSERT INTO TARVO_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                                       "CODIGO_CLIENTE, NUMERO_TITULO, ID_ESPECIE_COBRANCA) VALUES (%1, 1, 103, '%1', %2)")
                            .arg(titulo)
                            .arg(especie));
            db->execute(QStringLiteral("INSERT INTO TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER (ID_RELACIONAMENTO, "
                                       "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA) VALUES (%1, %1, 7003)")
                            .arg(titulo));
        }
        update(QStringLiteral("QUEMPAGA = %1").arg(c.quemPaga));
        print(kLindamar, {123});
        QStringList line17;
        for (const QString& item : layout())
            if (item.startsWith(QLatin1String("17/")))
                line17.append(item);
        EXPECT_EQ(line17, QStringList{c.x}) << c.especies.size() << " kinds, QUEMPAGA " << c.quemPaga;
    }
}

TEST_F(FreightPrint, LindamarEveryItem) {
    fillDocument1503();
    print(kLindamar, {1503});
    // The page is compared as a whole: an item that is missing, extra, moved or printed in another
    // pitch breaks the test. New entries must go in at their sorted place. The recipient's street,
    // city and state at columns 81 and 130 are the ones stored on the document by
    // fillDocument1503.
    EXPECT_EQ(layout(), QStringList({
                            "02/120 L17 6.353",
                            "03/120 L17 001503",
                            "04/120 L17 05/03/2024",
                            "08/012 L17 FRIGORÍFICO BOA VISTA LTDA",
                            "08/081 L17 CHURRASCARIA GAÚCHA DO CERRADO LTDA",
                            "09/012 L17 RODOVIA BR-060, KM 12",
                            "09/081 L17 QUADRA 5, LOTE 12",
                            "10/012 L17 ANÁPOLIS",
                            "10/060 L17 GO",
                            "10/081 L17 TAGUATINGA",
                            "10/130 L17 DF",
                            "11/012 L17 104587236",
                            "11/041 L17 07123456000198",
                            "11/081 L17 0745123600145",
                            "11/110 L17 44556677000186",
                            "13/012 L17 SUPERMERCADO PÃO DE OURO LTDA",
                            "14/012 L17 AVENIDA T-63, 1520",
                            "15/012 L17 GOIÂNIA",
                            "15/060 L17 GO",
                            "17/050 L17 X",
                            "20/011 R17 188,03",
                            "20/029 R17 150,00",
                            "20/043 R17 0,00",
                            "20/056 R17 0,00",
                            "20/066 R17 25,00",
                            "20/076 R17 3,46",
                            "20/094 R17 228,70",
                            "20/110 R17 228,70",
                            "20/119 R17 12,0",
                            "20/132 R17 27,44",
                            "23/003 L17 CARNE BOVINA RESFRIADA",
                            "23/025 L17 60",
                            "23/037 L17 CAIXAS",
                            "23/063 R17 188,03",
                            "23/084 R17 8079,81",
                            "25/003 L17 012455",
                            "28/006 L17 ENTREGA AGENDADA  COM O SR. ANDRÉ",
                        }));
}

TEST_F(FreightPrint, CorvessaEveryItem) {
    fillDocument1503();
    print(kCorvessa, {1503});
    EXPECT_EQ(form->RDprint1.lines(), 48);
    EXPECT_EQ(form->RDprint1.columns(), 140);
    EXPECT_EQ(form->RDprint1.defaultPitch(), 17);
    EXPECT_EQ(layout(), QStringList({
                            "06/086 L10 6.353",
                            "08/083 L10 05",
                            "08/090 L10 03",
                            "08/097 L10 2024",
                            "10/011 L10 FRIGORÍFICO BOA VISTA LTDA",
                            "12/011 L10 RODOVIA BR-060, KM 12",
                            "13/011 L10 ANÁPOLIS",
                            "13/076 L10 GO",
                            "14/011 L10 07123456000198",
                            "15/011 L10 104587236",
                            "17/011 L10 CHURRASCARIA GAÚCHA DO CERRADO LTDA",
                            "19/011 L10 QUADRA 5, LOTE 12",
                            "20/011 L10 TAGUATINGA",
                            "20/076 L10 DF",
                            "21/011 L10 44556677000186",
                            "22/011 L10 0745123600145",
                            "24/012 L10 X",
                            "24/063 L10 TAGUATINGA",
                            "28/001 L17 CARNE BOVINA RESFRIADA",
                            "28/029 L10 60",
                            "28/042 L10 CAIXAS",
                            "28/071 R10 188,03",
                            "28/083 R10 18,5",
                            "28/086 L10 012455",
                            "28/130 R10 8079,81",
                            "32/016 R17 188,03",
                            "32/035 R10 150,00",
                            "32/047 R17 15,00",
                            "32/058 R17 25,00",
                            "32/067 R17 38,70",
                            "32/076 R17 3,46",
                            "32/094 R10 228,70",
                            "32/110 R10 228,70",
                            "32/119 R10 12,0",
                            "32/130 R10 27,44",
                            "34/082 L17 ENTREGA AGENDADA  COM O SR. ANDRÉ",
                            "36/010 L10 TRANSPORTES RODOFRIO LTDA",
                            "36/078 L10 JOÃO BATISTA PEREIRA",
                            "37/010 L10 RUA 200, 75",
                            "37/078 L10 03987412563",
                            "37/105 L10 3987412",
                            "38/010 L10 GOIÂNIA - GO",
                            "38/078 L10 OGX-2137",
                            "38/112 L10 HRB-1090",
                            "39/010 L10 20212223000120",
                            "39/047 L10 (62) 3202-7100",
                            "39/078 L10 GOIÂNIA - GO",
                            "40/078 L10 (62) 99871-2203",
                            "40/105 L10 45612378955",
                        }));
    // The second argument is needed because the default key would change document 123 instead.
    // With QUEMPAGA 1 the mark moves from column 12 to column 24 of the same line.
    update(QStringLiteral("QUEMPAGA = 1"), 8003);
    print(kCorvessa, {1503});
    EXPECT_TRUE(layout().contains(QStringLiteral("24/024 L10 X")));
}

TEST_F(FreightPrint, CorvessaPrintsNoNumberAndRunsNoPaymentKindQuery) {
    // Without this table any query on payment kinds fails. The first layout therefore raises an
    // error, while the second prints normally, which shows that it never asks for them.
    db->execute(QStringLiteral("DROP TABLE TARVO_FIN.ESPECIE_COBRANCA"));
    EXPECT_THROW(print(kLindamar, {123}), platform::Error);
    // The job is closed even though the export ended with an error.
    EXPECT_EQ(jobEvents, QStringList({"open", "close"}));

    print(kCorvessa, {123});
    ASSERT_EQ(pages().size(), 1);
    for (const QString& item : layout())
        EXPECT_FALSE(item.endsWith(QLatin1String(" 000123")) || item.startsWith(QLatin1String("03/"))) << item.toStdString();
    EXPECT_EQ(at(8, 83), QStringList{"08/083 L10 05"});
    EXPECT_EQ(at(8, 90), QStringList{"08/090 L10 03"});
    EXPECT_EQ(at(8, 97), QStringList{"08/097 L10 2024"});
    // Each of the 48 form lines ends in a line break, including the blank ones below the last
    // item.
    EXPECT_EQ(form->RDprint1.pageText(0).count(QLatin1Char('\n')), 48);
}

TEST_F(FreightPrint, RuralPropertiesAndTheRecipientsFallbacks) {
    // Property 1: FAZENDA SANTA LUZIA, RIO VERDE GO; property 2: FAZENDA BOA ESPERANÇA, TRÊS LAGOAS MS.
    // The registered recipient (entity 12) lives in ANÁPOLIS GO.
    const QString rural = QStringLiteral("PROPRIEDADE_RURAL_REMETENTE = 1, ID_PROPRIEDADE_REMETENTE = 1, "
                                         "PROPRIEDADE_RURAL_DESTINATARIO = 1, ID_PROPRIEDADE_DESTINATARIO = 2");
    const QString own = QStringLiteral("ENDERECO_DESTINATARIO = 'RUA NOVA, 1', CIDADE_DESTINATARIO = 'ITUMBIARA', "
                                       "UF_DESTINATARIO = 'GO'");
    // The cases change the same document one after another, so the address has to be cleared
    // explicitly; otherwise the values of an earlier case would remain.
    const QString none = QStringLiteral("ENDERECO_DESTINATARIO = NULL, CIDADE_DESTINATARIO = NULL, UF_DESTINATARIO = NULL");
    // The recipient's address comes from the document if filled, else from the rural property,
    // else from the registered entity. The registration numbers follow the property even when the
    // document has its own address. The city at 24/063 skips the property: with no address on the
    // document it is ANÁPOLIS, not TRÊS LAGOAS. In the first layout the property's number stands
    // at column 80, the entity's at 81.
    const struct {
        QString assignments;
        QString exportName;
        QStringList expected;  // the party blocks
    } cases[] = {
        {QStringLiteral("PROPRIEDADE_RURAL_REMETENTE = 0, PROPRIEDADE_RURAL_DESTINATARIO = 0, ") + none, kLindamar,
         {"09/012 L17 RODOVIA BR-060, KM 12", "09/081 L17 RUA BARÃO DO RIO BRANCO, 455", "10/012 L17 ANÁPOLIS",
          "10/060 L17 GO", "10/081 L17 ANÁPOLIS", "10/130 L17 GO", "11/012 L17 104587236", "11/041 L17 07123456000198",
          "11/081 L17 106112458", "11/110 L17 22334455000186"}},
        {rural + QStringLiteral(", ") + none, kLindamar,
         {"09/012 L17 FAZENDA SANTA LUZIA", "09/081 L17 FAZENDA BOA ESPERANÇA", "10/012 L17 RIO VERDE", "10/060 L17 GO",
          "10/081 L17 TRÊS LAGOAS", "10/130 L17 MS", "11/012 L17 101234567", "11/041 L17 25814736909",
          "11/080 L17 283456789", "11/110 L17 36925814755"}},
        {rural + QStringLiteral(", ") + own, kLindamar,
         {"09/012 L17 FAZENDA SANTA LUZIA", "09/081 L17 RUA NOVA, 1", "10/012 L17 RIO VERDE", "10/060 L17 GO",
          "10/081 L17 ITUMBIARA", "10/130 L17 GO", "11/012 L17 101234567", "11/041 L17 25814736909",
          "11/080 L17 283456789", "11/110 L17 36925814755"}},
        {rural + QStringLiteral(", ") + none, kCorvessa,
         {"12/011 L10 FAZENDA SANTA LUZIA", "13/011 L10 RIO VERDE", "13/076 L10 GO", "14/011 L10 25814736909",
          "15/011 L10 101234567", "19/011 L10 FAZENDA BOA ESPERANÇA", "20/011 L10 TRÊS LAGOAS", "20/076 L10 MS",
          "21/011 L10 36925814755", "22/011 L10 283456789", "24/063 L10 ANÁPOLIS"}},
        {QStringLiteral("PROPRIEDADE_RURAL_REMETENTE = 0, PROPRIEDADE_RURAL_DESTINATARIO = 0, ") + none, kCorvessa,
         {"12/011 L10 RODOVIA BR-060, KM 12", "13/011 L10 ANÁPOLIS", "13/076 L10 GO", "14/011 L10 07123456000198",
          "15/011 L10 104587236", "19/011 L10 RUA BARÃO DO RIO BRANCO, 455", "20/011 L10 ANÁPOLIS", "20/076 L10 GO",
          "21/011 L10 22334455000186", "22/011 L10 106112458", "24/063 L10 ANÁPOLIS"}},
        {rural + QStringLiteral(", ") + own, kCorvessa,
         {"12/011 L10 FAZENDA SANTA LUZIA", "13/011 L10 RIO VERDE", "13/076 L10 GO", "14/011 L10 25814736909",
          "15/011 L10 101234567", "19/011 L10 RUA NOVA, 1", "20/011 L10 ITUMBIARA", "20/076 L10 GO",
          "21/011 L10 36925814755", "22/011 L10 283456789", "24/063 L10 ITUMBIARA"}},
    };
    for (const auto& c : cases) {
        update(c.assignments);
        print(c.exportName, {123});
        const bool lindamar = c.exportName == kLindamar;
        QStringList blocks;
        for (const QString& item : layout()) {
            const int line = item.left(2).toInt();
            if (lindamar ? line >= 9 && line <= 11 : (line >= 12 && line <= 15) || (line >= 19 && line <= 22) ||
                                                         item.startsWith(QLatin1String("24/063")))
                blocks.append(item);
        }
        EXPECT_EQ(blocks, c.expected) << c.exportName.toStdString() << ": " << c.assignments.toStdString();
    }
}

TEST_F(FreightPrint, OnePagePerSelectedDocumentInTheGridsOrder) {
    // Selected in an order that differs from the grid's, so the two cannot be confused: the pages
    // come out as 1501, 123, 1503. That is not the order of the numbers either.
    print(kLindamar, {1503, 123, 1501});
    ASSERT_EQ(pages().size(), 3);
    QStringList numbers;
    for (int page = 0; page < 3; ++page)
        for (const PlacedItem& item : pages()[page].items)
            if (item.line == 3 && item.column == 120)
                numbers.append(item.text);
    EXPECT_EQ(numbers, QStringList({"001501", "000123", "001503"}));
    // All selected documents share one job; it is not opened anew for each page.
    EXPECT_EQ(jobEvents, QStringList({"open", "close"}));
    EXPECT_TRUE(form->DBGrid1->SelectedRows().isEmpty());  // the list was reopened
    // Form feeds separate pages and none follows the last, so three pages have two.
    EXPECT_EQ(form->RDprint1.text().count(QLatin1Char('\f')), 2);
}

TEST_F(FreightPrint, NoSelectionOpensAndClosesAnEmptyJobAndReopensTheList) {
    for (const QString& exportName : {kLindamar, kCorvessa}) {
        jobEvents.clear();
        // The list is built and counted without printed documents, then the box is ticked without
        // a refresh. The count can grow only if the export itself reopens the list with the
        // filters as they stand at that moment. Each round unticks the box first to start from the
        // same state.
        form->cbImpressos->setChecked(false);
        form->AtualizaFretes();
        const int listed = form->Q_Fretes.RecordCount();
        form->cbImpressos->setChecked(true);  // the form's filters, not yet applied to the list
        print(exportName, {});
        // An empty selection still opens and closes a job, though it produces no page.
        EXPECT_EQ(jobEvents, QStringList({"open", "close"}));
        EXPECT_TRUE(pages().isEmpty());
        EXPECT_TRUE(form->Q_Fretes.Active());
        EXPECT_EQ(form->Q_Fretes.RecordCount(), listed + 2) << exportName.toStdString();  // 1503 and 1504 are printed
    }
}

TEST_F(FreightPrint, AFailingRuralPropertyQueryStillClosesTheJobAndReopensTheList) {
    // Marks only document 123 as having a rural sender. It stands second in the grid's order, so
    // the failure comes in the middle of the job.
    update(QStringLiteral("PROPRIEDADE_RURAL_REMETENTE = 1, ID_PROPRIEDADE_REMETENTE = 1"));
    // The replacement query keeps the :Propriedade parameter and differs in its table, so the
    // error names the table that does not exist.
    form->Q_PropriedadeRural.SQL().setText(
        QStringLiteral("SELECT * FROM TARVO_VEN.PROPRIEDADE_INEXISTENTE WHERE ID_PROPRIEDADE = :Propriedade"));
    for (const QString& exportName : {kLindamar, kCorvessa}) {
        jobEvents.clear();
        form->cbCancelados->setChecked(false);
        form->AtualizaFretes();
        const int listed = form->Q_Fretes.RecordCount();
        // Changed after the count and not applied, so the one extra row proves that the list was
        // reopened after the error too.
        form->cbCancelados->setChecked(true);
        try {
            print(exportName, {1503, 123, 1501});
            ADD_FAILURE() << exportName.toStdString() << " did not raise";
        } catch (const platform::Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("PROPRIEDADE_INEXISTENTE"))) << e.message().toStdString();
        }
        EXPECT_EQ(jobEvents, QStringList({"open", "close"}));
        // Document 1501 is complete, 123 had already begun its page when the query failed, and
        // 1503 was never reached. The pages made so far are kept.
        EXPECT_EQ(pages().size(), 2);  // the first document whole, the second up to the failure
        EXPECT_TRUE(form->Q_Fretes.Active());
        EXPECT_EQ(form->Q_Fretes.RecordCount(), listed + 1) << exportName.toStdString();  // 1505 is cancelled
        EXPECT_TRUE(form->DBGrid1->SelectedRows().isEmpty());
        EXPECT_FALSE(form->RDprint1.isOpen());
    }
}

// A person's way: the form's destination and preview, its two print buttons.
TEST_F(FreightPrint, TheFormsButtonsPrintWithEitherLayout) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fretes.pdf"));
    // Finds a button by its caption. A missing caption throws with that text, so the test fails
    // with a clear reason instead of clicking a null pointer.
    auto button = [this](const char* caption) {
        for (QPushButton* b : form->findChildren<QPushButton*>())
            if (b->text() == QLatin1String(caption))
                return b;
        throw std::runtime_error(caption);
    };
    QComboBox* destino = nullptr;
    // The destination box is told apart only by not being DBLookupComboBox1. With another combo
    // box on the form, the last one found would be taken.
    for (QComboBox* combo : form->findChildren<QComboBox*>())
        if (combo != form->DBLookupComboBox1)
            destino = combo;
    ASSERT_TRUE(destino);

    button("Imprimir Lindamar")->click();  // no library behind the buttons
    EXPECT_EQ(dialogs.texts(QStringLiteral("ERROR")),
              QStringList{QStringLiteral("A biblioteca de impressão de fretes não está disponível.")});

    // From here on the buttons reach the library by the same call as the print helper, but the
    // selection is left to the test, as it would be to a user.
    form->onImprimir = [this](const QString& exportName) {
        TF_Fretes_CTRC* variable = form.get();
        plugin.callPrint(exportName, &variable);
    };
    // Drops the error shown by the first click, so the log checked below holds only what this
    // print shows.
    dialogs.clearShown();
    ASSERT_TRUE(form->SelecionaFrete(1502) && form->SelecionaFrete(1501));
    button("Imprimir Lindamar")->click();  // to the printer, with a preview first
    EXPECT_EQ(form->RDprint1.lines(), 36);
    EXPECT_EQ(pages().size(), 2);
    EXPECT_EQ(dialogs.logLines(), QStringList{QStringLiteral("SHOWN\tVisualização da impressão")});

    dialogs.clearShown();
    destino->setCurrentIndex(destino->findText(QStringLiteral("Arquivo PDF")));
    // The answer to the save dialog must be queued before the click, because the dialog is
    // answered while the click is being handled.
    dialogs.enqueue(pdf);
    ASSERT_TRUE(form->SelecionaFrete(1503));
    button("Imprimir Corvessa")->click();
    EXPECT_EQ(form->RDprint1.lines(), 48);
    EXPECT_EQ(dialogs.logLines(), QStringList({QStringLiteral("SAVE_FILE\tSalvar conhecimentos em PDF"),
                                               QStringLiteral("OPEN_WITH\t") + pdf}));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The word boundary keeps the page tree's "/Pages" entry out of the count. Latin-1 maps each
    // byte to one character, so the binary parts of the file do no harm to the search.
    EXPECT_EQ(QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), 1);
    // Two jobs in all: the very first click, made without a library, opened none.
    EXPECT_EQ(jobEvents, QStringList({"open", "close", "open", "close"}));
}

TEST(ScriptedHost, PrintsTheSelectedFreightDocuments) {
    const testsupport::HostFolder dir;
    // A missing file reads as "<ausente>", which keeps it distinct from a file that exists but is
    // empty.
    auto read = [&](const char* name) { return dir.read(name).value_or(QStringLiteral("<ausente>")); };
    ASSERT_EQ(dir.initDemo().code, 0);
    const QString pages = dir.path("fretes.txt"), messages = dir.path("m.txt");
    // Runs the host program and returns its exit code and error text. An empty target stands for
    // the common text file, so successive runs write to the same path unless told otherwise.
    auto print = [&](const QString& exportName, const QString& numbers, const QString& library = QStringLiteral(QUARNET2_LIBRARY),
                     const QString& to = {}) {
        const auto r = dir.run({QStringLiteral("--plugin"), library, QStringLiteral("--call"), exportName,
                    QStringLiteral("--freight-select"), numbers, QStringLiteral("--print-to"), to.isEmpty() ? pages : to,
                    QStringLiteral("--messages"), messages});
        return std::make_pair(r.code, r.err);
    };

    auto [rc, err] = print(kLindamar, QStringLiteral("1503,1501"));  // printed in the grid's order
    ASSERT_EQ(rc, 0) << err.toStdString();
    QFile golden(QStringLiteral(TEST_FIXTURES_DIR "/freight/lindamar_1501_1503.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(read("fretes.txt"), QString::fromUtf8(golden.readAll()));
    // Two documents in one run still make a single job.
    EXPECT_EQ(read("m.txt"), QStringLiteral("JOB OPEN\nJOB CLOSE\n"));

    // The same pages as PDF, one page per document.
    std::tie(rc, err) = print(kLindamar, QStringLiteral("1503,1501"), QStringLiteral(QUARNET2_LIBRARY), dir.path("fretes.pdf"));
    ASSERT_EQ(rc, 0) << err.toStdString();
    EXPECT_EQ(testsupport::pdfPageCount(dir.path("fretes.pdf")), 2);

    // A bare library name is the one beside the host program.
    std::tie(rc, err) = print(kCorvessa, QStringLiteral("1502"), QStringLiteral("libQuarnet_2.so"));
    ASSERT_EQ(rc, 0) << err.toStdString();
    const QString corvessa = read("fretes.txt");
    EXPECT_EQ(corvessa.count(QLatin1Char('\n')), 48);
    EXPECT_FALSE(corvessa.contains(QLatin1Char('\f')));
    EXPECT_TRUE(corvessa.split(QLatin1Char('\n'))[7].startsWith(QString(82, QLatin1Char(' ')) + QStringLiteral("04     03     2024")));

    // A number the company's list does not hold: nothing is printed.
    QFile::remove(pages);
    // Document 1501 is valid on its own, yet one unknown number stops the whole run before any
    // page is written.
    std::tie(rc, err) = print(kLindamar, QStringLiteral("1501,801"));
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(err, QStringLiteral("Conhecimento de frete 801 não encontrado na lista da empresa.\n"));
    EXPECT_FALSE(QFile::exists(pages));
    // The messages file exists and is empty: the lines of earlier runs are gone and no job was
    // opened.
    EXPECT_EQ(read("m.txt"), QString());

    // Combining this export with a freight selection ends in exit code 1. Only the code is checked
    // here, not the error text.
    EXPECT_EQ(dir.run({QStringLiteral("--plugin"), QStringLiteral(QUARNET2_LIBRARY), QStringLiteral("--call"),
                       QStringLiteral("Ex_F_RMapaEntregas"), QStringLiteral("--freight-select"), QStringLiteral("1501")})
                  .code,
              1);
}

}  // namespace
