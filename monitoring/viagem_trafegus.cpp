/*
 * Registers a trip's vehicle, driver, assistant and carrier with Trafegus, then inserts the trip
 * there and changes its status. The methods fill a description of the call, which goes through
 * MonitoramentoViagens::executar; a leitura callback reads the answer, stores returned ids on the
 * host rows and writes the log. A search that finds nothing runs the matching send from inside its
 * own callback. Input comes from the panel's datasets, which must be open, and from
 * Q_InserirViagemTrafegus, which the carrier search and the trip body open themselves. The trip
 * must be inserted before its status changes, because that call addresses the stored trip id.
 */
#include "viagem_trafegus.h"

#include "painel_viagem.h"
#include "textos.h"

#include "U_Datamodule_Library.h"

#include "core/clock.h"

#include <QHash>
#include <QSet>

using platform::db::Query;

namespace monitoring {

namespace {

// Every dataset of the trip compares the company through a zero test: 0 selects any company.
constexpr auto kInserirViagem = R"(
    SELECT R.SEQUENCIAL_ROMANEIO VIAG_CODIGO_EXTERNO,
           CASE WHEN SUM(CASE WHEN NS.UF_DEST <> NS.UF THEN 1 ELSE 0 END) > 0 THEN '2' ELSE '1' END VIAG_TTRA_CODIGO,
           PA.CODIGO_PGR_PADRAO VIAG_PGPG_CODIGO,
           T.CGC DOCUMENTO_TRANSPORTADOR, T.RAZAO_SOCIAL, T.ID_ENTIDADE,
           SUM(NVL(NS.VALOR_TOTAL, 0)) VIAG_VALOR_CARGA
      FROM TARVO_MAT.NOTA_SAIDA NS
      JOIN TARVO_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = NS.SEQUENCIAL_ROMANEIO
      LEFT JOIN TARVO_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA
      JOIN TARVO_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
     WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
       AND NVL(R.SITUACAO, 'N') <> 'C'
     GROUP BY R.SEQUENCIAL_ROMANEIO, PA.CODIGO_PGR_PADRAO, T.CGC, T.RAZAO_SOCIAL, T.ID_ENTIDADE)";

// The inner join drops a trip whose vehicle has no equipment row, and "veiculos" then goes out as
// an empty array.
constexpr auto kVeiculo = R"(
    SELECT E.NUMERO_PLACA PLACA, E.UF_PLACA
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO
     WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0))";

// The driver must exist both as an employee and as an entity, because the CPF is read from the
// entity. If either is missing there is no row, and "motoristas" goes out as an empty array.
constexpr auto kMotorista = R"(
    SELECT F.NOME MOTORISTA_NOME, EN.CPF_CNPJ CPF_MOTO
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
      JOIN TARVO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE
     WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0))";

// The company's own client is the client with the company's CGC.
constexpr auto kOrigemEmpresa = R"(
    SELECT EM.NOME_FANTASIA, EM.ENDERECO, EM.CEP, EM.NUMERO, EM.BAIRRO, CI.DESCRICAO CIDADE, EM.UF,
           C.LATITUDE REFE_LATITUDE, C.LONGITUDE REFE_LONGITUDE, C.CODIGO_CLIENTE
      FROM TARVO_VEN.ROMANEIO R
      JOIN TARVO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = R.CODIGO_EMPRESA
      LEFT JOIN TARVO_FIN.CIDADE CI ON CI.ID_CIDADE = EM.CODIGO_CIDADE
      LEFT JOIN TARVO_FIN.CLIENTE C ON C.CGC = EM.CGC
     WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (R.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
     ORDER BY C.CODIGO_CLIENTE)";

// One row per order of the trip with its delivery point: the shipment client, else the order's;
// the order's delivery place, else the client's own address; places abroad ("EX") left out. In
// loading order, ties by client; the first row is the trip's last delivery.
constexpr auto kLocaisEntrega = R"(
    SELECT C.CODIGO_CLIENTE, P.ORDEM_CARREGAMENTO, P.SEQUENCIAL_PEDIDO, L.SEQUENCIAL_LOCAL_ENTREGA,
           C.NOME_FANTAZIA,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.ENDERECO ELSE L.ENDERECO END ENDERECO,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.NUMERO ELSE L.NUMERO END NUMERO,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.BAIRRO ELSE L.BAIRRO END BAIRRO,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END ESTADO,
           TARVO.SO_NUMERO(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CEP ELSE L.CEP END) CEP,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LATITUDE ELSE L.LATITUDE END LATITUDE,
           CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.LONGITUDE ELSE L.LONGITUDE END LONGITUDE,
           (SELECT MIN(CI.CODIGO_MUNICIPIO_IBGE)
              FROM TARVO_FIN.CIDADE CI
             WHERE CI.UF = CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END
               AND CI.DESCRICAO = CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.CIDADE ELSE L.CIDADE END)
               CODIGO_MUNICIPIO_IBGE
      FROM TARVO_VEN.PEDIDO P
      JOIN TARVO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NVL(P.CODIGO_CLIENTE_REMESSA, P.CODIGO_CLIENTE)
      LEFT JOIN TARVO_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
     WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (P.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
       AND NVL(CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN C.UF ELSE L.UF END, '-') <> 'EX'
     ORDER BY P.ORDEM_CARREGAMENTO, C.CODIGO_CLIENTE, P.SEQUENCIAL_PEDIDO)";

// The active freight documents of the trip's invoices, with the invoice's client and order.
constexpr auto kConhecimentos = R"(
    SELECT DISTINCT NS.CODIGO_CLIENTE, NS.SEQUENCIAL_PEDIDO, C.ID_CTE, C.NUMERO_DOCUMENTO,
           C.VALOR_PRESTACAO_SERVICO_TOTAL
      FROM TARVO_MAT.NOTA_SAIDA NS
      JOIN TARVO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
      JOIN TARVO_FIS.CTE_VIAGEM V ON V.ID_CTE_VIAGEM = VP.ID_CTE_VIAGEM
      JOIN TARVO_FIS.CTE C ON C.ID_CTE = V.ID_CTE
     WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
       AND (NS.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0)
       AND C.SITUACAO = 'A'
     ORDER BY C.NUMERO_DOCUMENTO, C.ID_CTE)";

