#include "monitoramento_viagens.h"

#include "core/error.h"

#include <QString>

namespace {

// Stands in for the trip-monitoring form until the library has it.
class MonitoramentoIndisponivel : public MonitoramentoViagens {
public:
    void ocultaPaineisViagem() override {}
    void mostra() override {}
    void oculta() override {}
    void mostraModal() override {}
    void btnEnviaPedidosClick() override { recusaMonitoramentoIndisponivel(); }
    void btnEnviaCargaClick() override { recusaMonitoramentoIndisponivel(); }
    void btnProcessaRetornoClick() override { recusaMonitoramentoIndisponivel(); }
};

// A local static is built at its first use, so a factory can be installed even during another
// unit's static initialization.
FabricaMonitoramentoViagens& fabrica() {
    static FabricaMonitoramentoViagens f;
    return f;
}

}  // namespace

void recusaMonitoramentoIndisponivel() {
    throw platform::Error(QStringLiteral(
        "A integração com o monitoramento de viagens (Ravex 2.0) ainda não está disponível nesta versão."));
}

void defineFabricaMonitoramentoViagens(FabricaMonitoramentoViagens f) { fabrica() = std::move(f); }

void executaMonitoramentoViagens(QWidget* dono, int codigoEmpresa, qint64 sequencialPedido,
                                 const std::function<void(MonitoramentoViagens&)>& entrada) {
    std::unique_ptr<MonitoramentoViagens> form = fabrica() ? fabrica()(dono, codigoEmpresa, sequencialPedido)
                                                           : std::make_unique<MonitoramentoIndisponivel>();
    form->ocultaPaineisViagem();
    form->mostra();
    entrada(*form);
    form->oculta();
    form->mostraModal();
}
