/*
 * Sends the vehicle of the screen's current row to Ravex as a chain of requests, each built from
 * an open row and run by MonitoramentoViagens::executar. OperacaoEnviaCarga drives it: abre loads
 * the vehicle into Q_TipoVeiculo, whose row decides on the fleet type's send, then into Q_Veiculo,
 * whose row feeds the vehicle's bodies. The steps share codigoEquipamento_, the two queries and
 * vExisteTransportadora, so they depend on the order of its calls. A caller that runs one step
 * alone has to open the queries it reads first.
 */
#include "envio_carga_ravex.h"

#include "operacao_ravex.h"
#include "textos.h"

#include "U_Datamodule_Library.h"

using platform::db::Query;

namespace monitoring {

namespace {

// A vehicle without fleet type or owner gives no row. The tare is the largest of the fleet type.
constexpr auto kTipoVeiculo = R"(
    SELECT P.CNPJ_CPF, P.ID_INTEGRACAO_RAVEX TRANSPORTADORID, T.ID_INTEGRACAO_RAVEX TIPOVEICULOID,
           T.ID_INTEGRACAO_RAVEX, E.NUMERO_PATRIMONIO FROTA, E.NUMERO_PLACA, T.CAPACIDADE_KG PESO,
           T.CAPACIDADE_M3 CUBAGEM,
           (SELECT MAX(F.TARA_KG) FROM TARVO_FRO.V_EQUIPAMENTO F WHERE F.CODIGO_TIPO = T.CODIGO_TIPO) TARA,
           T.CODIGO_TIPO, P.DESCRICAO NOME, P.CODIGO_PROPRIETARIO
      FROM TARVO_FRO.V_EQUIPAMENTO E
      JOIN TARVO_FRO.TIPO_FROTA T ON T.CODIGO_TIPO = E.CODIGO_TIPO
      JOIN TARVO_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
     WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO)";

// Axles: 2 for the wheel types 02 and 05, else 3.
constexpr auto kVeiculo = R"(
    SELECT P.ID_INTEGRACAO_RAVEX TRANSPORTADORID, P.ID_INTEGRACAO_RAVEX, T.ID_INTEGRACAO_RAVEX TIPOVEICULOID,
           E.NUMERO_PATRIMONIO FROTA, E.NUMERO_PLACA PLACA, T.CAPACIDADE_KG PESO, T.CAPACIDADE_M3 CUBAGEM,
           E.TARA_KG TARA,
           CASE WHEN TRIM(E.TIPO_RODADO) IN ('2', '02', '5', '05') THEN 2 ELSE 3 END TIPO_RODADO,
           P.CODIGO_PROPRIETARIO, P.CNPJ_CPF, E.CODIGO_EQUIPAMENTO, E.ID_INTEGRACAO_RAVEX EQUIPAMENTOID
      FROM TARVO_FRO.V_EQUIPAMENTO E
      JOIN TARVO_FRO.TIPO_FROTA T ON T.CODIGO_TIPO = E.CODIGO_TIPO
      JOIN TARVO_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
     WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO)";

double numero(const Query& q, const char16_t* nome) { return q.FieldByName(QString::fromUtf16(nome)).AsFloat(); }

// The texts of the vehicle's register and change, whose returned id is also the row's description.
Operacao operacaoVeiculo(const TextosOperacao& t, Json corpo, double codigoEquipamento) {
    Operacao op = operacaoRavex(t, std::move(corpo),
                                idRavex("TARVO_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO", codigoEquipamento),
                                textoNumero(codigoEquipamento));
    op.campoDescricao = QStringLiteral("data");
    return op;
}

}  // namespace

// Both queries only get their SQL here and are opened by abre. m is kept as a reference, so it has
// to outlive this object.
EnvioCargaRavex::EnvioCargaRavex(MonitoramentoViagens& m, LeituraVeiculoTela veiculoTela)
    : Q_TipoVeiculo(&DataBase(), QString::fromUtf8(kTipoVeiculo)),
      Q_Veiculo(&DataBase(), QString::fromUtf8(kVeiculo)),
      m_(m),
      veiculoTela_(std::move(veiculoTela)) {}

