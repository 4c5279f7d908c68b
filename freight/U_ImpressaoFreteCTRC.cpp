/*
 * Prints the selected freights of the host's form as text pages, each value placed at a fixed line
 * and column. ImprimeFretes prepares the printer, moves the form's query to each selected row and
 * calls the layout function, which reads that row through a Documento. The two layouts share this
 * frame and differ in page length and positions. The form's queries and printer are used in place,
 * so a run moves the current row, and Q_PropriedadeRural holds just one property at a time, which
 * fixes the order in which the parties are printed.
 */
#include "U_ImpressaoFreteCTRC.h"

#include "U_Datamodule_Library.h"
#include "host/freight_form/U_Fretes_CTRC.h"

#include "core/error.h"
#include "db/query.h"
#include "print/text_page_printer.h"
#include "text/format.h"

#include <exception>

namespace {

using platform::db::Field;
using platform::db::Query;
using platform::print::Align;
using platform::print::TextPagePrinter;

constexpr int kColunas = 140;
// At 6 lines per inch these 36 lines make a page 6 inches high, and the 48 of the other layout
// make 8 inches.
constexpr int kLinhasLindamar = 36;
constexpr int kLinhasCorvessa = 48;
constexpr int kLinhasPorPolegada = 6;
constexpr int kPasso17 = 17;  // the default pitch of both layouts
constexpr int kPasso10 = 10;

// Kinds of the receivable titles related to the freight's invoice; ordered, so the first one is
// the same on every run.
constexpr auto kEspecieCobranca = R"(
    SELECT DISTINCT TMP.tipo
      FROM (SELECT E.TIPO
              FROM TARVO_MAT.NOTA_SAIDA N
              JOIN TARVO_FIN.RELACIONAMENTO_TITULO_RECEBER R ON R.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA
              JOIN TARVO_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER
              JOIN TARVO_FIN.ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA
             WHERE N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE) TMP
     ORDER BY TMP.tipo)";

// Serves both as the fallback of especieCobranca and as the value ItensLindamar compares with, so
// an invoice without titles is marked the same way as one of this kind.
const QString kAVista = QStringLiteral("AV");

// The current document of the form: its fields, its rural properties and the printer.
class Documento {
public:
    // Holds references to the form and its printer, so the form must outlive this object.
    explicit Documento(TF_Fretes_CTRC& form) : form_(form), rdprint_(form.RDprint1) {}

    // Looks the field up on every call, so the value follows the row Q_Fretes stands on; one
    // Documento can serve the whole print run.
    Field campo(const char* nome) const { return form_.Q_Fretes.FieldByName(QLatin1String(nome)); }
    QString texto(const char* nome) const { return campo(nome).AsString(); }
    QString numero(const char* mascara, const char* nome) const {
        return platform::text::formatFloat(QLatin1String(mascara), campo(nome).AsFloat()).trimmed();
    }
    bool rural(const char* nome) const { return campo(nome).AsInteger() == 1; }
    // Only 0 counts as paid at the origin; every other value prints the other mark.
    bool quemPagaNaOrigem() const { return campo("QUEMPAGA").AsInteger() == 0; }

    // Reads the property whose id is in the field into Q_PropriedadeRural.
    void abrePropriedade(const char* campoId) {
        // The query is closed first so that it runs again with the new id. The property read here
        // replaces the previous one, so whatever is needed from that one must be printed before
        // this call.
        Query& q = form_.Q_PropriedadeRural;
        q.Close();
        q.setParam(QStringLiteral("Propriedade"), campo(campoId).AsInteger());
        q.Open();
    }
    QString propriedade(const char* nome) const {
        return form_.Q_PropriedadeRural.FieldByName(QLatin1String(nome)).AsString();
    }

