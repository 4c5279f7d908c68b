/*
 * Sends an invoiced trip to Ravex in steps that depend on each other: the trip, its deliveries,
 * its invoices and the items of each invoice. Each send writes the id that Ravex returns into the
 * row it came from, and the next step builds its address from that id, so the datasets are opened
 * again between the steps. An id already stored makes enviar skip that part, which lets a stopped
 * run be taken up later. The cancellation clears these ids again. A refused trip or delivery shows
 * in m_.vErro, not in the return value.
 */
#include "viagem_faturada_ravex.h"

#include "textos.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

using platform::db::Query;

namespace monitoring {

namespace {

// The trip of (trip, company), not cancelled; a company of 0 is any company.
constexpr auto kViagem = R"(
           R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (:CODIGO_EMPRESA = 0 OR R.CODIGO_EMPRESA = :CODIGO_EMPRESA)
       AND NVL(R.SITUACAO, ' ') <> 'C')";

// Sums over the trip's outgoing invoices come from subqueries, so no join multiplies them.
constexpr auto kViagemFaturada = R"(
    SELECT R.SEQUENCIAL_ROMANEIO IDENTIFICADOR, R.DATA_SAIDA ESTIMATIVAINICIO,
           R.DATA_SAIDA + 1 ESTIMATIVAFIM, 0 TEMPERATURAMINIMA, 0 TEMPERATURAMAXIMA, 'DIS' TIPO,
           (SELECT SUM(NS.PESO_BRUTO) FROM TARVO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PESOBRUTOTOTAL,
           (SELECT SUM(NS.PESO_LIQUIDO) FROM TARVO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) PESOLIQUIDOTOTAL,
           (SELECT SUM(NS.VALOR_TOTAL) FROM TARVO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) VALOR,
           (SELECT SUM(NS.QUANTIDADE_VOLUMES) FROM TARVO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO) QUANTIDADECAIXAS,
           R.KM_FINAL KMESTIMADO, 0 POSSUEMORDEMESPECIAL, 0 DIVISAOEMPRESARIAL, 0 ORIGEMID, 0 DESTINOID,
           0 TABELAFRETEID, 0 MOTORISTAID, 0 VIAGEMPLANEJADAID, 0 PROJETOID,
           PA.ID_EMBARCADOR_RAVEX, PA.ID_EMPRESA_RAVEX UNIDADEID,
           PR.ID_INTEGRACAO_RAVEX COOPERATIVAID, PR.ID_INTEGRACAO_RAVEX TRANSPORTADORAID,
           E.ID_INTEGRACAO_RAVEX VEICULOID, NVL(R.ID_VIAGEM_MONITORAMENTO, '0') ID_MONITORAMENTO
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = R.CODIGO_EMPRESA
      LEFT JOIN TARVO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO
      LEFT JOIN TARVO_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
      LEFT JOIN TARVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA
     WHERE %1
       AND NVL(R.TRANSBORDO_CARGA, 0) = 0
       AND NOT EXISTS (SELECT 1
                         FROM TARVO_VEN.PEDIDO P
                         JOIN TARVO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                         JOIN TARVO_MAT.NOTA_DEVOLUCAO D ON D.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
                        WHERE P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO))";

// The orders of the trip; the cancellation clears the same set.
constexpr auto kDeEntregas = R"(
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
      LEFT JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
      LEFT JOIN TARVO_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE
      LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
     WHERE %1)";

// Ties of the loading order go by order number, so the numbering is the same on every run.
constexpr auto kEntregas = R"(
    SELECT ROW_NUMBER() OVER (ORDER BY P.ORDEM_CARREGAMENTO DESC, P.SEQUENCIAL_PEDIDO) SEQUENCIA,
           1 QUANTIDADEESTIMADANOTASFISCAIS,
           NVL(L.LATITUDE, C.LATITUDE) LATITUDE, NVL(L.LONGITUDE, C.LONGITUDE) LONGITUDE,
           NVL(L.BAIRRO, C.BAIRRO) BAIRRO, NVL(L.CIDADE, C.CIDADE) || '/' || NVL(L.UF, C.UF) CIDADE,
           (SELECT SUM(NS.PESO_BRUTO) FROM TARVO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_BRUTO,
           (SELECT SUM(NS.PESO_LIQUIDO) FROM TARVO_MAT.NOTA_SAIDA NS WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) PESO_LIQUIDO,
           T.DESCRICAO TIPOCLIENTE, C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID, P.SEQUENCIAL_PEDIDO,
           P.ID_ENTREGA_MONITORAMENTO
      %1
     ORDER BY P.ORDEM_CARREGAMENTO DESC, P.SEQUENCIAL_PEDIDO)";

