#pragma once
// The Ravex 2.0 vehicle send without a screen: registers the vehicle's fleet type where it has no
// Ravex id, looks up the vehicle's owner (the carrier) by its tax number, and registers the
// vehicle while Ravex does not know its carrier; the ids Ravex returns go back into the fleet rows.

#include "monitoramento_viagens.h"

#include "db/query.h"

#include <functional>

namespace monitoring {

// CODIGO of the route screen's current vehicle row; throws when the screen has no vehicles list.
using LeituraVeiculoTela = std::function<double()>;

class EnvioCargaRavex {
public:
    EnvioCargaRavex(MonitoramentoViagens& m, LeituraVeiculoTela veiculoTela);

    // Gate, authentication, then the fleet type, the carrier lookup and the vehicle.
    void OperacaoEnviaCarga(const QString& AIntegracao, double AIdAPI);

    bool enviarTipoVeiculo(double AIdAPI);
    // True also when Ravex does not know the carrier (vExisteTransportadora false then).
    bool localizarTransportadora(double AIdAPI);
    bool enviarVeiculoRavex(double AIdAPI);
    bool alterarVeiculoRavex(double AIdAPI);

    // The carrier was found by the last lookup.
    bool vExisteTransportadora = false;

    // The current vehicle (parameter CODIGO_EQUIPAMENTO) with its fleet type and owner.
    platform::db::Query Q_TipoVeiculo;
    platform::db::Query Q_Veiculo;

private:
    void abre(platform::db::Query& q);

    MonitoramentoViagens& m_;
    LeituraVeiculoTela veiculoTela_;
    double codigoEquipamento_ = 0;
};

}  // namespace monitoring
