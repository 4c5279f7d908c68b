/*
 * Turns the service's answer into loading lists and linked orders within one import.
 * processaRetorno hands importaEmTransacao two callbacks that share the local `rotas`: the first
 * parses the text into it, the second walks its routes, so parsing has to come first. For each
 * route importaRota takes a sequence number, stores the loading list, links the accepted orders
 * and deletes the list again when none was linked. The member readers throw platform::Error on
 * malformed data, naming the route and order by their positions from 1.
 */
#include "retorno_visilog.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "core/error.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// Goes from the vehicle to its owner and finds the carrier through the entity with the owner's
// CPF/CNPJ. An owner can match several carriers; the ordering puts the lowest sequence first.
constexpr auto kBuscaProprietario = R"(
    SELECT T.SEQUENCIAL_TRANSPORTADORA
      FROM TARVO_FRO.EQUIPAMENTO E
      JOIN TARVO_FRO.PROPRIETARIO P ON P.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO
      JOIN TARVO_VEN.ENTIDADE N ON N.CPF_CNPJ = P.CNPJ_CPF
      JOIN TARVO_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = N.ID_ENTIDADE
     WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO
     ORDER BY T.SEQUENCIAL_TRANSPORTADORA)";

constexpr auto kApagaRomaneio = R"(
    DELETE FROM TARVO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)";

// `onde` names the object in messages: "a rota 2", "o pedido 1 da rota 2".
const Json& membro(const Json& objeto, const char* nome, const QString& onde) {
    // A missing member is an error, but one present with null is returned: texto makes it empty
    // and numero refuses it. The message joins its "n" to `onde`, so "a rota 2" reads "na rota 2".
    const auto it = objeto.find(nome);
    if (it == objeto.end())
        throw platform::Error(QStringLiteral("Falta o membro %1 n%2 da resposta.").arg(QString::fromLatin1(nome), onde));
    return *it;
}

// A text member; a number gives its JSON text, null an empty text.
QString texto(const Json& objeto, const char* nome, const QString& onde) {
    const Json& valor = membro(objeto, nome, onde);
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_number())
        return QString::fromStdString(valor.dump());
    if (valor.is_null())
        return {};
    // Booleans, arrays and objects end here.
    throw platform::Error(QStringLiteral("O membro %1 n%2 da resposta não é um texto.").arg(QString::fromLatin1(nome), onde));
}

// A whole number as the service writes it: 7006.4, 7006.0 or 1e300 are refused.
qint64 numero(const Json& objeto, const char* nome, const QString& onde) {
    const Json& valor = membro(objeto, nome, onde);
    if (!valor.is_number())
        throw platform::Error(QStringLiteral("O membro %1 n%2 da resposta não é um número.").arg(QString::fromLatin1(nome), onde));
    // The parser stores non-negative whole numbers as unsigned 64-bit, so their upper range has to
    // be checked before the signed conversion: 9223372036854775807 passes, 9223372036854775808 is
    // refused instead of turning negative.
    const bool inteiro = valor.is_number_integer() &&
                         (!valor.is_number_unsigned() ||
                          valor.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max()));
    if (!inteiro)
        throw platform::Error(QStringLiteral("O membro %1 n%2 da resposta não é um número inteiro: %3.")
                                  .arg(QString::fromLatin1(nome), onde, QString::fromStdString(valor.dump())));
    return valor.get<qint64>();
}

}  // namespace

ImportadorVisilog::ImportadorVisilog() : ImportadorRotas(FormaPlaca::SemHifenNemBranco, RegistroInconsistencia::Tabela) {
    inconsistenciaSoDia_ = true;
}

double ImportadorVisilog::processaRetorno(const QString& arquivoJSon, int codigo_empresa) {
    Json rotas;
    const auto lista = [&] {
        // With exceptions turned off, malformed text gives a discarded value. That is no array
        // either, so one check covers bad JSON and a valid answer of another shape.
        rotas = Json::parse(arquivoJSon.toStdString(), nullptr, false);
        if (!rotas.is_array())
            throw platform::Error(QStringLiteral("A resposta do serviço Visilog não é uma lista de rotas."));
    };
    const auto leRotas = [&](qint64 idRetorno) {
        int recusados = 0;
        // An error thrown for one route leaves the loop, so the routes after it are not read.
        for (std::size_t r = 0; r < rotas.size(); ++r)
            recusados += importaRota(rotas[r], static_cast<int>(r) + 1, idRetorno, codigo_empresa);
        return recusados;
    };
    // What was linked stays, refused orders and all.
    const auto importacao = importaEmTransacao(codigo_empresa, QStringLiteral("WSVisilog.txt"), lista, leRotas,
                                               [](const Importacao&) { return true; });
    if (!importacao)
        return kRetornoErro;
    if (importacao->recusados > 0) {
        mostraInconsistente();
        return kRetornoInconsistente;
    }
    mostraSucesso();
    // A double holds whole ids exactly up to 2^53.
    return static_cast<double>(importacao->idRetorno);
}