// The trip's outgoing invoices whose electronic invoice is active (%1: more joins); the
// cancellation clears the same set.
constexpr auto kDeNotasFiscais = R"(
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
      JOIN TARVO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL %1
     WHERE NF.SITUACAO = 'A'
       AND %2)";

// The invoice's active freight document, if any.
constexpr auto kNotasFiscais = R"(
    SELECT 1 SEQUENCIA, 'E' TIPOOCORRENCIA, NF.NUMERO_DOCUMENTO NUMERO, NF.SERIE,
           NF.PESO_BRUTO, NF.PESO_LIQUIDO, NF.VALOR_TOTAL VALOR, NF.QUANTIDADE_VOLUMES QUANTIDADECAIXAS,
           NF.QUANTIDADE_VOLUMES QUANTIDADEESTIMADAITENS,
           CT.NUMERO_DOCUMENTO NUMEROCTE, CT.DATA_EMISSAO DATAEMISSAOCTE, NVL(CT.VALOR_TOTAL_CARGA, 0) VALORCTE,
           PA.ID_EMBARCADOR_RAVEX REMETENDEID, R.ID_VIAGEM_MONITORAMENTO, NS.SEQUENCIAL_NOTA_SAIDA,
           P.ID_ENTREGA_MONITORAMENTO NUMEROPEDIDO, NF.ID_INTEGRACAO_MONITORAMENTO ID_MONITORAMENTO_NOTA,
           NF.ID_NOTA_FISCAL
      %1
     ORDER BY NS.SEQUENCIAL_NOTA_SAIDA)";

// Joins that only the send needs; the cancellation builds the same invoice set without them. The
// test for an active freight document sits inside the joined subquery: in the outer WHERE it would
// drop the invoices that have none, while here they stay with null in the CT columns.
constexpr auto kJuncoesNotasFiscais = R"(
      LEFT JOIN TARVO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
      LEFT JOIN TARVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA
      LEFT JOIN (SELECT CVP.SEQUENCIAL_NOTA_SAIDA, CTE.NUMERO_DOCUMENTO, CTE.DATA_EMISSAO, CTE.VALOR_TOTAL_CARGA
                   FROM TARVO_FIS.CTE_VIAGEM_PEDIDO CVP
                   JOIN TARVO_FIS.CTE_VIAGEM CV ON CV.ID_CTE_VIAGEM = CVP.ID_CTE_VIAGEM
                   JOIN TARVO_FIS.CTE CTE ON CTE.ID_CTE = CV.ID_CTE
                  WHERE CTE.SITUACAO = 'A') CT ON CT.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)";

// Weights: the quantity itself when it is in kilograms, else the quantity times the product's
// gross weight.
constexpr auto kItensNotasFiscais = R"(
    SELECT ROW_NUMBER() OVER (ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, I.ID_ITEM_NOTA) SEQUENCIA,
           ROW_NUMBER() OVER (ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, I.ID_ITEM_NOTA) PRIORIDADE,
           I.CODIGO_PRODUTO REFERENCIAITEM, PR.DESCRICAO DESCRICAOITEM, I.UNIDADE_MEDIDA UNIDADE,
           I.VALOR_UNITARIO VALORUNITARIO, I.QUANTIDADE_VOLUMES QUANTIDADE,
           CASE WHEN I.UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE ELSE I.QUANTIDADE * PR.PESO_BRUTO END PESOBRUTO,
           CASE WHEN I.UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE ELSE I.QUANTIDADE * PR.PESO_BRUTO END PESOLIQUIDO,
           I.ID_ITEM_NOTA, I.ID_INTEGRACAO_MONITORAMENTO, I.ID_NOTA_FISCAL, PR.ID_INTEGRACAO_RAVEX PRODUTOID
      FROM TARVO_NFE.ITEM_NOTA I
      JOIN TARVO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
      JOIN TARVO_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
      JOIN TARVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
     WHERE I.ID_NOTA_FISCAL = :ID_NOTA_FISCAL
       AND %1
     ORDER BY NS.SEQUENCIAL_NOTA_SAIDA, I.ID_ITEM_NOTA)";

// None of the four clearing statements tests a column that another one clears, so each still finds
// its rows after those before it have run.
constexpr auto kLimpaViagem = R"(
    UPDATE TARVO_VEN.ROMANEIO SET ID_VIAGEM_MONITORAMENTO = NULL WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";
constexpr auto kLimpaEntregas = R"(
    UPDATE TARVO_VEN.PEDIDO SET ID_ENTREGA_MONITORAMENTO = NULL
     WHERE SEQUENCIAL_PEDIDO IN (SELECT P.SEQUENCIAL_PEDIDO %1))";