// The invoices each of those freight documents covers.
constexpr auto kNFeConhecimentos = R"(
    SELECT DISTINCT V.ID_CTE, NF.NUMERO_DOCUMENTO VNFI_NUMERO, NS.SEQUENCIAL_PEDIDO VNFI_PEDIDO,
           NF.VALOR_TOTAL VNFI_VALOR, NS.SEQUENCIAL_NOTA_SAIDA
      FROM TARVO_FIS.CTE_VIAGEM V
      JOIN TARVO_FIS.CTE_VIAGEM_PEDIDO VP ON VP.ID_CTE_VIAGEM = V.ID_CTE_VIAGEM
      JOIN TARVO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = VP.SEQUENCIAL_NOTA_SAIDA
      JOIN TARVO_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
     WHERE V.ID_CTE IN (SELECT V1.ID_CTE
                          FROM TARVO_MAT.NOTA_SAIDA N1
                          JOIN TARVO_FIS.CTE_VIAGEM_PEDIDO VP1 ON VP1.SEQUENCIAL_NOTA_SAIDA = N1.SEQUENCIAL_NOTA_SAIDA
                          JOIN TARVO_FIS.CTE_VIAGEM V1 ON V1.ID_CTE_VIAGEM = VP1.ID_CTE_VIAGEM
                         WHERE N1.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO
                           AND (N1.CODIGO_EMPRESA = :CODIGO_EMPRESA OR :CODIGO_EMPRESA = 0))
     ORDER BY V.ID_CTE, NS.SEQUENCIAL_NOTA_SAIDA)";

// Uses the same parameter names, ID and CHAVE, as the employee update, so gravaId can run either
// statement. Renaming a parameter in one of them means changing gravaId and the other.
constexpr auto kGravaVeiculo = R"(
    UPDATE TARVO_FRO.EQUIPAMENTO
       SET ID_INTEGRACAO_TRAFEGUS = :ID
     WHERE CODIGO_EQUIPAMENTO = :CHAVE)";

// A driver's or an assistant's id goes to every employee row of the entity.
constexpr auto kGravaFuncionario = R"(
    UPDATE TARVO_RH.FUNCIONARIO
       SET ID_MOTORISTA_TRAFEGUS = :ID
     WHERE ID_ENTIDADE = :CHAVE)";

// The status and the Trafegus id are set by one statement, so the row does not get one without the
// other here. InserirViagem supplies the trip number and has the id filled from the answer's
// cod_viagem.
constexpr auto kGravaViagem = R"(
    UPDATE TARVO_VEN.ROMANEIO
       SET STATUS_MONITORAMENTO = 1, ID_VIAGEM_TRAFEGUS = :ID_VIAGEM_TRAFEGUS
     WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// Closes the failure message of the trip operations. Those of the registers keep the empty suffix
// that operacaoTrafegus gives them.
const QString kSufixoViagem = QStringLiteral(", verique no console de integração");

// Reads the row the query stands on, as text. A closed or empty query yields an empty string, so
// callers can build a request without testing each dataset first, and missing data shows up as
// empty members rather than as an error.
QString campo(const Query& q, const char* nome) {
    if (!q.Active() || q.IsEmpty())
        return {};
    return q.FieldByName(QString::fromLatin1(nome)).AsString();
}

// Binds a key as an integer when the whole text parses as one, else as the text itself: "123"
// becomes the number 123, while "12A" or an empty text stays a string.
QVariant chave(const QString& texto) {
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(texto);
}

// The id write-back of a register, outside any explicit transaction.
void gravaId(const char* sql, const QString& id, const QString& chaveRegistro) {
    Query q(&DataBase(), QString::fromUtf8(sql));
    q.setParam(QStringLiteral("ID"), id);
    // The key arrives as dataset text and is turned back into a number where it can be. The id
    // above is bound as text, just as the service returned it.
    q.setParam(QStringLiteral("CHAVE"), chave(chaveRegistro));
    q.ExecSQL();
}

// The text of the answer's top-level member `nome`; nullopt when the answer has none.
std::optional<QString> membroTopo(const QString& resposta, const char* nome) {
    // Parsing with exceptions turned off gives a discarded value for bad input, and is_object() is
    // false for it. The contains test must come before the lookup, because operator[] on a const
    // object requires the key to exist.
    const Json objeto = Json::parse(resposta.toStdString(), nullptr, false);
    if (!objeto.is_object() || !objeto.contains(nome))
        return std::nullopt;
    const Json& valor = objeto[nome];
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    // A member that is present but null counts as an empty text, not as a missing member. Numbers
    // fall through to dump(), so 42 comes back as "42", while strings were taken above without
    // their quotes.
    if (valor.is_null())
        return QString();
    return QString::fromStdString(valor.dump());
}

// Only a JSON object is an answer of the service; anything else (a proxy's page, bytes) is a
// failed call.
bool respostaDoServico(const QString& resposta) {
    return Json::parse(resposta.toStdString(), nullptr, false).is_object();
}

// The JSON text of the answer's top-level "error" array; nullopt when there is none.
std::optional<QString> arrayErro(const QString& resposta) {
    // An "error" member that is not an array, such as a plain string, also gives nullopt. Callers
    // then treat the answer as a failed call and not as a refusal with a reason.
    const Json objeto = Json::parse(resposta.toStdString(), nullptr, false);
    if (!objeto.is_object() || !objeto.contains("error") || !objeto["error"].is_array())
        return std::nullopt;
    return textoJson(objeto["error"]);
}

// Common start of the calls to Trafegus. The failure suffix is cleared here, so a caller that
// wants one has to set it afterwards, as the trip operations do with kSufixoViagem.
Operacao operacaoTrafegus(const QString& ARecurso, const QString& mensagemInicio) {
    Operacao op;
    op.recurso = ARecurso;
    op.mensagemInicio = mensagemInicio;
    op.trafegus = true;
    op.sufixoFalha.clear();
    return op;
}

// One delivery point as Trafegus reads it.
struct Ponto {
    QString cliente;
    // Matches the destination to a freight document of the same order. Like local and ordem below,
    // it is not sent as part of the point.
    QString pedido;
    // Empty when the order has no delivery place and the client's own address is used. Together
    // with cliente and ordem it decides whether two orders share one point.
    QString local;
    QString ordem;
    QString nome, rua, numero, bairro, estado, cep, latitude, longitude, ibge;
};

Ponto lerPonto(const Query& q) {
    Ponto p;
    p.cliente = campo(q, "CODIGO_CLIENTE");
    p.pedido = campo(q, "SEQUENCIAL_PEDIDO");
    p.local = campo(q, "SEQUENCIAL_LOCAL_ENTREGA");
    p.ordem = campo(q, "ORDEM_CARREGAMENTO");
    // The letters are swapped one for one, so the cut to 30 characters is not affected by the
    // swap. The column is spelt NOME_FANTAZIA for clients and NOME_FANTASIA for the company; a
    // wrong spelling here would not match the query.
    p.nome = trocaLetrasTrafegus(campo(q, "NOME_FANTAZIA")).left(30);
    p.rua = trocaLetrasTrafegus(campo(q, "ENDERECO"));
    p.numero = campo(q, "NUMERO");
    p.bairro = campo(q, "BAIRRO").left(30);
    p.estado = campo(q, "ESTADO");
    p.cep = campo(q, "CEP");
    // Coordinates are cut to 10 characters, not rounded: "-23.5505199" becomes "-23.550519".
    p.latitude = campo(q, "LATITUDE").left(10);
    p.longitude = campo(q, "LONGITUDE").left(10);
    p.ibge = campo(q, "CODIGO_MUNICIPIO_IBGE");
    return p;
}