    // The recipient's own field; when null, the property's for a rural recipient, else the registry's.
    QString destinatario(const char* proprio, const char* cadastro, const char* daPropriedade, bool rural) const {
        // The test is for null and not for empty text. Each field is decided alone, so an address
        // may come from the document while the city comes from the property or the registry.
        if (!campo(proprio).IsNull())
            return texto(proprio);
        // For a rural recipient abrePropriedade must already have read the recipient's property;
        // otherwise the sender's, or that of an earlier page, would be printed.
        return rural ? propriedade(daPropriedade) : texto(cadastro);
    }

    // Line breaks are taken out because the text is printed at a single line and column.
    QString observacao() const { return TF_Fretes_CTRC::RemoveQuebrasLinha(texto("OBSERVACAO").trimmed()); }

    // The first payment kind of the titles of the freight's invoice; "AV" when there is none.
    QString especieCobranca() const {
        Query q(&DataBase(), QString::fromUtf8(kEspecieCobranca));
        // A null invoice number equals nothing in SQL, so such a freight gets no rows and falls
        // back to "AV".
        q.setParam(QStringLiteral("SEQUENCIAL_NOTA_FRETE"), campo("SEQUENCIAL_NOTA_SAIDA_FRETE").Value());
        q.Open();
        return q.IsEmpty() ? kAVista : q.Fields(0).AsString();
    }

    void esq(int linha, int coluna, const QString& texto, int passo = kPasso17) {
        rdprint_.print(linha, coluna, texto, Align::Left, passo);
    }

    // A field of a party printed from its rural property when the party is one, else from the
    // document; `colunaRural` moves the property's text (0: the same column).
    struct CampoParte {
        int linha;
        int coluna;
        const char* daPropriedade;
        const char* doDocumento;
        int colunaRural = 0;
    };
    void parte(bool rural, std::initializer_list<CampoParte> campos, int passo = kPasso17) {
        // The entry {11, 81, ..., 80} prints at column 80 for a rural party and at 81 otherwise;
        // an entry without the fifth value uses its own column in both cases.
        for (const CampoParte& c : campos)
            esq(c.linha, rural && c.colunaRural ? c.colunaRural : c.coluna,
                rural ? propriedade(c.daPropriedade) : texto(c.doDocumento), passo);
    }
    // The sender's lines: its property is read first when it is a rural one.
    void remetente(std::initializer_list<CampoParte> campos, int passo = kPasso17) {
        // The local variable hides the member function of the same name, hence the explicit this.
        const bool rural = this->rural("PROPRIEDADE_RURAL_REMETENTE");
        // The property must be open before parte reads from it. For a sender that is not rural the
        // query is left as it was, since parte then takes the document's fields.
        if (rural)
            abrePropriedade("ID_PROPRIEDADE_REMETENTE");
        parte(rural, campos, passo);
    }
    void dir(int linha, int coluna, const QString& texto, int passo = kPasso17) {
        rdprint_.print(linha, coluna, texto, Align::Right, passo);
    }

private:
    TF_Fretes_CTRC& form_;
    TextPagePrinter& rdprint_;
};

