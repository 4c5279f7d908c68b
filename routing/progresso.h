#pragma once
// How a long run of the route screen tells its progress: the writers get one of these, the screen
// passes its progress panel.

#include <QString>

class Progresso {
public:
    virtual ~Progresso() = default;
    // Shows the bar from 0 to `total` with `texto` under it.
    virtual void inicia(int total, const QString& texto) = 0;
    // One step done; an empty `texto` keeps the last one.
    virtual void avanca(const QString& texto = {}) = 0;
    // Puts the bar at `posicao`; an empty `texto` keeps the last one.
    virtual void posiciona(int posicao, const QString& texto = {}) = 0;
    virtual void termina() = 0;
};