// The street line is a separate argument because the two uses differ: stops pass the street joined
// with the number by logradouroTrafegus, while the destination passes the street alone. The number
// also goes in its own member in both cases.
Json objetoPonto(const Ponto& p, const QString& logradouro) {
    Json o;
    o["vloc_descricao"] = jsonTexto(p.nome);
    o["logradouro"] = jsonTexto(logradouro);
    o["complemento"] = "";
    o["cep"] = jsonTexto(p.cep);
    o["numero"] = jsonTexto(p.numero);
    o["bairro"] = jsonTexto(p.bairro);
    o["cida_descricao_ibge"] = jsonTexto(p.ibge);
    o["sigla_estado"] = jsonTexto(p.estado);
    o["pais"] = "";
    o["refe_latitude"] = jsonTexto(p.latitude);
    o["refe_longitude"] = jsonTexto(p.longitude);
    return o;
}

// One row of kConhecimentos as text. Rows are distinct by client, order and document together, so
// a document covering orders 10 and 11 of one client appears twice with the same id. The stops
// match on cliente, the destination on pedido.
struct Conhecimento {
    QString cliente, pedido, id, numero, valor;
};

}  // namespace

// Replaces the capital letters Ç, Ã and Õ with C, A and O, so "AÇÃO" becomes "ACAO". Lower-case
// letters and other accented capitals pass unchanged, and the length stays the same.
QString trocaLetrasTrafegus(const QString& texto) {
    QString out = texto;
    out.replace(QChar(0x00C7), QLatin1Char('C')).replace(QChar(0x00C3), QLatin1Char('A')).replace(QChar(0x00D5), QLatin1Char('O'));
    return out;
}

// Joins street and number with a comma and shortens the street, not the number, when the result
// would pass 50 characters. A 60-character street with "123" gives 64, so the street is cut to 49
// - 3 = 46 and the line is 46 + 1 + 3 = 50. The lower bound of 0 matters because left() with a
// negative length returns the whole string.
QString logradouroTrafegus(const QString& rua, const QString& numero) {
    QString r = rua.trimmed();
    const QString n = numero.trimmed();
    if (r.size() + 1 + n.size() > 50)
        r = r.left(qMax<qsizetype>(0, qMin<qsizetype>(r.size(), 49) - n.size()));
    return r + QLatin1Char(',') + n;
}

// What differs between the four searches.
struct ViagemTrafegus::Busca {
    QString recurso;
    QString mensagemInicio;
    QString valor;             // appended to the address
    QString descricao;         // log row and vIdentificador
    QString chave;             // log row
    QString mensagemEncontrado;
    Cor corEncontrado = Cor::Verde;
    const char* gravacao = nullptr;  // write-back of the id found; none for the carrier
    QString chaveGravacao;
    QString mensagemNaoEncontrado;
    Cor corNaoEncontrado = Cor::Preto;
    std::function<void()> enviar;    // the send of what was not found
    QString prefixoFalha;
    bool envioVazioNaFalha = true;
    bool recursoPendenteLevanta = false;
};

// What differs between the four sends.
struct ViagemTrafegus::Envio {
    QString recurso;
    QString mensagemInicio;
    // Name of the array that wraps the object in the request body. The const char* members here
    // hold just the pointer, so they must be given literals or the SQL constants above, not
    // temporary text.
    const char* envoltorio;
    Json objeto;
    const char* membroId;
    const char* gravacao = nullptr;
    QString chaveGravacao;
    QString mensagemSucesso;
    QString prefixoFalha;
    QString descricao;
    QString chave;
    // Log key of the row written for a refusal. It equals chave except for the vehicle, which puts
    // "Romaneio: " in front of the trip number.
    QString chaveRecusa;
    bool erroEmArray = true;   // else the "error" value found anywhere
    bool marcaErro = true;     // a refusal sets vErro
    bool registroAntes = false;  // the answer's row comes before the test
};

// What differs between the three updates.
struct ViagemTrafegus::Atualizacao {
    QString recurso;
    QString mensagemInicio;
    // Appended to the address to name the register being updated: the plate for a vehicle, the
    // stored Trafegus id for a driver, the CPF for an assistant.
    QString valor;
    Json corpo;
    const char* membroId;
    // When true the id is looked for at any depth of the answer, as the vehicle update does. When
    // false only a top-level member counts, and its absence is a failed call.
    bool membroEmQualquerNivel = false;
    const char* gravacao;
    QString chaveGravacao;
    QString descricao;
    QString chave;
    QString prefixoFalha;
};

// The session is attached once here because abrirInserirViagem sets only the SQL and the
// parameters. The local queries of corpoViagem get theirs when they are opened.
ViagemTrafegus::ViagemTrafegus(MonitoramentoViagens& m, PainelViagem& painel) : m_(m), painel_(painel) {
    Q_InserirViagemTrafegus.setSession(&DataBase());
}

// Reopens the trip dataset for the current trip and company. Its joins need at least one outgoing
// invoice and a carrier, and a cancelled trip is filtered out, so it can come back empty; viagem()
// then gives empty texts. The trip type is '2' as soon as one invoice goes to a state other than
// its origin, else '1'.
void ViagemTrafegus::abrirInserirViagem() {
    auto& q = Q_InserirViagemTrafegus;
    q.Close();
    q.SQL().setText(QString::fromUtf8(kInserirViagem));
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), chave(textoNumero(m_.vCodigoEmpresa)));
    q.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), chave(numeroRomaneio()));
    q.Open();
}

QString ViagemTrafegus::numeroRomaneio() const {
    return textoNumero(m_.vSequencialRomaneio);
}

// Rewinds the panel's dataset before reading, so the values come from the first row wherever the
// cursor was left. Although const, it moves that shared cursor: code looping over Q_Romaneio must
// not call it inside the loop.
QString ViagemTrafegus::romaneio(const char* nome) const {
    auto& q = painel_.Q_Romaneio;
    if (q.Active() && !q.IsEmpty())
        q.First();
    return campo(q, nome);
}

// Unlike romaneio(), this does not rewind. The search, send and update of an assistant work on the
// row the dataset stands on, so the cursor must stay put between reading the CPF and storing the
// id.
QString ViagemTrafegus::ajudante(const char* nome) const {
    return campo(painel_.Q_BuscaAjudanteRomaneio, nome);
}

// Needs abrirInserirViagem to have run for the current trip. Before that the dataset is closed and
// the result is an empty text.
QString ViagemTrafegus::viagem(const char* nome) const {
    return campo(Q_InserirViagemTrafegus, nome);
}

// ------------------------------------------------------------------------------------ searches

