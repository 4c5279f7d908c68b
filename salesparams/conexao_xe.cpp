/*
 * Splits the host's text into lines and copies the four known values into DadosConexao. Each
 * working copy is overwritten as soon as it has been used, because it may hold the password. A
 * null text gives empty fields.
 */
#include "conexao_xe.h"

#include <QStringList>

void apagaTexto(QString& texto) {
    // Filling a shared string would first make a private copy and overwrite only that, so here the
    // reference is just dropped.
    if (!texto.isDetached()) {
        texto.clear();
        return;
    }
    texto.fill(QChar(u'\0'));
    texto.clear();
}

void DadosConexao::limpaSenha() { apagaTexto(senha); }

DadosConexao leConexao(const char* texto) {
    DadosConexao dados;
    if (!texto)
        return dados;
    QString todo = QString::fromUtf8(texto);
    QStringList linhas = todo.split(QLatin1Char('\n'));
    apagaTexto(todo);
    bool lidos[4] = {false, false, false, false};
    static const QLatin1String chaves[] = {QLatin1String("SERVER NAME"), QLatin1String("USER NAME"),
                                           QLatin1String("PASSWORD"), QLatin1String("DEFAULT COMPANY")};
    QString* destinos[] = {&dados.servidor, &dados.usuario, &dados.senha, &dados.empresaPadrao};
    for (QString& linha : linhas) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual >= 0) {
            const QStringView chave = QStringView(linha).left(igual);
            for (int i = 0; i < 4; ++i) {
                // lidos makes the first line of a key count, even when its value is empty.
                if (!lidos[i] && chave.compare(chaves[i], Qt::CaseInsensitive) == 0) {
                    *destinos[i] = linha.mid(igual + 1);
                    lidos[i] = true;
                }
            }
        }
        apagaTexto(linha);
    }
    return dados;
}
