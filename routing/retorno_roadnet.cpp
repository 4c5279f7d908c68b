/*
 * Turns the lines of a Roadnet file into order links, opening a loading list whenever the route
 * number differs from the line before. The base importer reads the file, runs the line reader
 * inside its transaction and decides the outcome from the count it gives back. A malformed field
 * throws and ends the import at once, while a refused order is only counted, so the remaining
 * lines are still checked and listed.
 */
#include "retorno_roadnet.h"

#include "U_RotinasBanco.h"

#include "core/error.h"

#include <QDate>

namespace {

// Field `n` (from 1) of the line, trimmed; empty when the line has fewer.
QString campo(const QStringList& campos, int n) { return n <= campos.size() ? campos[n - 1].trimmed() : QString(); }

// The date is only checked, not stored; "2024-02-30" has the right shape but still throws.
void verificaData(const QString& texto) {
    if (!QDate::fromString(texto, QStringLiteral("yyyy-MM-dd")).isValid())
        throw platform::Error(QStringLiteral("'") + texto + QStringLiteral("' não é uma data válida."));
}

}  // namespace

ImportadorRoadnet::ImportadorRoadnet() : ImportadorRotas(FormaPlaca::SemHifenNemBranco, RegistroInconsistencia::Memoria) {}

double ImportadorRoadnet::processaRetorno(const QString& caminho, int codigo_empresa) {
    const int empresa = codigo_empresa;
    const auto leLinhas = [&](const QStringList& linhas, qint64 idRetorno) {
        int inconsistencias = 0;
        const QString frete = modalidadeFrete();
        qint64 romaneio = 0, rotaAnterior = 0;
        int veiculo = 0;
        for (int n = 0; n < linhas.size(); ++n) {
            if (linhas[n].isEmpty())
                throw platform::Error(QStringLiteral("A linha %1 do arquivo está vazia.").arg(n + 1));
            const QStringList campos = linhas[n].split(QLatin1Char(';'));
            const QString placa = campo(campos, 1);
            // numeroArquivo takes only "." as decimal mark: "12,5" becomes 12.5, while "1.234,5"
            // turns into "1.234.5" and throws.
            const double distancia = numeroArquivo(QString(campo(campos, 2)).replace(QLatin1Char(','), QLatin1Char('.')));
            const qint64 posicao = inteiroArquivo(campo(campos, 3));
            verificaData(campo(campos, 4));
            const qint64 pedido = inteiroArquivo(campo(campos, 5));
            const qint64 rota = inteiroArquivo(campo(campos, 6));

            // The first line always starts a route, whatever its number.
            if (n == 0 || rota != rotaAnterior) {
                // Key 3 then holds the orders of the current route only.
                LimpaClausulaIn(3);
                // Drawn before the row is written because codigoVeiculo needs the number to record
                // a missing vehicle.
                romaneio = static_cast<qint64>(ProximoSequencial(QStringLiteral("TARVO_VEN.SQ_ROMANEIO")));
                veiculo = codigoVeiculo(romaneio, empresa, placa);
                RomaneioRota r;
                r.SEQUENCIAL_ROMANEIO = romaneio;
                r.CODIGO_EMPRESA = empresa;
                r.CODIGO_MODALIDADE_FRETE = frete;
                r.KM_FINAL = distancia;
                r.VALOR_PEDAGIO = 0;
                if (veiculo > 0)
                    r.CODIGO_VEICULO = veiculo;
                gravaRomaneio(r);
                rotaAnterior = rota;
            }

            const SituacaoPedido s = situacaoPedido(pedido, empresa);
            // The order is tested first, so its own problem is listed even when the route has no
            // vehicle.
            if (!pedidoAceito(romaneio, s, pedido, empresa, placa) || veiculo < 1) {
                ++inconsistencias;
                continue;
            }
            PedidoRota p;
            p.SEQUENCIAL_PEDIDO = pedido;
            p.PLACA = placa;
            p.ORDEM_CARREGAMENTO = posicao;
            p.ordemCarregamentoPedido = posicao;
            p.ordemEntregaPedido = posicao;
            vinculaPedido(idRetorno, empresa, romaneio, p);
        }
        return inconsistencias;
    };
    return importaArquivo(caminho, empresa, leLinhas);
}