constexpr auto kLimpaItens = R"(
    UPDATE TARVO_NFE.ITEM_NOTA SET ID_INTEGRACAO_MONITORAMENTO = NULL
     WHERE ID_NOTA_FISCAL IN (SELECT NF.ID_NOTA_FISCAL %1))";
constexpr auto kLimpaNotas = R"(
    UPDATE TARVO_NFE.NOTA_FISCAL SET ID_INTEGRACAO_MONITORAMENTO = NULL
     WHERE ID_NOTA_FISCAL IN (SELECT NF.ID_NOTA_FISCAL %1))";

// The condition expects the loading list under the alias R in the query that takes it, and binds
// SEQUENCIAL_ROMANEIO and CODIGO_EMPRESA; abre fills both.
QString viagem() {
    return QString::fromUtf8(kViagem);
}
QString deEntregas() {
    return QString::fromUtf8(kDeEntregas).arg(viagem());
}
QString deNotasFiscais(const char* juncoes = "") {
    return QString::fromUtf8(kDeNotasFiscais).arg(QString::fromUtf8(juncoes), viagem());
}

QString campo(const Query& q, const char16_t* nome) {
    return q.FieldByName(QString::fromUtf16(nome)).AsString();
}
// One member of a body: a field of the dataset's current row as text, the same with a decimal
// point, or a value of its own.
struct Membro {
    enum class Tipo { Texto, Ponto, Valor };
    const char* nome;
    Tipo tipo;
    const char16_t* campo;
    Json valor;
};
Membro texto(const char* nome, const char16_t* campo) {
    return {nome, Membro::Tipo::Texto, campo, nullptr};
}
Membro ponto(const char* nome, const char16_t* campo) {
    return {nome, Membro::Tipo::Ponto, campo, nullptr};
}
Membro valor(const char* nome, Json v) {
    return {nome, Membro::Tipo::Valor, nullptr, std::move(v)};
}

// Appends the members, in their order, read from the current row of `q`.
void acrescenta(Json& corpo, const Query& q, std::initializer_list<Membro> membros) {
    // `corpo` may arrive null: the first assignment by name makes it an object. A second call adds
    // to the same body, which enviarNotasFiscais uses, and a name given twice keeps the last
    // value.
    for (const Membro& m : membros) {
        if (m.tipo == Membro::Tipo::Valor)
            corpo[m.nome] = m.valor;
        else
            corpo[m.nome] = jsonTexto(m.tipo == Membro::Tipo::Ponto ? textoPonto(campo(q, m.campo)) : campo(q, m.campo));
    }
}

// Stored as text, outside any transaction, with the answer's "data".
GravacaoRetorno gravaId(const char* tabela, const char* coluna, const char* chave, double valor) {
    // Names go into the statement as text, so they must be constants of the code; the key and the
    // id are bound. For trip 55 the statement is UPDATE TARVO_VEN.ROMANEIO SET
    // ID_VIAGEM_MONITORAMENTO = :ID WHERE SEQUENCIAL_ROMANEIO = :CHAVE, with 55 as CHAVE and the
    // answer's "data" as ID.
    GravacaoRetorno g;
    g.sql = QStringLiteral("UPDATE %1 SET %2 = :ID WHERE %3 = :CHAVE")
                .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna), QString::fromLatin1(chave));
    g.params = {{QStringLiteral("CHAVE"), qint64(valor)}};
    g.campoResposta = QStringLiteral("data");
    g.parametroResposta = QStringLiteral("ID");
    // The id must survive a failure of the log row: enviar goes by the stored id, and without it
    // would send the same thing a second time.
    g.avulsa = true;
    return g;
}

// Filled by position in the operations below: first line, success line, description of the log
// row, start of the failure text. An empty `inicio` is used where the caller has already written
// the line.
struct Textos {
    const char* inicio;
    const char* sucesso;
    const char* descricao;
    const char* prefixo;
};

// A Ravex 2.0 operation of the invoiced trip: it never ends the run with the abort after its
// pre-checks; a failure shows its red text and returns false.
Operacao operacao(const Textos& t, const QString& ARecurso, const QString& chave) {
    Operacao op;
    op.recurso = ARecurso;
    op.mensagemInicio = QString::fromUtf8(t.inicio);
    op.sucesso.tipo = TesteSucesso::Tipo::Ravex;
    op.mensagemSucesso = QString::fromUtf8(t.sucesso);
    op.descricaoLog = QString::fromUtf8(t.descricao);
    op.chave = chave;
    op.prefixoFalha = QString::fromUtf8(t.prefixo);
    op.sufixoFalha = QStringLiteral(", verique no console de integração");
    // With this off executar returns false on a failure, so a caller must test the result to stop
    // the steps that depend on it.
    op.abortaNaFalha = false;
    return op;
}

