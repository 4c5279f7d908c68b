#pragma once
// The progress log of a trip-monitoring run: lines in order, each with its colour. The form
// paints them as they come; tests read them.

#include <QList>
#include <QString>

#include <functional>

namespace monitoring {

// Black: progress; red: failures and rejections; green: successes; highlight: notices.
enum class Cor { Preto, Vermelho, Verde, Destaque };

struct LinhaLog {
    QString texto;
    Cor cor;
    friend bool operator==(const LinhaLog&, const LinhaLog&) = default;
};

class ProgressLog {
public:
    using Ouvinte = std::function<void(const LinhaLog&)>;

    void exibirLog(const QString& texto, Cor cor);
    const QList<LinhaLog>& linhas() const { return linhas_; }
    // Called with each new line (the form paints it and lets the event loop run once).
    void setOuvinte(Ouvinte ouvinte) { ouvinte_ = std::move(ouvinte); }

private:
    QList<LinhaLog> linhas_;
    Ouvinte ouvinte_;
};

}  // namespace monitoring
