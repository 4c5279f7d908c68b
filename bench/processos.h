#pragma once
// Whole-process measurements: a program of ours against a plain program doing the same work, run
// in turns on the same input, each side's output checked before its time counts. Any failure of
// either side fails the benchmark and the program's exit code.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// One run of a program to its end.
struct Execucao {
    int codigo = -1;
    QByteArray saida;
    QByteArray erro;
    double segundos = 0;
    bool ok() const { return codigo == 0; }
};

// The environment of every side: no display, the runtime folder tarvo-host would make for itself.
inline QProcessEnvironment ambienteSemTela() {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (ambiente.value(QStringLiteral("XDG_RUNTIME_DIR")).isEmpty()) {
        const QString pasta = QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta);
    }
    return ambiente;
}

inline Execucao executa(const QString& programa, const QStringList& argumentos,
                        const QProcessEnvironment& ambiente = ambienteSemTela()) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    QElapsedTimer t;
    t.start();
    p.start(programa, argumentos);
    Execucao e;
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1)) {
        e.erro = p.errorString().toUtf8();
        return e;
    }
    e.segundos = double(t.nsecsElapsed()) / 1e9;
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.saida = p.readAllStandardOutput();
    e.erro += p.readAllStandardError();
    return e;
}

// The program beside the benchmark (build/bin).
inline QString aoLado(const QString& nome) { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome; }

inline bool& houveFalha() {
    static bool falha = false;
    return falha;
}

// Marks the benchmark failed: the run goes on with the others, the exit code says it.
inline void falha(benchmark::State& state, const QString& motivo) {
    houveFalha() = true;
    state.SkipWithError(motivo.toUtf8().constData());
}

// The times of each side, paired by turn; the ratio of the medians.
class Pares {
public:
    void soma(double nosso, double base) {
        nossos_.push_back(nosso);
        bases_.push_back(base);
    }
    double razao() const {
        const double b = mediana(bases_);
        return b > 0 ? mediana(nossos_) / b : 0;
    }
    double medianaNossa() const { return mediana(nossos_); }
    double medianaBase() const { return mediana(bases_); }
    // Each side's median (seconds times `escala`, its name ending in `_unidade`) and the ratio.
    void publica(benchmark::State& state, const std::string& nosso, const std::string& base,
                 const std::string& unidade = "s", double escala = 1) const {
        state.counters[nosso + "_" + unidade] = medianaNossa() * escala;
        state.counters[base + "_" + unidade] = medianaBase() * escala;
        state.counters["razao_sobre_" + base] = razao();
    }

private:
    static double mediana(std::vector<double> v) {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::vector<double> nossos_, bases_;
};

// The main of a whole-process benchmark: exit code 1 when any side failed.
inline int rodaMedicoes(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return houveFalha() ? 1 : 0;
}

}  // namespace bench