// The searches of the trip and of a delivery: a GET whose "not found" is a notice.
void comoBusca(Operacao& op, const char* naoEncontrada) {
    op.metodo = QByteArrayLiteral("GET");
    op.sufixoFalha = QStringLiteral(", verifique no console de integração");
    // A search that finds nothing returns true like one that finds something; only a failed call
    // returns false. The sends after it can therefore go ahead in both cases.
    op.recusa = Recusa::Aviso;
    op.mensagemRecusa = QString::fromUtf8(naoEncontrada);
}

// The trip, its deliveries and their searches report a missing login or resource without ending
// the run; a failure sets vErro.
void semAbortar(Operacao& op) {
    op.erroNaFalha = true;
    op.pendenciaSemAbortar = true;
}

// The sends of the trip and of a delivery: a refusal shows the answer and sets vErro.
void comoEnvio(Operacao& op) {
    op.recusa = Recusa::Resposta;
    // A refusal returns true, so the result alone does not show it: enviar has to read m_.vErro
    // after the send, or it would go on below a trip or delivery that Ravex did not take.
    op.erroNaRecusa = true;
    semAbortar(op);
}

}  // namespace

// Only the query texts are composed here; the parameters are bound in abre, from what `m` holds at
// that moment, so a change of trip takes effect at the next abre.
ViagemFaturadaRavex::ViagemFaturadaRavex(MonitoramentoViagens& m)
    : Q_ViagemFaturada(&DataBase(), QString::fromUtf8(kViagemFaturada).arg(viagem())),
      Q_Entregas(&DataBase(), QString::fromUtf8(kEntregas).arg(deEntregas())),
      Q_NotasFiscais(&DataBase(), QString::fromUtf8(kNotasFiscais).arg(deNotasFiscais(kJuncoesNotasFiscais))),
      Q_ItensNotasFiscais(&DataBase(), QString::fromUtf8(kItensNotasFiscais).arg(viagem())),
      m_(m) {}

void ViagemFaturadaRavex::abre(Query& q) {
    // Closed first so that opening reads the rows again, with the ids written since. A company of
    // 0 bound here lifts the company test in kViagem.
    q.Close();
    q.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), qint64(m_.vSequencialRomaneio));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), qint64(m_.vCodigoEmpresa));
    q.Open();
}

void ViagemFaturadaRavex::openQuerys(const QString& vProcesso) {
    // Any other layout or process name leaves the three datasets as they are. Reopening loses the
    // current row, so a caller in the middle of a walk has to find its place again, as
    // enviarNotasFiscais does with posicionaNota.
    if (m_.Q_Parametros().layout_integracao != QLatin1String("X") || vProcesso != QLatin1String("MonitoramentoRavex"))
        return;
    abre(Q_ViagemFaturada);
    abre(Q_Entregas);
    abre(Q_NotasFiscais);
}

void ViagemFaturadaRavex::abreItens() {
    // vSequencialNota must hold the invoice already. Its parameter is the one that abre does not
    // bind, and it has to be in place before the opening.
    Q_ItensNotasFiscais.setParam(QStringLiteral("ID_NOTA_FISCAL"), qint64(vSequencialNota));
    abre(Q_ItensNotasFiscais);
}

void ViagemFaturadaRavex::posicionaNota() {
    // The comparison of doubles is exact because both sides are read from the same column with
    // AsFloat. If the invoice is no longer in the set, the walk stops at the end, and the loop in
    // enviar ends with it.
    for (Q_NotasFiscais.First(); !Q_NotasFiscais.Eof(); Q_NotasFiscais.Next())
        if (Q_NotasFiscais.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat() == vSequencialNota)
            return;
}

QString ViagemFaturadaRavex::idMonitoramento() const {
    const QString id = campo(Q_ViagemFaturada, u"ID_MONITORAMENTO");
    // "0" means that the trip has no id yet. The query already turns null into '0'; the empty text
    // is brought to the same value, so enviar needs one comparison.
    return id.isEmpty() ? QStringLiteral("0") : id;
}