// Fills the 36-line page. The sender is finished before the recipient starts, because both read
// their rural property through the same query.
void ItensLindamar(Documento& d) {
    const QString especie = d.especieCobranca();

    d.esq(2, 120, d.texto("CODIGO_NATUREZA_OPERACAO"));
    d.esq(3, 120, d.numero("000000", "NUMERO_CTRC"));
    d.esq(4, 120, d.texto("DATA_EMISSAO"));

    d.esq(8, 12, d.texto("NOME_REMETENTE"));
    d.remetente({{9, 12, "PROPRIEDADE", "END_REMETENTE"},
                 {10, 12, "CIDADE", "CID_REMETENTE"},
                 {10, 60, "UF", "UF_REMETENTE"},
                 {11, 12, "INSCRICAO", "RG_INSC_REMETENTE"},
                 {11, 41, "CPF", "CPF_CNPJ_REMETENTE"}});

    d.esq(8, 81, d.texto("NOME_DESTINATARIO"));
    const bool destinatarioRural = d.rural("PROPRIEDADE_RURAL_DESTINATARIO");
    // From here on Q_PropriedadeRural holds the recipient's property, so no sender line may be
    // printed from a property below this point.
    if (destinatarioRural)
        d.abrePropriedade("ID_PROPRIEDADE_DESTINATARIO");
    d.esq(9, 81, d.destinatario("ENDERECO_DESTINATARIO", "END_DESTIN", "PROPRIEDADE", destinatarioRural));
    d.esq(10, 81, d.destinatario("CIDADE_DESTINATARIO", "CID_DESTIN", "CIDADE", destinatarioRural));
    d.esq(10, 130, d.destinatario("UF_DESTINATARIO", "UF_DESTIN", "UF", destinatarioRural));
    d.parte(destinatarioRural, {{11, 81, "INSCRICAO", "RG_INSC_DESTINATARIO", 80},  // the property's one column left
                                {11, 110, "CPF", "CPF_CNPJ_DESTINATARIO"}});

    d.esq(13, 12, d.texto("NOME_CONSIGNATARIO"));
    d.esq(14, 12, d.texto("ENDERECO_CONSIGNATARIO"));
    d.esq(15, 12, d.texto("CIDADE_CONSIGNATARIO"));
    d.esq(15, 60, d.texto("UF_CONSIGNATARIO"));

    const bool aVista = especie == kAVista;
    const bool naOrigem = d.quemPagaNaOrigem();
    // One X answers two questions, the payment kind and who pays: "AV" goes to column 24 when paid
    // at the origin and 30 when not, any other kind to 50 or 57. A freight of another kind with
    // QUEMPAGA 0 is thus marked at 50.
    d.esq(17, aVista ? (naOrigem ? 24 : 30) : (naOrigem ? 50 : 57), QStringLiteral("X"));

    d.dir(20, 11, d.numero("0.00", "PESO_FRETE"));
    d.dir(20, 29, d.numero("0.00", "VALOR_SUBTOTAL"));
    // This box and the next get a constant zero; no field is read for them.
    d.dir(20, 43, QStringLiteral("0,00"));
    d.dir(20, 56, QStringLiteral("0,00"));
    d.dir(20, 66, d.numero("0.00", "VALOR_DESPESAS"));
    d.dir(20, 76, d.numero("0.00", "VALOR_OUTROS"));
    d.dir(20, 94, d.numero("0.00", "VALOR_TOTAL"));
    d.dir(20, 110, d.numero("0.00", "BASE_CALCULO"));
    d.dir(20, 119, d.numero("0.0", "ALIQUOTA"));
    d.dir(20, 132, d.numero("0.00", "VALOR_ICMS"));

    d.esq(23, 3, d.texto("DESCRICAO_NATUREZA"));
    d.esq(23, 25, d.numero("0", "QTDE_VOLUMES"));
    d.esq(23, 37, d.texto("ESPECIE"));
    d.dir(23, 63, d.numero("0.00", "PESO_FATURA"));
    d.dir(23, 84, d.numero("0.00", "TOTAL_FATURA"));
    d.esq(25, 3, d.numero("000000", "NOTA_SAIDA_TRANSPORTADA"));
    // The remark starts at column 6 and is passed whole, without being cut to the 140 columns of
    // the page.
    d.esq(28, 6, d.observacao());
}