bool ViagemTrafegus::buscar(const Busca& b, double AIdAPI) {
    Operacao op = operacaoTrafegus(b.recurso, b.mensagemInicio);
    op.metodo = QByteArrayLiteral("GET");
    op.endereco = RegraEndereco::anexar(b.valor);
    op.textoPendente = b.descricao;
    op.prefixoFalha = b.prefixoFalha;
    op.envioVazioNaFalha = b.envioVazioNaFalha;
    op.recursoPendenteLevanta = b.recursoPendenteLevanta;
    // The callback decides the outcome: a value settles the call with that result, while nullopt
    // hands the answer back to executar's own handling. It captures locals by reference, so the
    // operation must not outlive this method.
    op.leitura = [&](const RespostaChamada& r) -> std::optional<bool> {
        if (!respostaDoServico(r.texto))
            return std::nullopt;  // the failure path: nothing is sent after it
        // Whatever the status: one row, then "codigo" anywhere in the answer means found.
        m_.vStatusCode = r.status;
        // Logged before a possible send, so the search row precedes the row of the send it
        // triggers. A search has no body to record, so the address takes that place. Searches log
        // with 2, the sends with 0 and the register updates with 1.
        m_.GravarLogIntegracao(b.recurso, 2, b.descricao, r.texto, r.endereco, b.chave, r.status, AIdAPI);
        const QString codigo = getCamposJsonString(r.texto, QStringLiteral("codigo"));
        if (!codigo.isEmpty()) {
            m_.exibirLog(b.mensagemEncontrado, b.corEncontrado);
            if (b.gravacao)
                gravaId(b.gravacao, codigo, b.chaveGravacao);
        } else {
            // The send is a second executar call nested inside this one, and it overwrites
            // vStatusCode with its own status. Its result is not passed on: the search still
            // returns true after a refused send, and the refusal shows through vErro where the
            // send sets it.
            m_.exibirLog(b.mensagemNaoEncontrado, b.corNaoEncontrado);
            b.enviar();
        }
        return true;
    };
    return m_.executar(op, AIdAPI);
}

bool ViagemTrafegus::BuscarVeiculoTrafegus(const QString& ARecurso, double AIdAPI) {
    const QString placa = romaneio("PLACA_VEICULO");
    Busca b;
    b.recurso = ARecurso;
    b.mensagemInicio = QStringLiteral("Buscando veículo");
    b.valor = placa;
    b.descricao = QStringLiteral("BuscarVeiculo Placa: ") + placa;
    b.chave = numeroRomaneio();
    // The text announces an update, but a search that finds the vehicle only stores its id.
    // AtualizarVeiculo is a separate call that this method does not make; the same holds for the
    // driver and the assistant.
    b.mensagemEncontrado = QStringLiteral("Veículo encontrado, iniciando atualização do veículo");
    b.gravacao = kGravaVeiculo;
    b.chaveGravacao = romaneio("CODIGO_VEICULO");
    b.mensagemNaoEncontrado = QStringLiteral("Veículo não encontrado, iniciando inclusão do veículo");
    b.enviar = [&] { EnviarVeiculoTrafegus(QStringLiteral("EnviarVeiculo"), AIdAPI); };
    b.prefixoFalha = QStringLiteral("Atenção! Falha na Busca de Veículo - ");
    return buscar(b, AIdAPI);
}

bool ViagemTrafegus::BuscarMotorista(const QString& ARecurso, double AIdAPI) {
    Busca b;
    b.recurso = ARecurso;
    b.mensagemInicio = QStringLiteral("Buscando motorista");
    b.valor = romaneio("CPF_CNPJ_MOTORISTA");
    b.descricao = QStringLiteral("BuscarMotorista Romaneio: ") + numeroRomaneio();
    b.chave = romaneio("ID_ENTIDADE_MOTORISTA");
    b.mensagemEncontrado = QStringLiteral("Motorista encontrado, iniciando atualização do motorista");
    b.gravacao = kGravaFuncionario;
    // The entity id serves both as log key and as write-back key, because kGravaFuncionario
    // updates employees by entity and not by employee code.
    b.chaveGravacao = b.chave;
    b.mensagemNaoEncontrado = QStringLiteral("Motorista não encontrado, iniciando inclusão do motorista");
    b.enviar = [&] { EnviarMotorista(QStringLiteral("EnviarMotorista"), AIdAPI); };
    b.prefixoFalha = QStringLiteral("Atenção! Falha na Busca de Motorista - ");
    b.recursoPendenteLevanta = true;
    return buscar(b, AIdAPI);
}

bool ViagemTrafegus::BuscarAjudante(const QString& ARecurso, double AIdAPI) {
    Busca b;
    b.recurso = ARecurso;
    b.mensagemInicio = QStringLiteral("Buscando Ajudante");
    b.valor = ajudante("CPF_CNPJ_ENTREGADOR");
    b.descricao = QStringLiteral("BuscarAjudante Romaneio:") + numeroRomaneio();
    b.chave = ajudante("ID_ENTIDADE_ENTREGADOR");
    b.mensagemEncontrado = QStringLiteral("Ajudante encontrado, iniciando atualização do ajudante");
    b.corEncontrado = Cor::Preto;
    b.gravacao = kGravaFuncionario;
    b.chaveGravacao = b.chave;
    b.mensagemNaoEncontrado = QStringLiteral("Ajudante não encontrado, iniciando inclusão do ajudante");
    b.corNaoEncontrado = Cor::Verde;
    b.enviar = [&] { EnviarAjudante(QStringLiteral("EnviarAjudante"), AIdAPI); };
    b.prefixoFalha = QStringLiteral("Atenção! Falha na Busca do Ajudante - ");
    b.envioVazioNaFalha = false;
    return buscar(b, AIdAPI);
}

bool ViagemTrafegus::BuscarTransportador(const QString& ARecurso, double AIdAPI) {
    // Opened here because the carrier's document comes from this dataset, and so do the fields
    // EnviarTransportador reads if the search finds nothing. No write-back is set: the carrier's
    // Trafegus id is not kept on the host.
    abrirInserirViagem();
    Busca b;
    b.recurso = ARecurso;
    b.mensagemInicio = QStringLiteral("Buscando Transportador");
    b.valor = viagem("DOCUMENTO_TRANSPORTADOR");
    b.descricao = QStringLiteral("BuscarTransportador Romaneio: ") + numeroRomaneio();
    b.chave = b.valor;
    b.mensagemEncontrado = QStringLiteral("Transportador encontrado");
    b.mensagemNaoEncontrado = QStringLiteral("Transportador não encontrado, iniciando inclusão do transportador");
    b.corNaoEncontrado = Cor::Verde;
    b.enviar = [&] { EnviarTransportador(QStringLiteral("EnviarTransportador"), AIdAPI); };
    b.prefixoFalha = QStringLiteral("Atenção! Falha na Busca do Transportador - ");
    b.envioVazioNaFalha = false;
    return buscar(b, AIdAPI);
}