// Closing first makes the select run again with the current code, so ids written since the last
// opening are seen. codigoEquipamento_ has to be set before; it starts as 0.
void EnvioCargaRavex::abre(Query& q) {
    q.Close();
    q.setParam(QStringLiteral("CODIGO_EQUIPAMENTO"), chave(codigoEquipamento_));
    q.Open();
}

void EnvioCargaRavex::OperacaoEnviaCarga(const QString& AIntegracao, double AIdAPI) {
    // Read once, so both selects ask for the same vehicle even if the screen moves to another row
    // meanwhile. The reader throws when the screen has no vehicles list, and here that happens
    // before any check or request.
    codigoEquipamento_ = veiculoTela_();
    if (!m_.ValidaParametrizacao(AIntegracao, AIdAPI) || !m_.Autenticacao(QStringLiteral("Authenticate"), AIdAPI))
        return;
    abre(Q_TipoVeiculo);
    // An unknown vehicle code ends here as well. Q_Veiculo has the same joins and filter, so this
    // one test covers both selects.
    if (Q_TipoVeiculo.IsEmpty()) {
        m_.exibirLog(QStringLiteral("Atenção! Veículo ") + textoNumero(codigoEquipamento_) +
                         QStringLiteral(" sem tipo de frota ou proprietário, verifique o cadastro."),
                     Cor::Vermelho);
        return;
    }
    if (nulo(Q_TipoVeiculo, u"ID_INTEGRACAO_RAVEX"))
        enviarTipoVeiculo(AIdAPI);
    // Read after the type's send, so it carries the type's new id.
    abre(Q_Veiculo);
    // Cleared because the member outlives a run: with no tax number the lookup is skipped, and a
    // true left by the previous vehicle would then hold back this one's register.
    vExisteTransportadora = false;
    if (!nulo(Q_TipoVeiculo, u"CNPJ_CPF")) {
        if (!localizarTransportadora(AIdAPI))
            return;
        if (!vExisteTransportadora)
            m_.exibirLog(QStringLiteral("Transportadora não localizada"), Cor::Destaque);
    }
    // The id test keeps a vehicle that is already registered from being sent again. With no tax
    // number the flag is still false here, so such a vehicle depends on that test alone.
    if (!vExisteTransportadora && nulo(Q_Veiculo, u"EQUIPAMENTOID"))
        enviarVeiculoRavex(AIdAPI);
}

// Works on the row Q_TipoVeiculo is open on. The id goes into the TIPO_FROTA row of CODIGO_TIPO,
// not into the vehicle, which is why Q_Veiculo reads it through its join.
bool EnvioCargaRavex::enviarTipoVeiculo(double AIdAPI) {
    const Query& q = Q_TipoVeiculo;
    Json corpo;
    corpo["nome"] = jsonTexto(campo(q, u"NOME"));
    corpo["peso"] = jsonTexto(campo(q, u"PESO"));
    corpo["cubagem"] = jsonTexto(campo(q, u"CUBAGEM"));
    corpo["tara"] = jsonTexto(campo(q, u"TARA"));
    corpo["descricao"] = "";
    corpo["ehCavalo"] = false;
    const double tipo = numero(q, u"CODIGO_TIPO");
    const Operacao op = operacaoRavex(
        {"enviarTipoVeiculo", QStringLiteral("Enviando Tipo Veículo..."), QStringLiteral("Tipo Veículo enviado com sucesso..."),
         "Envio de Tipo Veículo Concluído", "Envio de Tipo Veículo Pendente", "Atenção! Falha no Envio do Tipo Veículo - "},
        corpo, idRavex("TARVO_FRO.TIPO_FROTA", "CODIGO_TIPO", tipo), textoNumero(tipo));
    return m_.executar(op, AIdAPI);
}