// Fills the 48-line page. This layout mixes two pitches, and the printing helpers default to 17,
// so each item meant for pitch 10 has to pass it explicitly.
void ItensCorvessa(Documento& d) {
    constexpr int p10 = kPasso10;
    constexpr int p17 = kPasso17;

    d.esq(6, 86, d.texto("CODIGO_NATUREZA_OPERACAO"), p10);
    const QString emissao = d.texto("DATA_EMISSAO");  // dd/mm/yyyy
    // The date is cut by position: day at 0, month at 3, year at 6, skipping the separators at 2
    // and 5. This relies on the field's text having that exact shape; an empty date prints three
    // empty pieces.
    d.esq(8, 83, emissao.mid(0, 2), p10);
    d.esq(8, 90, emissao.mid(3, 2), p10);
    d.esq(8, 97, emissao.mid(6, 4), p10);

    d.esq(10, 11, d.texto("NOME_REMETENTE"), p10);
    // Passes p10 for the whole block, as remetente would otherwise print it in pitch 17.
    d.remetente({{12, 11, "PROPRIEDADE", "END_REMETENTE"},
                 {13, 11, "CIDADE", "CID_REMETENTE"},
                 {13, 76, "UF", "UF_REMETENTE"},
                 {14, 11, "CPF", "CPF_CNPJ_REMETENTE"},
                 {15, 11, "INSCRICAO", "RG_INSC_REMETENTE"}},
                p10);

    d.esq(17, 11, d.texto("NOME_DESTINATARIO"), p10);
    const bool destinatarioRural = d.rural("PROPRIEDADE_RURAL_DESTINATARIO");
    // Replaces the sender's property in the shared query, so the sender's block above has to stay
    // before this line.
    if (destinatarioRural)
        d.abrePropriedade("ID_PROPRIEDADE_DESTINATARIO");
    d.esq(19, 11, d.destinatario("ENDERECO_DESTINATARIO", "END_DESTIN", "PROPRIEDADE", destinatarioRural), p10);
    d.esq(20, 11, d.destinatario("CIDADE_DESTINATARIO", "CID_DESTIN", "CIDADE", destinatarioRural), p10);
    d.esq(20, 76, d.destinatario("UF_DESTINATARIO", "UF_DESTIN", "UF", destinatarioRural), p10);
    d.parte(destinatarioRural, {{21, 11, "CPF", "CPF_CNPJ_DESTINATARIO"}, {22, 11, "INSCRICAO", "RG_INSC_DESTINATARIO"}}, p10);

    // The mark depends only on who pays, column 12 for the origin and 24 otherwise; this layout
    // never asks for the payment kind.
    d.esq(24, d.quemPagaNaOrigem() ? 12 : 24, QStringLiteral("X"), p10);
    // The destination city, never the property's.
    d.esq(24, 63, d.destinatario("CIDADE_DESTINATARIO", "CID_DESTIN", "CIDADE", false), p10);

    d.esq(28, 1, d.texto("DESCRICAO_NATUREZA"), p17);
    d.esq(28, 29, d.numero("0", "QTDE_VOLUMES"), p10);
    d.esq(28, 42, d.texto("ESPECIE"), p10);
    d.dir(28, 71, d.numero("0.00", "PESO_FATURA"), p10);
    d.dir(28, 83, d.texto("M3_LITROS"), p10);
    d.esq(28, 86, d.numero("000000", "NOTA_SAIDA_TRANSPORTADA"), p10);
    d.dir(28, 130, d.numero("0.00", "TOTAL_FATURA"), p10);

    d.dir(32, 16, d.numero("0.00", "PESO_FRETE"), p17);
    d.dir(32, 35, d.numero("0.00", "VALOR_SUBTOTAL"), p10);
    d.dir(32, 47, d.numero("0.00", "VALOR_SEC_CAT"), p17);
    d.dir(32, 58, d.numero("0.00", "VALOR_DESPESAS"), p17);
    d.dir(32, 67, d.numero("0.00", "VALOR_PEDAGIO"), p17);
    d.dir(32, 76, d.numero("0.00", "VALOR_OUTROS"), p17);
    d.dir(32, 94, d.numero("0.00", "VALOR_TOTAL"), p10);
    d.dir(32, 110, d.numero("0.00", "BASE_CALCULO"), p10);
    d.dir(32, 119, d.numero("0.0", "ALIQUOTA"), p10);
    d.dir(32, 130, d.numero("0.00", "VALOR_ICMS"), p10);

    // The remark uses the narrower pitch, which fits more characters into the space right of
    // column 82.
    d.esq(34, 82, d.observacao(), p17);

    d.esq(36, 10, d.texto("RAZAO_SOCIAL_TRANSPORTADORA"), p10);
    d.esq(36, 78, d.texto("NOME_MOTORISTA"), p10);
    d.esq(37, 10, d.texto("ENDERECO_TRANSPORTADORA"), p10);
    d.esq(37, 78, d.texto("CNH_MOTORISTA"), p10);
    d.esq(37, 105, d.texto("RG_MOTORISTA"), p10);
    d.esq(38, 10, d.texto("CIDADE_TRANSPORTADORA"), p10);
    d.esq(38, 78, d.texto("PLACA"), p10);
    d.esq(38, 112, d.texto("PLACA_CARRETA"), p10);
    d.esq(39, 10, d.texto("CGC_TRANSPORTADORA"), p10);
    d.esq(39, 47, d.texto("TELEFONE_TRANSPORTADORA"), p10);
    d.esq(39, 78, d.texto("CIDADE_PLACA"), p10);
    d.esq(40, 78, d.texto("FONE_MOTORISTA"), p10);
    d.esq(40, 105, d.texto("CPF_MOTORISTA"), p10);
}