int ImportadorVisilog::importaRota(const Json& rota, int numeroRota, qint64 idRetorno, int empresa) {
    const QString onde = QStringLiteral("a rota %1").arg(numeroRota);
    if (!rota.is_object())
        throw platform::Error(QStringLiteral("A rota %1 da resposta não é um objeto.").arg(numeroRota));
    const QString placa = texto(rota, "ROT_PLACA", onde).trimmed();
    // Taken before the plate is checked because the inconsistency row of a route without plate
    // carries this number too.
    const auto romaneio = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ROMANEIO")));
    if (placa.isEmpty()) {
        registraInconsistencia(romaneio, 0, empresa, QString(),
                               QStringLiteral("Placa não Cadastrada para a Rota: ") + texto(rota, "ROT_CODROTA", onde));
        return 1;
    }

    platform::db::Session& db = DataBase();
    const int veiculo = codigoVeiculo(romaneio, empresa, placa);  // 0 goes on, not counted
    RomaneioRota r;
    r.SEQUENCIAL_ROMANEIO = romaneio;
    r.CODIGO_EMPRESA = empresa;
    r.TIPO_TRANSPORTE = QStringLiteral("TE");
    r.CODIGO_MODALIDADE_FRETE = fretePadrao;  // unchanged: empty stays empty
    r.FRETE = QVariant();
    r.CODIGO_VEICULO = veiculo;
    r.PLACA_VEICULO = placa;
    // Without a vehicle code there is no owner to look up, and the carrier keeps the value a new
    // RomaneioRota has.
    if (veiculo > 0)
        r.SEQUENCIAL_TRANSPORTADORA =
            db.scalar(QString::fromUtf8(kBuscaProprietario), {{QStringLiteral("CODIGO_EQUIPAMENTO"), veiculo}});
    // Stored before it is known whether an order will be accepted; the delete at the end takes the
    // row back if none was.
    gravaRomaneio(r);

    int recusados = 0, vinculados = 0;
    const Json& pedidos = membro(rota, "ROT_LISTPED", onde);
    // A value that is no array, such as null, counts as a route without orders: nothing is refused
    // and the loading list is deleted below. A missing member has already thrown.
    if (pedidos.is_array()) {
        // Refused orders count in the total too. With 5 orders, sequence 1 gets position 5 and
        // sequence 5 gets position 1; if the order at position 3 is refused, 3 stays free.
        const auto total = static_cast<qint64>(pedidos.size());
        for (std::size_t i = 0; i < pedidos.size(); ++i) {
            const Json& item = pedidos[i];
            const QString doPedido = QStringLiteral("o pedido %1 da rota %2").arg(i + 1).arg(numeroRota);
            if (!item.is_object())
                throw platform::Error(QStringLiteral("O pedido %1 da rota %2 da resposta não é um objeto.").arg(i + 1).arg(numeroRota));
            const qint64 pedido = numero(item, "PED_DOC", doPedido);
            // The last delivery is loaded first.
            const qint64 posicao = total - numero(item, "PED_ROTA_SEQ", doPedido) + 1;
            const qint64 rotaVisilog = numero(item, "PED_ROTA", doPedido);
            // All three numbers are read before this test, so a malformed one stops the import
            // even for an order that would be refused.
            if (!pedidoAceito(romaneio, situacaoPedido(pedido, empresa), pedido, empresa, placa)) {
                ++recusados;
                continue;
            }
            PedidoRota p;
            p.SEQUENCIAL_PEDIDO = pedido;
            p.PLACA = placa;
            p.ORDEM_CARREGAMENTO = posicao;
            p.CODIGO_ROTA_VISILOG = rotaVisilog;
            p.ordemCarregamentoPedido = posicao;
            vinculaPedido(idRetorno, empresa, romaneio, p);
            ++vinculados;
        }
    }
    if (vinculados == 0)
        db.execute(QString::fromUtf8(kApagaRomaneio), {{QStringLiteral("SEQUENCIAL_ROMANEIO"), romaneio}});
    return recusados;
}