// Needs both queries open on the same vehicle: the owner's code comes from Q_Veiculo, the tax
// number from Q_TipoVeiculo. The outcome goes into vExisteTransportadora; the return value is true
// either way.
bool EnvioCargaRavex::localizarTransportadora(double AIdAPI) {
    const double proprietario = numero(Q_Veiculo, u"CODIGO_PROPRIETARIO");
    Operacao op = operacaoRavex(
        {"localizarTransportadora", QStringLiteral("Localizando Transportadora..."),
         QStringLiteral("Atualização Transportadora enviado com sucesso..."), "", "Consulta de Transportadora Pendente",
         "Atenção! Falha na Consulta da Transportadora - "},
        Json(), idRavex("TARVO_FRO.PROPRIETARIO", "CODIGO_PROPRIETARIO", proprietario, "id"), textoNumero(proprietario));
    op.metodo = QByteArrayLiteral("GET");
    op.corpo.reset();
    op.endereco = RegraEndereco::anexar(campo(Q_TipoVeiculo, u"CNPJ_CPF"));
    op.campoDescricao = QStringLiteral("id");
    // Any answer but a success means Ravex does not know the carrier.
    op.semSucessoRetornaFalso = true;
    vExisteTransportadora = m_.executar(op, AIdAPI);
    return true;
}

bool EnvioCargaRavex::enviarVeiculoRavex(double AIdAPI) {
    const Query& q = Q_Veiculo;
    Json corpo;
    corpo["transportadoraId"] = jsonTexto(campo(q, u"TRANSPORTADORID"));
    corpo["tipoVeiculoId"] = jsonTexto(campo(q, u"TIPOVEICULOID"));
    corpo["frota"] = jsonTexto(campo(q, u"FROTA"));
    corpo["placa"] = jsonTexto(campo(q, u"PLACA"));
    corpo["peso"] = jsonTexto(textoPonto(campo(q, u"PESO")));
    corpo["cubagem"] = jsonTexto(campo(q, u"CUBAGEM"));
    corpo["tara"] = jsonTexto(textoPonto(campo(q, u"TARA")));
    // Already the axle count, not the wheel type: the select turns 02 into 2 and 03, or an empty
    // type, into 3.
    corpo["eixos"] = jsonTexto(campo(q, u"TIPO_RODADO"));
    corpo["spot"] = false;
    corpo["estrangeiro"] = false;
    const Operacao op = operacaoVeiculo({"enviarVeiculo", QStringLiteral("Enviando Veículo"),
                                         QStringLiteral("Veículo enviado com sucesso..."), "", "Envio de Veículo Pendente",
                                         "Atenção! Falha no Envio do Veículo - "},
                                        corpo, numero(q, u"CODIGO_EQUIPAMENTO"));
    return m_.executar(op, AIdAPI);
}

// Needs Q_Veiculo open on a vehicle that has its Ravex id, since the address is built from it.
// Carrier and plate are left out of the body, so a change of either isn't sent by this method.
bool EnvioCargaRavex::alterarVeiculoRavex(double AIdAPI) {
    const Query& q = Q_Veiculo;
    Json corpo;
    corpo["tipoVeiculoId"] = jsonTexto(campo(q, u"TIPOVEICULOID"));
    corpo["frota"] = jsonTexto(campo(q, u"FROTA"));
    corpo["peso"] = jsonTexto(campo(q, u"PESO"));
    corpo["cubagem"] = jsonTexto(campo(q, u"CUBAGEM"));
    corpo["tara"] = jsonTexto(campo(q, u"TARA"));
    corpo["spot"] = true;
    Operacao op = operacaoVeiculo({"alterarVeiculoRavex", QStringLiteral("Enviando Atualização Veículo..."),
                                   QStringLiteral("Veículo enviado com sucesso..."), "", "Atualização de Veículo Pendente",
                                   "Atenção! Falha na Atualização do Veículo - "},
                                  corpo, numero(q, u"CODIGO_EQUIPAMENTO"));
    op.metodo = QByteArrayLiteral("PUT");
    op.endereco = RegraEndereco::anexar(campo(q, u"EQUIPAMENTOID"));
    return m_.executar(op, AIdAPI);
}

}  // namespace monitoring