// --------------------------------------------------------------------------------------- sends

bool ViagemTrafegus::enviarCadastro(const Envio& e, double AIdAPI) {
    Operacao op = operacaoTrafegus(e.recurso, e.mensagemInicio);
    // The object is wrapped in a one-element array under its envelope name, for example
    // {"veiculo": [{"placa": ..., "tipo_veiculo": ...}]}.
    op.corpo = Json{{e.envoltorio, Json::array({e.objeto})}};
    op.sucesso = {TesteSucesso::Tipo::IdNaoVazio, {}, QString::fromLatin1(e.membroId), {}};
    op.textoPendente = e.descricao;
    op.prefixoFalha = e.prefixoFalha;
    op.leitura = [&](const RespostaChamada& r) -> std::optional<bool> {
        if (!respostaDoServico(r.texto))
            return std::nullopt;  // neither an id nor a refusal: the failure path
        m_.vStatusCode = r.status;
        // With registroAntes the answer is logged with its real status before it is judged. The
        // success branch then skips its own row, while a refusal adds a second one with 999.
        if (e.registroAntes)
            m_.GravarLogIntegracao(e.recurso, 0, e.descricao, r.texto, r.corpo, e.chave, r.status, AIdAPI);
        const QString id = getCamposJsonString(r.texto, QString::fromLatin1(e.membroId));
        if (!id.isEmpty()) {
            if (e.gravacao)
                gravaId(e.gravacao, id, e.chaveGravacao);
            m_.exibirLog(e.mensagemSucesso, Cor::Verde);
            if (!e.registroAntes)
                m_.GravarLogIntegracao(e.recurso, 0, e.descricao, r.texto, r.corpo, e.chave, r.status, AIdAPI);
            return true;
        }
        // Two ways to recognise a refusal. With erroEmArray the answer needs a top-level "error"
        // array, or it goes to the failure path. Without it, any JSON object lacking the id counts
        // as a refusal, even when no error text is found.
        QString erro;
        if (e.erroEmArray) {
            const auto lista = arrayErro(r.texto);
            if (!lista)
                return std::nullopt;  // neither the id nor an error: the failure path
            erro = *lista;
        } else {
            erro = getCamposJsonString(r.texto, QStringLiteral("error"));
        }
        m_.exibirLog(QStringLiteral("Falha! ") + respostaLinhaLog(erro), Cor::Vermelho);
        if (e.marcaErro)
            m_.vErro = true;
        // A refusal is logged with 999 in place of the HTTP status, so one answered with 200 does
        // not read as a success. The real status remains in vStatusCode.
        m_.GravarLogIntegracao(e.recurso, 0, e.descricao, r.texto, r.corpo, e.chaveRecusa, 999, AIdAPI);
        return true;
    };
    return m_.executar(op, AIdAPI);
}

bool ViagemTrafegus::EnviarVeiculoTrafegus(const QString& ARecurso, double AIdAPI) {
    const QString placa = romaneio("PLACA_VEICULO");
    Envio e;
    e.recurso = ARecurso;
    e.mensagemInicio = QStringLiteral("Enviando veículo");
    e.envoltorio = "veiculo";
    e.objeto = Json{{"placa", jsonTexto(placa)}, {"tipo_veiculo", jsonTexto(romaneio("TIPO_RODADO"))}};
    e.membroId = "codigo_veiculo";
    e.gravacao = kGravaVeiculo;
    e.chaveGravacao = romaneio("CODIGO_VEICULO");
    e.mensagemSucesso = QStringLiteral("Veículo enviado com sucesso!");
    e.prefixoFalha = QStringLiteral("Atenção! Falha no Envio de Veículo - ");
    e.descricao = QStringLiteral("EnviarVeiculo Placa: ") + placa;
    e.chave = numeroRomaneio();
    e.chaveRecusa = QStringLiteral("Romaneio: ") + numeroRomaneio();
    return enviarCadastro(e, AIdAPI);
}

bool ViagemTrafegus::EnviarMotorista(const QString& ARecurso, double AIdAPI) {
    Envio e;
    e.recurso = ARecurso;
    e.mensagemInicio = QStringLiteral("Enviando Motorista");
    e.envoltorio = "motorista";
    e.objeto = Json{{"cpf_motorista", jsonTexto(romaneio("CPF_CNPJ_MOTORISTA"))}, {"nome", jsonTexto(romaneio("NOME"))}};
    e.membroId = "codigo_motorista";
    e.gravacao = kGravaFuncionario;
    e.chaveGravacao = romaneio("ID_ENTIDADE_MOTORISTA");
    e.mensagemSucesso = QStringLiteral("Motorista enviado com sucesso!");
    e.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Motorista - ");
    e.descricao = QStringLiteral("EnviarMotorista Romaneio: ") + numeroRomaneio();
    e.chave = e.chaveGravacao;
    e.chaveRecusa = e.chave;
    return enviarCadastro(e, AIdAPI);
}

bool ViagemTrafegus::EnviarAjudante(const QString& ARecurso, double AIdAPI) {
    Envio e;
    e.recurso = ARecurso;
    e.mensagemInicio = QStringLiteral("Enviando ajudante");
    e.envoltorio = "ajudante";
    e.objeto = Json{{"cpf_ajudante", jsonTexto(ajudante("CPF_CNPJ_ENTREGADOR"))},
                    {"nome", jsonTexto(ajudante("ENTREGADOR_NOME"))}};
    e.membroId = "codigo_embarcador";
    e.gravacao = kGravaFuncionario;
    e.chaveGravacao = ajudante("ID_ENTIDADE_ENTREGADOR");
    e.mensagemSucesso = QStringLiteral("Ajudante enviado com sucesso!");
    e.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Ajudante - ");
    e.descricao = QStringLiteral("EnviarAjudante Romaneio: ") + numeroRomaneio();
    e.chave = e.chaveGravacao;
    e.chaveRecusa = e.chave;
    // The assistant is treated more leniently than the other registers: a refusal is shown and
    // logged but leaves vErro as it was, so it does not mark the run as failed.
    e.erroEmArray = false;
    e.marcaErro = false;
    e.registroAntes = true;
    return enviarCadastro(e, AIdAPI);
}