void ViagemFaturadaRavex::enviar(double AIdAPI) {
    abre(Q_ViagemFaturada);
    if (!localizarViagemFaturadaIdentificador(QStringLiteral("localizarViagemFaturadaIdentificador"), AIdAPI))
        return;
    // The id stored in the loading list decides whether the trip is sent; the search only shows
    // its notice and stops the run when the call fails.
    if (idMonitoramento() == QLatin1String("0")) {
        if (!enviarViagemFaturada(QStringLiteral("enviarViagemFaturada"), AIdAPI))
            return;
    } else {
        m_.exibirLog(QStringLiteral("Viagem já está integrado com Ravex"), Cor::Destaque);
    }
    // Catches a refused trip, for which enviarViagemFaturada returns true.
    if (m_.vErro)
        return;
    // Brings in the trip id just written, which the delivery addresses take from Q_ViagemFaturada
    // through idMonitoramento, and loads the deliveries.
    openQuerys(QStringLiteral("MonitoramentoRavex"));

    for (Q_Entregas.First(); !Q_Entregas.Eof(); Q_Entregas.Next()) {
        m_.vSequencialPedido = Q_Entregas.FieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).AsFloat();
        const QString pedido = textoNumero(m_.vSequencialPedido);
        m_.exibirLog(QStringLiteral("Localizando Entrega: ") + pedido, Cor::Preto);
        if (!localizarEntrega(QStringLiteral("localizarEntrega"), AIdAPI))
            return;
        m_.exibirLog(QStringLiteral("Enviando Entrega"), Cor::Preto);
        if (!Q_Entregas.FieldByName(QStringLiteral("ID_ENTREGA_MONITORAMENTO")).IsNull() || m_.vErro) {
            m_.exibirLog(m_.vSequencialPedido == 0 ? QStringLiteral("Entrega já está integrado com Ravex")
                                                   : QStringLiteral("Entrega do pedido: ") + pedido +
                                                         QStringLiteral(" já está integrado com Ravex"),
                         Cor::Destaque);
            continue;
        }
        m_.exibirLog(QStringLiteral("Entrega do pedido: ") + pedido, Cor::Preto);
        // A refused delivery ends the delivery phase: what follows was never sent.
        if (!enviarEntrega(QStringLiteral("enviarEntregas"), AIdAPI) || m_.vErro)
            return;
    }
    if (m_.vErro)
        return;
    // The invoices read the delivery ids written in the loop above, through the NUMEROPEDIDO
    // column; rows from the earlier opening would not have them.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    m_.exibirLog(QStringLiteral("Enviando Notas Fiscais"), Cor::Preto);

    for (Q_NotasFiscais.First(); !Q_NotasFiscais.Eof(); Q_NotasFiscais.Next()) {
        const QString documento = QStringLiteral("Nota Fiscal Documento: ") + campo(Q_NotasFiscais, u"NUMERO") +
                                  QStringLiteral(" Série: ") + campo(Q_NotasFiscais, u"SERIE");
        // Sets the invoice for what follows: abreItens filters by it, and enviarNotasFiscais uses
        // it for the write-back, the log key and posicionaNota.
        vSequencialNota = Q_NotasFiscais.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat();
        if (!Q_NotasFiscais.FieldByName(QStringLiteral("ID_MONITORAMENTO_NOTA")).IsNull()) {
            m_.exibirLog(documento + QStringLiteral(" já está integrado com Ravex"), Cor::Destaque);
            // An invoice with an id may still have items without one, when an earlier run ended
            // between the two, so its items are walked as well.
            abreItens();
            m_.exibirLog(QStringLiteral("Verificando Itens Pendentes de Nota Fiscal Integrada"), Cor::Preto);
            if (!percorreItens(AIdAPI))
                return;
        } else {
            m_.exibirLog(documento, Cor::Preto);
            if (!enviarNotasFiscais(QStringLiteral("enviarNotasFiscais"), AIdAPI))
                return;
        }
    }
    m_.exibirLog(QStringLiteral("Notas Fiscal Concluída"), Cor::Verde);
}

bool ViagemFaturadaRavex::percorreItens(double AIdAPI) {
    // Needs Q_ItensNotasFiscais opened by abreItens for the current invoice. Items with an id are
    // passed over, so a second walk sends only the rest.
    for (Q_ItensNotasFiscais.First(); !Q_ItensNotasFiscais.Eof(); Q_ItensNotasFiscais.Next()) {
        const double item = Q_ItensNotasFiscais.FieldByName(QStringLiteral("ID_ITEM_NOTA")).AsFloat();
        if (!Q_ItensNotasFiscais.FieldByName(QStringLiteral("ID_INTEGRACAO_MONITORAMENTO")).IsNull()) {
            m_.exibirLog(QStringLiteral("Item Nota Fiscal: ") + textoNumero(item) + QStringLiteral(" já está integrado com Ravex"),
                         Cor::Destaque);
            continue;
        }
        vSequencialItemNota = item;
        m_.exibirLog(QStringLiteral("Item Nota Fiscal: ") + textoNumero(item), Cor::Preto);
        // False stands for a failed call and ends the walk; a refused item returns true and the
        // next one is tried.
        if (!enviarItensNotasFiscais(QStringLiteral("enviarItensNotasFiscais"), AIdAPI))
            return false;
    }
    return true;
}

