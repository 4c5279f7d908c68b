#pragma once
// The trip-monitoring form as the route screen drives it for Ravex 2.0: created for a company (and
// an order), its trip panels hidden, shown while one of its entries runs, then shown modally so the
// user reads its log. The form itself comes from the trip-monitoring unit through the factory below.

#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;

class MonitoramentoViagens {
public:
    virtual ~MonitoramentoViagens() = default;
    // pnlRomaneio and pnlOperacoes.
    virtual void ocultaPaineisViagem() = 0;
    virtual void mostra() = 0;
    virtual void oculta() = 0;
    virtual void mostraModal() = 0;
    // The entries: send the order, send the vehicle the vehicles list stands on, import the routes.
    virtual void btnEnviaPedidosClick() = 0;
    virtual void btnEnviaCargaClick() = 0;
    virtual void btnProcessaRetornoClick() = 0;
};

// `dono`: the route screen; `sequencialPedido`: 0 but for the order send.
using FabricaMonitoramentoViagens =
    std::function<std::unique_ptr<MonitoramentoViagens>(QWidget* dono, int codigoEmpresa, qint64 sequencialPedido)>;

// Installs the form's factory; an empty one puts back the stand-in, whose entries refuse with a
// clear message while the library has no trip-monitoring form.
void defineFabricaMonitoramentoViagens(FabricaMonitoramentoViagens fabrica);

// The refusal of a trip-monitoring entry this version does not have yet.
[[noreturn]] void recusaMonitoramentoIndisponivel();

// One hand-over: create, hide the trip panels, show, run `entrada`, hide, show modally; the form
// is released also when a step fails.
void executaMonitoramentoViagens(QWidget* dono, int codigoEmpresa, qint64 sequencialPedido,
                                 const std::function<void(MonitoramentoViagens&)>& entrada);