bool ViagemTrafegus::EnviarTransportador(const QString& ARecurso, double AIdAPI) {
    // Read from the trip dataset, not from the panel, so BuscarTransportador or another call of
    // abrirInserirViagem must have come first. Otherwise the document and the name go out empty.
    const QString documento = viagem("DOCUMENTO_TRANSPORTADOR");
    const QString razao = viagem("RAZAO_SOCIAL");
    Envio e;
    e.recurso = ARecurso;
    e.mensagemInicio = QStringLiteral("Enviando Transportador");
    e.envoltorio = "transportador";
    e.objeto = Json{{"documento_transportador", jsonTexto(documento)},
                    {"tipo_pessoa", "pjur"},
                    {"nome", jsonTexto(razao)},
                    {"razao_social", jsonTexto(razao)}};
    e.membroId = "codigo_transportador";
    e.mensagemSucesso = QStringLiteral("Transportador enviado com sucesso!");
    e.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Transportador - ");
    e.descricao = QStringLiteral("EnviarTransportador Romaneio: ") + numeroRomaneio();
    e.chave = documento;
    e.chaveRecusa = documento;
    e.erroEmArray = false;
    return enviarCadastro(e, AIdAPI);
}

// ------------------------------------------------------------------------------------- updates

bool ViagemTrafegus::atualizarCadastro(const Atualizacao& a, double AIdAPI) {
    Operacao op = operacaoTrafegus(a.recurso, a.mensagemInicio);
    op.metodo = QByteArrayLiteral("PUT");
    op.endereco = RegraEndereco::anexar(a.valor);
    op.corpo = a.corpo;
    op.sucesso = {TesteSucesso::Tipo::StatusExato, {}, {}, {}};  // only the reading below succeeds
    op.textoPendente = numeroRomaneio();
    op.prefixoFalha = a.prefixoFalha;
    op.leitura = [&](const RespostaChamada& r) -> std::optional<bool> {
        // Any status other than 200 ends here as handled: no id is stored, no log row is written,
        // and vStatusCode keeps its earlier value.
        if (r.status != 200)
            return true;
        const std::optional<QString> id = a.membroEmQualquerNivel
                                              ? std::optional<QString>(getCamposJsonString(r.texto, QString::fromLatin1(a.membroId)))
                                              : membroTopo(r.texto, a.membroId);
        // Reached by the driver and the assistant when the answer lacks the member at top level.
        // The search at any depth fills the optional in every case, so the vehicle does not take
        // this path.
        if (!id)
            return std::nullopt;
        m_.vStatusCode = r.status;
        m_.exibirLog(a.mensagemInicio, Cor::Preto);
        gravaId(a.gravacao, *id, a.chaveGravacao);
        m_.GravarLogIntegracao(a.recurso, 1, a.descricao, r.texto, r.corpo, a.chave, r.status, AIdAPI);
        return true;
    };
    return m_.executar(op, AIdAPI);
}

bool ViagemTrafegus::AtualizarVeiculo(const QString& ARecurso, double AIdAPI) {
    const QString placa = romaneio("PLACA_VEICULO");
    Atualizacao a;
    a.recurso = ARecurso;
    a.mensagemInicio = QStringLiteral("Atualizando veículo");
    a.valor = placa;
    a.corpo = Json{{"placa", jsonTexto(placa)}, {"tipo_veiculo", jsonTexto(romaneio("TIPO_RODADO"))}};
    a.membroId = "codigo";
    a.membroEmQualquerNivel = true;
    a.gravacao = kGravaVeiculo;
    a.chaveGravacao = romaneio("CODIGO_VEICULO");
    a.descricao = placa;
    a.chave = numeroRomaneio();
    a.prefixoFalha = QStringLiteral("Atenção! Falha na Busca de Veículo - ");
    return atualizarCadastro(a, AIdAPI);
}

bool ViagemTrafegus::AtualizarMotorista(const QString& ARecurso, double AIdAPI) {
    Atualizacao a;
    a.recurso = ARecurso;
    a.mensagemInicio = QStringLiteral("Atualizando motorista");
    // The address takes the driver's Trafegus id from the trip row, not the CPF. romaneio() does
    // not reopen the dataset, so it must have been opened after the id was stored.
    a.valor = romaneio("ID_MOTORISTA_TRAFEGUS");
    a.corpo = Json{{"cpf_motorista", jsonTexto(romaneio("CPF_CNPJ_MOTORISTA"))}, {"nome", jsonTexto(romaneio("NOME"))}};
    a.membroId = "codigo";
    a.gravacao = kGravaFuncionario;
    a.chaveGravacao = romaneio("ID_ENTIDADE_MOTORISTA");
    a.descricao = numeroRomaneio();
    a.chave = a.chaveGravacao;
    a.prefixoFalha = QStringLiteral("Atenção! Falha na Atualização do Motorista - ");
    return atualizarCadastro(a, AIdAPI);
}

bool ViagemTrafegus::AtualizarAjudante(const QString& ARecurso, double AIdAPI) {
    Atualizacao a;
    a.recurso = ARecurso;
    a.mensagemInicio = QStringLiteral("Atualizando judante");
    a.valor = ajudante("CPF_CNPJ_ENTREGADOR");
    a.corpo = Json{{"cpf_ajudante", jsonTexto(a.valor)}, {"nome", jsonTexto(ajudante("ENTREGADOR_NOME"))}};
    a.membroId = "codigo_embarcador";
    a.gravacao = kGravaFuncionario;
    a.chaveGravacao = ajudante("ID_ENTIDADE_ENTREGADOR");
    a.descricao = numeroRomaneio();
    a.chave = a.chaveGravacao;
    a.prefixoFalha = QStringLiteral("Atenção! Falha na Atualização do Ajudante - ");
    return atualizarCadastro(a, AIdAPI);
}

// ---------------------------------------------------------------------------------------- trips