bool ViagemFaturadaRavex::localizarViagemFaturadaIdentificador(const QString& ARecurso, double AIdAPI) {
    const QString identificador = campo(Q_ViagemFaturada, u"IDENTIFICADOR");
    Operacao op = operacao({"Localizando Viagem Faturada", "Viagem Faturada encontrada",
                            "Localiza Viagem Faturada", "Atenção! Falha no Localiza Viagem Faturada - "},
                           ARecurso, identificador);
    // The trip is looked up by its loading list number, appended to the address as one segment,
    // since the id given by Ravex may not be known yet.
    op.endereco = RegraEndereco::anexar(identificador);
    comoBusca(op, "Viagem Faturada não encontrada");
    semAbortar(op);
    return m_.executar(op, AIdAPI);
}

bool ViagemFaturadaRavex::enviarViagemFaturada(const QString& ARecurso, double AIdAPI) {
    // The estimates go by the server's clock at the moment of sending, not by the dates of the
    // dataset: sent at 14:30, the trip is estimated to end at 14:30 on the next day.
    const QDateTime agora = DataServidor();
    Json corpo;
    acrescenta(corpo, Q_ViagemFaturada,
               {texto("identificador", u"IDENTIFICADOR"), valor("estimativaInicio", jsonTexto(textoIsoZ(agora))),
                valor("estimativaFim", jsonTexto(textoIsoZ(agora.addDays(1)))),
                texto("temperaturaMinima", u"TEMPERATURAMINIMA"), texto("temperaturaMaxima", u"TEMPERATURAMAXIMA"),
                valor("produto", ""), valor("observacoes", ""), texto("tipo", u"TIPO"),
                ponto("pesoBrutoTotal", u"PESOBRUTOTOTAL"), ponto("pesoLiquidoTotal", u"PESOLIQUIDOTOTAL"),
                ponto("valor", u"VALOR"), valor("numeroOrdemCarregamento", ""), texto("kmEstimado", u"KMESTIMADO"),
                texto("quantidadeCaixas", u"QUANTIDADECAIXAS"), valor("possuiOrdemEspecial", false),
                texto("divisaoEmpresarial", u"DIVISAOEMPRESARIAL"), valor("computarIndicador", true),
                texto("origemId", u"ORIGEMID"), texto("destinoId", u"DESTINOID"), texto("tabelaFreteId", u"TABELAFRETEID"),
                texto("motoristaId", u"MOTORISTAID"), texto("embarcadorId", u"ID_EMBARCADOR_RAVEX"),
                texto("unidadeId", u"UNIDADEID"), texto("cooperativaId", u"COOPERATIVAID"),
                texto("transportadoraId", u"TRANSPORTADORAID"), texto("veiculoId", u"VEICULOID"),
                texto("viagemPlanejadaId", u"VIAGEMPLANEJADAID"), texto("projetoId", u"PROJETOID")});

    Operacao op = operacao({"Enviando Viagem Faturada", "Viagem Faturada enviada com sucesso",
                            "Confirmação de Envio de Viagem Faturada Concluído", "Atenção! Falha no Envio de Viagem Faturada - "},
                           ARecurso, {});
    op.corpo = std::move(corpo);
    op.gravacao = gravaId("TARVO_VEN.ROMANEIO", "ID_VIAGEM_MONITORAMENTO", "SEQUENCIAL_ROMANEIO", m_.vSequencialRomaneio);
    comoEnvio(op);
    return m_.executar(op, AIdAPI);
}

bool ViagemFaturadaRavex::localizarEntrega(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacao({"", "Entrega encontrada", "Localiza Entrega",
                            "Atenção! Falha no Localiza Entrega - "},
                           ARecurso, campo(Q_ViagemFaturada, u"IDENTIFICADOR"));
    // The delivery is searched by the Ravex trip id and the customer's reference point, not by the
    // order number. idMonitoramento reads the open dataset, so the trip must have been sent and
    // Q_ViagemFaturada opened again before.
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_viagem_monitoramento"), idMonitoramento()},
                                             {QStringLiteral(":id_integracao_ravex_pedido"), campo(Q_Entregas, u"PONTOREFERENCIAID")}});
    comoBusca(op, "Entrega não encontrada");
    semAbortar(op);
    return m_.executar(op, AIdAPI);
}

