// What the SOAP contracts add to a plug-in's load: the whole registration sequence of the units, in
// load order, into fresh registries, against the same registries made and left empty (a library
// registering nothing). Reports the time added per load in milliseconds (target: at most 20) and
// the ratio to the bare registries.
#include "soap/common/registro_contratos.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

void BM_RegistroContratosSoap(benchmark::State& state) {
    DefineNamespacesSoap(namespacesDasConfiguracoes());
    const QStringList unidades = unidadesSoap();
    double nosso = 0, bare = 0;
    int tipos = 0, metodos = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            platform::soap::InvokableRegistry interfaces;
            platform::soap::RemotableTypeRegistry registro;
            const RegistrosSoap r{interfaces, registro, namespacesSoap()};
            for (const QString& u : unidades)
                RegistraUnidadeSoap(u, r);
            tipos = registro.count() - registro.standardTypeCount();
            metodos = 0;
            for (const auto& i : interfaces.entries())
                metodos += int(i.methods.size());
        }
        const double s = t.nsecsElapsed() / 1e9;
        state.SetIterationTime(s);
        nosso += s;
        t.restart();
        {
            platform::soap::InvokableRegistry interfaces;
            platform::soap::RemotableTypeRegistry registro;
            benchmark::DoNotOptimize(registro.count() + interfaces.count());
        }
        bare += t.nsecsElapsed() / 1e9;
    }
    const double n = double(state.iterations());
    state.counters["tipos"] = tipos;
    state.counters["operacoes"] = metodos;
    state.counters["ms_acrescentados"] = n > 0 ? (nosso - bare) / n * 1e3 : 0;
    state.counters["razao_sobre_registros_vazios"] = bare > 0 ? nosso / bare : 0;
}
BENCHMARK(BM_RegistroContratosSoap)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