// The frame of both layouts: page set-up, one page per selected row in the order of the grid's
// selection list, then the job closed and the list reopened whatever happened.
void ImprimeFretes(TF_Fretes_CTRC* Form, int linhas, void (*itens)(Documento&)) {
    // The exports pass on whatever the host's variable holds, so a null form is refused before any
    // of its members is touched.
    if (!Form)
        throw platform::Error(QStringLiteral("Formulário de fretes não informado."));
    TF_Fretes_CTRC& form = *Form;
    TextPagePrinter& rdprint = form.RDprint1;
    rdprint.setLinesPerInch(kLinhasPorPolegada);
    rdprint.setDefaultPitch(kPasso17);
    rdprint.setPageSize(linhas, kColunas);
    // A failure up to this point goes straight to the caller, with no closing and no reopening of
    // the list, as no row has been printed yet.
    rdprint.open();

    std::exception_ptr falha;
    try {
        // A copy: reopening the list empties the grid's selection.
        const QList<Query::Bookmark> selecionados = form.DBGrid1->SelectedRows();
        // Created once for all rows, as it reads whichever row is current.
        Documento documento(form);
        bool primeiro = true;
        for (const Query::Bookmark& linha : selecionados) {
            form.Q_Fretes.GotoBookmark(linha);
            // The break comes before every row but the first, so three rows make two breaks and no
            // blank page follows the last. With nothing selected the loop is skipped, and the job
            // is still closed and the list reopened.
            if (!primeiro)
                rdprint.newPage();
            primeiro = false;
            itens(documento);
        }
    } catch (...) {
        falha = std::current_exception();
    }
    // The first failure is the one the caller gets; the later steps still run.
    try {
        // Runs after a failed row too, so the job opened above does not stay open.
        rdprint.close();
    } catch (...) {
        if (!falha)
            falha = std::current_exception();
    }
    try {
        // Comes after the printing because reopening the list loses both the selection and the row
        // being read.
        form.AtualizaFretes();
    } catch (...) {
        if (!falha)
            falha = std::current_exception();
    }
    // Raised only now, when both closing steps have been tried; if a row and the closing both
    // fail, the caller sees the row's error.
    if (falha)
        std::rethrow_exception(falha);
}

}  // namespace

// The host's variable is taken by reference but only read; the form stays the host's.
void ImprimeFreteCTRCLindamar(TF_Fretes_CTRC*& Form) { ImprimeFretes(Form, kLinhasLindamar, ItensLindamar); }

// Differs from the Lindamar print only in the page length and the layout function it hands over.
void ImprimeFreteCTRCCorvessa(TF_Fretes_CTRC*& Form) { ImprimeFretes(Form, kLinhasCorvessa, ItensCorvessa); }