bool ViagemFaturadaRavex::enviarEntrega(const QString& ARecurso, double AIdAPI) {
    Json corpo;
    // The query numbers the deliveries from the highest loading order down: orders loaded as 1, 2
    // and 3 go out with sequence 3, 2 and 1. Place members are those of the delivery place, or the
    // customer's where that has none.
    acrescenta(corpo, Q_Entregas,
               {texto("sequencia", u"SEQUENCIA"), texto("quantidadeEstimadaNotasFiscais", u"QUANTIDADEESTIMADANOTASFISCAIS"),
                texto("latitude", u"LATITUDE"), texto("longitude", u"LONGITUDE"), valor("dataEstimadaInicioEntrega", nullptr),
                valor("dataEstimadaFimEntrega", nullptr), ponto("pesoBruto", u"PESO_BRUTO"), ponto("pesoLiquido", u"PESO_LIQUIDO"),
                valor("cubagem", 0), texto("tipoCliente", u"TIPOCLIENTE"), texto("cidade", u"CIDADE"), texto("bairro", u"BAIRRO"),
                texto("pontoReferenciaId", u"PONTOREFERENCIAID"), valor("agendamentoDataHora", nullptr)});

    Operacao op = operacao({"", "Entrega enviada com sucesso", "Confirmação de Envio de Entrega Concluído",
                            "Atenção! Falha no Envio de Entrega - "},
                           ARecurso, textoNumero(m_.vSequencialPedido));
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_viagem_monitoramento"), idMonitoramento()}});
    op.corpo = std::move(corpo);
    // Stored on the order, where the skip test of enviar and, as NUMEROPEDIDO, the invoice query
    // find it.
    op.gravacao = gravaId("TARVO_VEN.PEDIDO", "ID_ENTREGA_MONITORAMENTO", "SEQUENCIAL_PEDIDO", m_.vSequencialPedido);
    comoEnvio(op);
    return m_.executar(op, AIdAPI);
}

bool ViagemFaturadaRavex::enviarNotasFiscais(const QString& ARecurso, double AIdAPI) {
    const Query& q = Q_NotasFiscais;
    Json corpo;
    acrescenta(corpo, q,
               {texto("sequencia", u"SEQUENCIA"), texto("numero", u"NUMERO"), texto("serie", u"SERIE"),
                texto("tipoOperacao", u"TIPOOCORRENCIA"), valor("estimativaInicio", nullptr), valor("estimativaFim", nullptr),
                ponto("pesoBruto", u"PESO_BRUTO"), ponto("pesoLiquido", u"PESO_LIQUIDO"), valor("cubagem", 0),
                ponto("valor", u"VALOR"), ponto("quantidadeCaixas", u"QUANTIDADECAIXAS"), valor("observacoes", nullptr),
                valor("numeroOrdem", nullptr), valor("ordemEspecial", false)});
    // The freight document's members are sent only when the invoice has an active one, so its date
    // is not read from a null column. The body is built in three calls to keep these members in
    // their place between the others.
    if (!q.FieldByName(QStringLiteral("NUMEROCTE")).IsNull())
        acrescenta(corpo, q,
                   {texto("numeroCte", u"NUMEROCTE"),
                    valor("dataEmissaoCte", jsonTexto(textoIsoZ(q.FieldByName(QStringLiteral("DATAEMISSAOCTE")).AsDateTime()))),
                    ponto("valorCte", u"VALORCTE")});
    acrescenta(corpo, q,
               {texto("remetenteId", u"REMETENDEID"), ponto("quantidadeEstimadaItens", u"QUANTIDADEESTIMADAITENS"),
                valor("gerenteId", 0), valor("supervisorId", 0), valor("vendedorId", 0), texto("numeroPedido", u"NUMEROPEDIDO")});

    // The invoice hangs on the delivery of its own order.
    Operacao op = operacao({"", "Nota Fiscal enviada com sucesso",
                            "Confirmação de Envio de Nota Fiscal Concluído", "Atenção! Falha no Envio de Notas Fiscais - "},
                           ARecurso, textoNumero(vSequencialNota));
    // NUMEROPEDIDO is an alias: the column holds the delivery id that Ravex returned for the
    // order, not the order's number.
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_viagem_monitoramento"), campo(q, u"ID_VIAGEM_MONITORAMENTO")},
                                             {QStringLiteral(":id_entrega_monitoramento"), campo(q, u"NUMEROPEDIDO")}});
    op.corpo = std::move(corpo);
    op.gravacao = gravaId("TARVO_NFE.NOTA_FISCAL", "ID_INTEGRACAO_MONITORAMENTO", "ID_NOTA_FISCAL", vSequencialNota);
    // No refusal mode is set, so a refused invoice counts as a failure too. Its items are not
    // sent: their address needs the invoice's id.
    if (!m_.executar(op, AIdAPI))
        return false;

    // Read again to see the id just written; the walk of invoices goes on after this one.
    openQuerys(QStringLiteral("MonitoramentoRavex"));
    // Opening gave up the position; the item address reads ID_MONITORAMENTO_NOTA from the current
    // row, and enviar's Next must start from this invoice.
    posicionaNota();
    abreItens();
    m_.exibirLog(QStringLiteral("Enviando Itens da Nota Fiscal"), Cor::Preto);
    percorreItens(AIdAPI);
    // True speaks for the invoice alone. An item left without an id is found by a later run of
    // enviar, which walks the items of invoices already sent.
    return true;
}