Json ViagemTrafegus::corpoViagem() {
    // Default-constructed queries have no session, so it is attached before the SQL is set. The
    // datasets take the same two parameters, which lets one lambda open them.
    const auto abre = [this](Query& q, const char* sql) {
        q.setSession(&DataBase());
        q.SQL().setText(QString::fromUtf8(sql));
        q.setParam(QStringLiteral("CODIGO_EMPRESA"), chave(textoNumero(m_.vCodigoEmpresa)));
        q.setParam(QStringLiteral("SEQUENCIAL_ROMANEIO"), chave(numeroRomaneio()));
        q.Open();
    };
    // Reopened even if the carrier search already did so, so that the body describes the trip as
    // it is now and does not depend on that search having run.
    abrirInserirViagem();
    Query veiculos, motoristas, origem, locais, conhecimentos, notas;
    abre(veiculos, kVeiculo);
    abre(motoristas, kMotorista);
    abre(origem, kOrigemEmpresa);
    abre(locais, kLocaisEntrega);
    abre(conhecimentos, kConhecimentos);
    abre(notas, kNFeConhecimentos);

    // The invoices of each freight document, in the order read.
    QHash<QString, Json> notasPorConhecimento;
    for (; !notas.Eof(); notas.Next()) {
        Json nota;
        nota["vnfi_numero"] = jsonTexto(campo(notas, "VNFI_NUMERO"));
        nota["vnfi_pedido"] = jsonTexto(campo(notas, "VNFI_PEDIDO"));
        nota["vnfi_valor"] = jsonTexto(campo(notas, "VNFI_VALOR"));
        // A first lookup inserts a null entry, which the next lines turn into an array. Rows for
        // documents 7, 7 and 9 end as two invoices under 7 and one under 9.
        auto& lista = notasPorConhecimento[campo(notas, "ID_CTE")];
        if (lista.is_null())
            lista = Json::array();
        lista.push_back(nota);
    }
    QList<Conhecimento> documentos;
    for (; !conhecimentos.Eof(); conhecimentos.Next())
        documentos.append({campo(conhecimentos, "CODIGO_CLIENTE"), campo(conhecimentos, "SEQUENCIAL_PEDIDO"),
                           campo(conhecimentos, "ID_CTE"), campo(conhecimentos, "NUMERO_DOCUMENTO"),
                           campo(conhecimentos, "VALOR_PRESTACAO_SERVICO_TOTAL")});
    const auto objetoConhecimento = [&](const Conhecimento& c) {
        Json o;
        o["vlco_numero"] = jsonTexto(c.numero);
        o["vlco_valor"] = jsonTexto(c.valor);
        // A document with no invoice rows gets an empty array. The invoice query does not test the
        // document's status, so the hash may also hold inactive documents; these are not sent,
        // because lookups start from the active ones.
        o["notas_fiscais"] = notasPorConhecimento.value(c.id, Json::array());
        return o;
    };

    Json v = Json::object();
    // Without a trip row, v stays an empty object and the body is {"viagem": [{}]}. The members
    // below all depend on that row being there.
    if (!Q_InserirViagemTrafegus.IsEmpty()) {
        const auto data = [](const QDateTime& momento) { return jsonTexto(textoIsoLocal(momento)); };
        // Read once so that both forecasts share one base. At 08:00 the start is 08:10 the same
        // day and the end is 08:00 the next day.
        const QDateTime agora = platform::Clock::now();
        v["viag_codigo_externo"] = jsonTexto(viagem("VIAG_CODIGO_EXTERNO"));
        v["viag_ttra_codigo"] = jsonTexto(viagem("VIAG_TTRA_CODIGO"));
        v["viag_pgpg_codigo"] = jsonTexto(viagem("VIAG_PGPG_CODIGO"));
        v["documento_transportador"] = jsonTexto(viagem("DOCUMENTO_TRANSPORTADOR"));
        // Formatted with two decimals and a point whatever the locale, so 1234.5 is sent as
        // "1234.50". The sum already counts invoices without a value as zero.
        const double carga = Q_InserirViagemTrafegus.FieldByName(QStringLiteral("VIAG_VALOR_CARGA")).AsFloat();
        v["viag_valor_carga"] = jsonTexto(QString::number(carga, 'f', 2));
        Json listaVeiculos = Json::array();
        for (; !veiculos.Eof(); veiculos.Next())
            listaVeiculos.push_back(Json{{"placa", jsonTexto(campo(veiculos, "PLACA"))}});
        v["veiculos"] = listaVeiculos;
        Json listaMotoristas = Json::array();
        for (; !motoristas.Eof(); motoristas.Next())
            listaMotoristas.push_back(Json{{"cpf_moto", jsonTexto(campo(motoristas, "CPF_MOTO"))}});
        v["motoristas"] = listaMotoristas;
        v["viag_previsao_inicio"] = data(agora.addSecs(600));
        v["viag_previsao_fim"] = data(agora.addSecs(24 * 3600));
        // Comes from the panel's trip dataset, not from the one opened above, so that dataset must
        // be open or the route goes out empty.
        v["coordenadas"] = jsonTexto(romaneio("POLYLINE_ROTEIRIZADOR"));

        // Uses the first row only. Several clients may share the company's CGC, and the query
        // sorts by client code, so the coordinates are those of the lowest code. The texts go as
        // stored, without the letter swap or the cuts made for delivery points.
        Json o;
        o["vloc_descricao"] = jsonTexto(campo(origem, "NOME_FANTASIA"));
        o["logradouro"] = jsonTexto(campo(origem, "ENDERECO"));
        o["complemento"] = "";
        o["cep"] = jsonTexto(campo(origem, "CEP"));
        o["numero"] = jsonTexto(campo(origem, "NUMERO"));
        o["bairro"] = jsonTexto(campo(origem, "BAIRRO"));
        o["cida_descricao_ibge"] = jsonTexto(campo(origem, "CIDADE"));
        o["sigla_estado"] = jsonTexto(campo(origem, "UF"));
        o["pais"] = "";
        o["refe_latitude"] = jsonTexto(campo(origem, "REFE_LATITUDE"));
        o["refe_longitude"] = jsonTexto(campo(origem, "REFE_LONGITUDE"));
        v["origem"] = o;

        // One point per client, loading order and place; the first row is the last delivery.
        Json listaLocais = Json::array();
        std::optional<Ponto> destino;
        QSet<QString> vistos;
        for (; !locais.Eof(); locais.Next()) {
            const Ponto p = lerPonto(locais);
            // Taken before the duplicate test, from the first row in loading order. That row also
            // becomes a stop, so the last delivery appears both in "locais" and as "destino".
            if (!destino)
                destino = p;
            // Two orders for client 5, loading order 1 and place 3 share the key "5|1|3" and give
            // one stop; another place gives a second stop. The separators matter: without them
            // client 1 with order 12 and client 11 with order 2 would both start with "112".
            const QString chavePonto = p.cliente + u'|' + p.ordem + u'|' + p.local;
            if (vistos.contains(chavePonto))
                continue;
            vistos.insert(chavePonto);
            Json ponto = objetoPonto(p, logradouroTrafegus(p.rua, p.numero));
            Json lista = Json::array();
            QSet<QString> docs;
            // Documents are matched by client, not by order, because one stop may stand for
            // several orders. The set drops the repeats a document has when it covers more than
            // one order. It is new for each stop, so two stops of one client both carry that
            // client's documents.
            for (const Conhecimento& c : documentos)
                if (c.cliente == p.cliente && !docs.contains(c.id)) {
                    docs.insert(c.id);
                    lista.push_back(objetoConhecimento(c));
                }
            // The member is left out when the client has no active freight document, instead of
            // being sent as an empty array.
            if (!lista.empty())
                ponto["conhecimentos"] = lista;
            listaLocais.push_back(ponto);
        }
        v["locais"] = listaLocais;

        // With no delivery point, for instance when the places are all abroad, the destination is
        // still sent, with empty texts.
        const Ponto d = destino.value_or(Ponto{});
        Json objetoDestino = objetoPonto(d, d.rua);
        // Matched by order and limited to the first document found, unlike the stops. The test
        // keeps an empty destination, whose order is an empty text, from matching a document that
        // has no order either.
        if (destino) {
            for (const Conhecimento& c : documentos)
                if (c.pedido == d.pedido) {
                    objetoDestino["conhecimentos"] = Json::array({objetoConhecimento(c)});
                    break;
                }
        }
        v["destino"] = objetoDestino;
    }
    return Json{{"viagem", Json::array({v})}};
}

