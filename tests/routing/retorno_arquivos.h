/*
 * Builds the fixed-width text of return files, so that a test states values rather than column
 * positions. esq and dir bring each value to its width, the line builders join the pieces in
 * column order, and gravaArquivoRetorno turns the finished lines into a file. A change to one
 * width moves every column behind it.
 */
#pragma once
// Lines of PathFind return files for tests: a route header and order lines of both layouts.

#include "text/windows1252.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace testrouting {

inline QString esq(const QString& t, int n) { return t.leftJustified(n, QLatin1Char(' '), true); }
// An over-long value loses its right end here too, so a number that is too wide keeps its first
// digits.
inline QString dir(const QString& t, int n) { return t.rightJustified(n, QLatin1Char(' '), true); }

// The widths 7, 8, 9, 2, 49, 8 and 7 add up to 90.
inline QString cabecalho(const QString& placa, const QString& distancia = QStringLiteral("125.5"),
                  const QString& pedagio = QStringLiteral("45.90"), const QString& entregas = QStringLiteral("02")) {
    return esq(QStringLiteral("HEADER"), 7) + esq(placa, 8) + QString(9, QLatin1Char(' ')) + esq(entregas, 2) +
           QString(49, QLatin1Char(' ')) + dir(distancia, 8) + dir(pedagio, 7);
}

// The order number starts at column 43, counted from 0, and takes 15.
inline QString pedidoClassico(const QString& placa, int posicao, qint64 pedido, int cliente = 101,
                       const QString& latitude = QStringLiteral("-16.68"), const QString& longitude = QStringLiteral("-49.25")) {
    return esq(QStringLiteral("ITEM"), 7) + esq(placa, 8) + QLatin1Char(' ') + dir(QString::number(posicao), 3) +
           dir(QString::number(cliente), 15) + QString(9, QLatin1Char(' ')) + dir(QString::number(pedido), 15) +
           QString(3, QLatin1Char(' ')) + dir(latitude, 10) + QLatin1Char(' ') + dir(longitude, 10);
}

inline QString pedidoMonitorado(const QString& idRota, const QString& placa, int posicao, qint64 pedido,
                         const QString& poi = QStringLiteral("POI-1")) {
    return esq(QStringLiteral("R-77"), 9) + esq(idRota, 25) + esq(placa, 8) + QLatin1Char(' ') +
           dir(QString::number(posicao), 3) + dir(QStringLiteral("101"), 15) + QString(9, QLatin1Char(' ')) +
           dir(QString::number(pedido), 15) + QLatin1Char(' ') + esq(poi, 15) + QString(3, QLatin1Char(' ')) +
           dir(QStringLiteral("-16.68"), 10) + QLatin1Char(' ') + dir(QStringLiteral("-49.25"), 10);
}

// Writes the lines as the planner does (Windows-1252, CR LF); gives the bytes written.
inline QByteArray gravaArquivoRetorno(const QString& caminho, const QStringList& linhas) {
    const QByteArray bytes = platform::text::toCrLfLines(linhas);
    QFile f(caminho);
    // A failed open and a short write both give an empty array.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return bytes;
}

}  // namespace testrouting