bool ViagemFaturadaRavex::enviarItensNotasFiscais(const QString& ARecurso, double AIdAPI) {
    Json corpo;
    // Sequence and priority are the same number, counted from 1 within the invoice. The query
    // counts the items already sent too, so an item sent by a later run keeps its place in the
    // numbering.
    acrescenta(corpo, Q_ItensNotasFiscais,
               {texto("sequencia", u"SEQUENCIA"), texto("referenciaItem", u"REFERENCIAITEM"),
                texto("descricaoItem", u"DESCRICAOITEM"), texto("unidade", u"UNIDADE"), ponto("valorUnitario", u"VALORUNITARIO"),
                ponto("quantidade", u"QUANTIDADE"), ponto("pesoBruto", u"PESOBRUTO"), ponto("pesoLiquido", u"PESOLIQUIDO"),
                texto("prioridade", u"PRIORIDADE"), valor("validoAte", nullptr), valor("dataFabricacao", nullptr),
                texto("produtoId", u"PRODUTOID")});

    // The address comes from the current row of Q_NotasFiscais and the body from the item's, so
    // both datasets have to stand on the same invoice.
    const Query& nota = Q_NotasFiscais;
    Operacao op = operacao({"", "Itens da Nota Fiscal enviado com sucesso...",
                            "Envio Itens da Nota Fiscal Concluído", "Atenção! Falha no Envio de Itens da Nota Fiscal - "},
                           ARecurso, textoNumero(vSequencialItemNota));
    op.endereco = RegraEndereco::substituir(
        {{QStringLiteral(":id_viagem_monitoramento"), campo(nota, u"ID_VIAGEM_MONITORAMENTO")},
         {QStringLiteral(":id_entrega_monitoramento"), campo(nota, u"NUMEROPEDIDO")},
         {QStringLiteral(":id_integracao_monitoramento_nota"), campo(nota, u"ID_MONITORAMENTO_NOTA")}});
    op.corpo = std::move(corpo);
    op.gravacao = gravaId("TARVO_NFE.ITEM_NOTA", "ID_INTEGRACAO_MONITORAMENTO", "ID_ITEM_NOTA", vSequencialItemNota);
    // A refused item shows the answer in red and leaves vErro alone, so it does not stop the other
    // items; its id stays null and a later run tries it again.
    op.recusa = Recusa::Resposta;
    return m_.executar(op, AIdAPI);
}

bool ViagemFaturadaRavex::cancelarViagemFaturada(const QString& ARecurso, double AIdAPI) {
    abre(Q_ViagemFaturada);
    Json corpo;
    corpo["motivoId"] = 20020;

    // Success clears the ids of the trip, its orders, its invoices and their items.
    GravacaoRetorno limpa;
    limpa.sql = QString::fromUtf8(kLimpaViagem);
    // The first statement uses only the trip number; the company is bound for the three others,
    // whose subqueries contain the trip condition.
    limpa.params = {{QStringLiteral("SEQUENCIAL_ROMANEIO"), qint64(m_.vSequencialRomaneio)},
                    {QStringLiteral("CODIGO_EMPRESA"), qint64(m_.vCodigoEmpresa)}};
    limpa.maisSql = {QString::fromUtf8(kLimpaEntregas).arg(deEntregas()), QString::fromUtf8(kLimpaItens).arg(deNotasFiscais()),
                     QString::fromUtf8(kLimpaNotas).arg(deNotasFiscais())};
    // Cleared apart from the log row, so that an error in writing that row does not keep the ids
    // of a trip that Ravex has cancelled.
    limpa.avulsa = true;

    Operacao op = operacao({"Cancelando Viagem Faturada", "Viagem Faturada cancelada com sucesso",
                            "Cancelamento Viagem Faturada Concluído", "Atenção! Falha no Cancelamento da Viagem Faturada - "},
                           ARecurso, {});
    op.metodo = QByteArrayLiteral("PUT");
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_viagem_monitoramento"), idMonitoramento()}});
    op.corpo = std::move(corpo);
    op.gravacao = std::move(limpa);
    // The stored ids are cleared only on success. An answer that fails the test still returns
    // true, and is shown only when its "success" is "false", so true does not prove that the trip
    // was cancelled.
    op.recusa = Recusa::RespostaFalse;
    return m_.executar(op, AIdAPI);
}

}  // namespace monitoring