bool ViagemTrafegus::InserirViagem(const QString& ARecurso, double AIdAPI) {
    Operacao op = operacaoTrafegus(ARecurso, QStringLiteral("Enviando Viagem"));
    op.recursoFalha = QStringLiteral("enviarViagem");
    // The trip goes as ready text indented by 2, whereas the registers hand over a Json object in
    // op.corpo.
    op.corpoTexto = QString::fromStdString(corpoViagem().dump(2));
    const QString descricao = QStringLiteral("InserirViagem Romaneio: ") + numeroRomaneio();
    op.sucesso = {TesteSucesso::Tipo::IdNaoVazio, {}, QStringLiteral("cod_viagem"), {}};
    // Has executar store the trip: the trip number is bound from here, and cod_viagem from the
    // answer fills ID_VIAGEM_TRAFEGUS. mudarStatusViagem later reads that id back from the trip
    // row.
    GravacaoRetorno g;
    g.sql = QString::fromUtf8(kGravaViagem);
    g.params = {{QStringLiteral("SEQUENCIAL_ROMANEIO"), chave(numeroRomaneio())}};
    g.campoResposta = QStringLiteral("cod_viagem");
    g.parametroResposta = QStringLiteral("ID_VIAGEM_TRAFEGUS");
    g.avulsa = true;
    op.gravacao = g;
    op.mensagemSucesso = QStringLiteral("Viagem enviado com sucesso!");
    op.descricaoLog = descricao;
    op.chave = numeroRomaneio();
    op.textoPendente = descricao;
    op.prefixoFalha = QStringLiteral("Atenção! Falha no Envio de Viagem - ");
    op.sufixoFalha = kSufixoViagem;
    bool inserida = false;
    // Three outcomes. An answer with cod_viagem is left to executar, which stores and logs it. One
    // with an "error" array is a refusal, handled here with vErro and a 999 row. Anything else
    // returns nullopt with no id, so the success test fails and the failure path runs.
    op.leitura = [&](const RespostaChamada& r) -> std::optional<bool> {
        if (!getCamposJsonString(r.texto, QStringLiteral("cod_viagem")).isEmpty()) {
            inserida = true;
            return std::nullopt;  // the template's success
        }
        const auto erro = arrayErro(r.texto);
        if (!erro)
            return std::nullopt;
        m_.vStatusCode = r.status;
        m_.exibirLog(respostaLinhaLog(*erro), Cor::Vermelho);
        m_.vErro = true;
        m_.GravarLogIntegracao(ARecurso, 0, descricao, r.texto, r.corpo, numeroRomaneio(), 999, AIdAPI);
        return true;
    };
    const bool resultado = m_.executar(op, AIdAPI);
    // Raised after executar has returned, so it is not set while the id is still being stored, nor
    // if that call throws. A refusal also returns true, so the result alone does not tell that a
    // trip was inserted.
    if (inserida)
        m_.vViagemFaturada = true;
    return resultado;
}

// Shared by putting a trip into effect and cancelling it; the flag picks the texts, the status
// sent and the status stored. Both need the trip to have its Trafegus id already.
bool ViagemTrafegus::mudarStatusViagem(const QString& ARecurso, double AIdAPI, bool cancelamento) {
    Operacao op = operacaoTrafegus(ARecurso, cancelamento ? QStringLiteral("CancelarViagem") : QStringLiteral("Efetivando Viagem"));
    // The trip id the insertion wrote in this same run.
    painel_.abrirRomaneio();
    op.metodo = QByteArrayLiteral("PUT");
    op.endereco = RegraEndereco::substituir({{QStringLiteral(":id_viagem"), romaneio("ID_VIAGEM_TRAFEGUS")}});
    // The number sent to Trafegus differs from the one stored on the host: putting into effect
    // sends 1 and stores 2, cancelling sends 2 and stores 3. The two must not be merged into one
    // value.
    op.corpoTexto = QStringLiteral(R"( {"status_viagem": {"id_novo_status": %1}})").arg(cancelamento ? 2 : 1);
    op.sucesso = {TesteSucesso::Tipo::StatusExato, {201}, {}, {}};
    op.gravacao = painel_.gravaStatus(cancelamento ? 3 : 2);
    op.mensagemSucesso = cancelamento ? QStringLiteral("Viagem Cancelada com sucesso!") : QStringLiteral("Viagem Efetivada com sucesso!");
    op.descricaoLog = cancelamento ? QStringLiteral("Cancelamento viagem") : QStringLiteral("Efetivando viagem");
    op.chave = numeroRomaneio();
    op.sufixoFalha = kSufixoViagem;
    // A failed cancellation does not abort the run, and its messages differ from those for putting
    // a trip into effect.
    if (cancelamento) {
        op.prefixoFalha = QStringLiteral("Atenção! Falha no cancelamento da viagem - ");
        op.abortaNaFalha = false;
    } else {
        op.recursoFalha = QStringLiteral("efetivarviagem");
        op.textoPendente = QStringLiteral("Efetivando viagem Pendente");
        op.prefixoFalha = QStringLiteral("Atenção! Falha na efetivação da viagem - ");
    }
    // Only 201 counts as success; even a 200 is handled as a refusal. The refusal is shown and the
    // method still returns true, without setting vErro.
    op.leitura = [&](const RespostaChamada& r) -> std::optional<bool> {
        if (r.status == 201)
            return std::nullopt;  // the template's success
        m_.exibirLog(respostaLinhaLog(r.texto), Cor::Vermelho);
        // Only a refusal to put the trip into effect gets a log row here; a refused cancellation
        // is just shown. A refusal answered with 200 is logged as 999, while 404 is logged as 404.
        if (!cancelamento) {
            // A row that records a refusal never shows success.
            const int status = r.status >= 200 && r.status <= 299 ? 999 : r.status;
            m_.vStatusCode = r.status;
            m_.GravarLogIntegracao(ARecurso, 0, op.descricaoLog, r.texto, r.corpo, numeroRomaneio(), status, AIdAPI);
        }
        return true;
    };
    return m_.executar(op, AIdAPI);
}

// Puts an inserted trip into effect. Despite the name, it sends no trip data, only the new status.
bool ViagemTrafegus::AtualizarViagem(const QString& ARecurso, double AIdAPI) {
    return mudarStatusViagem(ARecurso, AIdAPI, false);
}

// Works on the trip id stored on the host row and does not clear it; on success the row's
// monitoring status changes through gravaStatus.
bool ViagemTrafegus::CancelarViagem(const QString& ARecurso, double AIdAPI) {
    return mudarStatusViagem(ARecurso, AIdAPI, true);
}

}  // namespace monitoring
