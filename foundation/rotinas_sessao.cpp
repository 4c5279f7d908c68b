/*
 * Answers small questions about the database session, such as its user, company, clock, settings
 * and sequence numbers, each with a short query built on the session passed in. Nothing is kept
 * between calls. Values that may be missing go through primeiroValor and come back as an invalid
 * QVariant, while the others read a named field directly. Names that become part of the SQL text
 * are checked as identifiers first, since a column or sequence name cannot be bound as a
 * parameter.
 */
#include "rotinas_sessao.h"

#include "db/db_error.h"
#include "db/identifiers.h"
#include "db/query.h"

using platform::db::Query;
using platform::db::requireIdentifier;

namespace rotinas {

namespace {

constexpr auto kEmpresaAtual = "select TARVO.PKG_TARVO.Get_Empresa EMPRESA from dual";
constexpr auto kDataServidor = "SELECT SYSDATE \"Data\" FROM DUAL";
constexpr auto kUsuarioBanco = "select user \"USER\" from dual";

}  // namespace

// Leaves the query open and positioned, so the caller can still read from it.
QVariant primeiroValor(Query& q) {
    q.Open();
    if (q.IsEmpty() || q.FieldCount() == 0)
        return {};
    return q.Fields(0).Value();
}

QString usuarioBanco(platform::db::Session& session) {
    Query q(&session, QString::fromLatin1(kUsuarioBanco));
    q.Open();
    return q.FieldByName(QStringLiteral("USER")).AsString();
}

QVariant empresaAtual(platform::db::Session& session) {
    Query q(&session, QString::fromLatin1(kEmpresaAtual));
    const QVariant empresa = primeiroValor(q);
    // Without this test a missing company would be converted to the number 0 and look like a real
    // one.
    if (!empresa.isValid())
        return {};
    return QVariant(int(empresa.toLongLong()));
}

QDateTime dataServidor(platform::db::Session& session) {
    Query q(&session, QString::fromLatin1(kDataServidor));
    q.Open();
    return q.FieldByName(QStringLiteral("Data")).AsDateTime();
}

QVariant valorConfiguracao(platform::db::Session& session, const QString& Coluna) {
    Query q(&session, QStringLiteral("SELECT ") + requireIdentifier(Coluna.trimmed()) +
                          QStringLiteral(" FROM TARVO.CONFIG_TARVO"));
    return primeiroValor(q);
}

// Each successful call uses up a number, which a rollback does not give back. ORA-02289 is
// Oracle's code for a sequence that does not exist; other database errors pass through unchanged,
// while the remaining standard exceptions are also reported as a missing sequence.
double proximoSequencial(platform::db::Session& session, const QString& Sequencia) {
    const QString nome = Sequencia.trimmed();
    try {
        Query q(&session, QStringLiteral("SELECT ") + requireIdentifier(nome) +
                              QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.Open();
        return q.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const platform::db::DatabaseError& e) {
        // Any other failure (a database opened read-only) says what it is.
        if (!e.message().contains(QLatin1String("ORA-02289")))
            throw;
        throw platform::Error(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    } catch (const std::exception&) {
        throw platform::Error(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

QString substituiTexto(const QString& Texto, const QString& Procura, const QString& Substituto) {
    // An empty search text would be found at the same position again and again, and the loop would
    // never end.
    if (Procura.isEmpty())
        return Texto;
    QString resultado;
    qsizetype inicio = 0;
    for (qsizetype achado = Texto.indexOf(Procura, inicio, Qt::CaseSensitive); achado >= 0;
         achado = Texto.indexOf(Procura, inicio, Qt::CaseSensitive)) {
        resultado += QStringView(Texto).mid(inicio, achado - inicio);
        resultado += Substituto;
        // The search resumes behind the match in the source text, so "aaa" with "aa" replaced by
        // "b" gives "ba", and a replacement that contains the search text is not expanded again.
        inicio = achado + Procura.size();
    }
    resultado += QStringView(Texto).mid(inicio);
    return resultado;
}

}  // namespace rotinas
