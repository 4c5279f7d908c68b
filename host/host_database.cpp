/*
 * Creates, fills and opens the host's database. A demo database is built by createDemoDatabase
 * under a temporary name, filled by the caller's function and renamed only when complete, so a
 * failed run leaves no half-made file under the real name. The demo data goes in as one
 * transaction: dated scripts shifted to the wanted day, then parameter defaults and painted logos
 * for the rows just inserted. All sessions are opened through openWith, which registers the server
 * routines and the login check beforehand.
 */
#include "host/host_database.h"
#include "host/user_model.h"

#include "core/error.h"

#include "catalogo_parametros.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <iterator>

// Generated from host/schema/*.sql and host/demo/*.sql.
extern const char* hostSchemaSql();
extern const char* hostIntegracaoSchemaSql();
extern const char* hostDemoSql();
extern const char* hostIntegracaoDemoSql();

namespace host {

namespace {

using platform::db::Session;

// Up to two initials of a company name, skipping connectives and company suffixes.
QString initials(const QString& razaoSocial) {
    // Compared with words already in upper case. "Transportes do Vale Ltda" gives "TV": DO is
    // skipped, and the second letter ends the search.
    static const QStringList skipped{QStringLiteral("DE"),   QStringLiteral("DA"),  QStringLiteral("DO"),
                                     QStringLiteral("DAS"),  QStringLiteral("DOS"), QStringLiteral("E"),
                                     QStringLiteral("LTDA"), QStringLiteral("S/A"), QStringLiteral("SA"),
                                     QStringLiteral("ME"),   QStringLiteral("EPP")};
    QString result;
    for (const QString& word : razaoSocial.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A lone dash ends the name proper: "Alfa - Filial Sul" gives only "A".
        if (word == QLatin1String("-"))
            break;
        if (!word.at(0).isLetter() || skipped.contains(word))
            continue;
        result += word.at(0);
        if (result.size() == 2)
            break;
    }
    return result;
}

// A PNG logo: a rounded badge in a colour of the company's own with its initials.
QByteArray paintLogo(int codigoEmpresa, const QString& razaoSocial) {
    static const QColor colours[] = {QColor(0x8b, 0x1a, 0x1a), QColor(0x1f, 0x4e, 0x79), QColor(0x2e, 0x6b, 0x30)};
    // The unsigned conversion keeps the index in range even for a negative code. Code 4 takes the
    // second colour, and codes three apart share one.
    const QColor colour = colours[static_cast<unsigned>(codigoEmpresa) % std::size(colours)];
    QImage image(240, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, so the drawing is finished
        // by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(image.rect()).adjusted(6, 6, -6, -6), 24, 24);
        painter.setBrush(colour.lighter(160));
        painter.drawEllipse(QPointF(200, 30), 14, 14);
        // Text needs the font database, which only a GUI application has.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QFont font(QStringLiteral("Sans Serif"));
            font.setPixelSize(64);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(image.rect(), Qt::AlignCenter, initials(razaoSocial));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Works on the companies already in the table, so it must run after the script that inserts them.
void writeLogos(Session& session) {
    const auto empresas =
        session.run(QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM TARVO_FIS.EMPRESA ORDER BY CODIGO_EMPRESA"));
    for (const auto& empresa : empresas.rows) {
        const auto codigo = empresa.value(0).toLongLong();
        session.execute(QStringLiteral("UPDATE TARVO_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = :EMPRESA"),
                        {{QStringLiteral("LOGOTIPO"), paintLogo(static_cast<int>(codigo), empresa.value(1).toString())},
                         {QStringLiteral("EMPRESA"), codigo}});
    }
}

// The demo script with its date literals (DATE 'yyyy-mm-dd', TIMESTAMP 'yyyy-mm-dd hh:mm:ss') moved by `days`.
// The demo companies' parameter rows hold a new row's values wherever the demo sets none.
void completeParameterRows(Session& session) {
    QStringList assignments;
    platform::db::Params params;
    for (const auto& [column, value] : catalogo_parametros::valoresPadrao()) {
        // Columns without a default value, and those the catalogue does not count as part of the
        // row, stay out of the statement.
        if (value.isNull() || !catalogo_parametros::colunaLinha(column))
            continue;
        // The column name serves as field and as parameter name, and NVL keeps a value that is
        // already there. With no WHERE clause, one statement covers all the rows.
        assignments << QStringLiteral("%1 = NVL(%1, :%1)").arg(column);
        params.set(column, value);
    }
    session.execute(QStringLiteral("UPDATE TARVO_VEN.PARAMETROS SET ") + assignments.join(QStringLiteral(", ")), params);
}

QString demoScript(qint64 days) {
    const QString script = QString::fromUtf8(hostDemoSql());
    if (days == 0)
        return script;
    // Only the digits of the date are replaced, so the keyword, the quotes and a time of day
    // survive. Moved by 10 days, DATE '2024-03-01' becomes DATE '2024-03-11'. The word boundary
    // keeps the tail of a longer word such as UPDATE from matching.
    static const QRegularExpression literal(QStringLiteral("\\b(DATE|TIMESTAMP) '(\\d{4}-\\d{2}-\\d{2})"));
    QString moved;
    qsizetype from = 0;
    for (auto it = literal.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QDate date = QDate::fromString(m.captured(2), Qt::ISODate);
        moved += QStringView(script).mid(from, m.capturedStart(2) - from);
        moved += date.addDays(days).toString(Qt::ISODate);
        from = m.capturedEnd(2);
    }
    // The text after the last date, or the whole script when it has none.
    moved += QStringView(script).mid(from);
    return moved;
}

}  // namespace

// Expects a database without these tables. The parameter table comes from the catalogue and not
// from a script, so its columns follow the catalogue that also supplies the defaults.
void installSchema(Session& session) {
    session.runScript(QString::fromUtf8(hostSchemaSql()));
    session.execute(catalogo_parametros::ddlTabela());
    session.runScript(QString::fromUtf8(hostIntegracaoSchemaSql()));
}

// The day from which the shift is counted: installing for this very day leaves the script
// unchanged.
QDate demoReferenceDay() { return QDate(2024, 3, 5); }

void installDemoData(Session& session, const QDate& day) {
    session.begin();
    try {
        // Only this script is moved; for 15 March 2024 the shift is 10 days. The integration
        // script runs as written.
        session.runScript(demoScript(demoReferenceDay().daysTo(day)));
        session.runScript(QString::fromUtf8(hostIntegracaoDemoSql()));
        // This step and the logos update rows, so they must follow the scripts. Being inside the
        // transaction, they are undone with the rest on an error.
        completeParameterRows(session);
        writeLogos(session);
        session.commit();
    } catch (...) {
        session.rollback();
        throw;
    }
}

// The session makes its connection's copies of the session-private tables itself when it opens.
// Every session of the process, the plug-ins' own connections too, finds the host's routines.
namespace {

std::unique_ptr<Session> openWith(Session::Options options) {
    // Both registrations come before the session is constructed, so it can use them from the
    // start.
    Session::setServerRoutines(registerRoutines);
    users::installLoginCheck();
    return std::make_unique<Session>(options);
}

}  // namespace

// Sets no required table, which is what lets createDemoDatabase open a file that does not exist
// yet.
std::unique_ptr<Session> openSession(const QString& file, const QString& sequenceFile) {
    Session::Options options;
    options.file = file;
    options.sequenceFile = sequenceFile;
    return openWith(options);
}

std::unique_ptr<Session> openHostDatabase(const QString& file) {
    Session::Options options;
    options.file = file;
    // A file without this table is refused with the message prepared below.
    options.requiredTable = QStringLiteral("TARVO_FIS__EMPRESA");
    options.refusal = notHostDatabase(file);
    return openWith(options);
}

QString notHostDatabase(const QString& file) {
    return QStringLiteral("O arquivo %1 não é um banco de dados do host, ou está incompleto; nada foi alterado. "
                          "Para começar de novo, crie o banco de demonstração num arquivo novo: "
                          "tarvo-host --db ARQUIVO --init-demo.")
        .arg(file);
}

// A missing or zero-length file counts as free, and so does one holding only the session's own
// tables. Anything else is refused before a file is touched.
void createDemoDatabase(const QString& file, const std::function<void(Session&)>& fill) {
    if (QFileInfo(file).size() > 0) {
        const auto tables = Session::tableNames(file);
        const QStringList sessionOnly{QStringLiteral("DUAL"), QStringLiteral("ORA_TEMPORARY_DDL"),
                                      QStringLiteral("ORA_SEQUENCES")};
        const bool empty = tables && std::all_of(tables->cbegin(), tables->cend(),
                                                 [&](const QString& t) { return sessionOnly.contains(t); });
        // Either the table list could not be had, or there are tables without the one that marks a
        // host database. A file with the marker and further tables gets the other message, about
        // not being empty.
        if (!tables || (!empty && !tables->contains(QLatin1String("ORA_TEMPORARY_DDL"))))
            throw platform::Error(notHostDatabase(file));
        if (!empty)
            throw platform::Error(QStringLiteral("O banco de dados %1 não está vazio; nada foi alterado. Para começar "
                                                 "de novo, apague-o e rode --init-demo outra vez.")
                                      .arg(file));
    }
    const QString part = file + QStringLiteral(".init");
    // The empty suffix stands for the database file itself; the others are the files that may lie
    // beside it.
    const QString sideFiles[] = {QString(), QStringLiteral("-seq"), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                 QStringLiteral("-seq-wal"), QStringLiteral("-seq-shm"), QStringLiteral("-seq-journal")};
    auto removePart = [&] {
        for (const QString& side : sideFiles)
            QFile::remove(part + side);
    };
    removePart();  // left by a run that was stopped
    try {
        {
            // The block closes the session before the rename, so the file is no longer open when
            // it is moved.
            auto session = openSession(part, part + QStringLiteral("-seq"));
            fill(*session);
        }
        // The database holds its sequences: its reservations file stays behind.
        std::error_code error;
        // Unlike QFile::rename, this replaces an existing target, which is needed when the file is
        // there but empty. Both names are in the same directory, so no data is copied.
        std::filesystem::rename(std::filesystem::path(part.toStdString()), std::filesystem::path(file.toStdString()),
                                error);
        QFile::remove(part + QStringLiteral("-seq"));
        if (error)
            throw platform::Error(QStringLiteral("Não foi possível criar o banco de dados %1: %2")
                                      .arg(file, QString::fromLocal8Bit(error.message().c_str())));
    } catch (...) {
        // Also reached when the rename fails, so the temporary files go in that case too, and the
        // caller still gets the first error.
        removePart();
        throw;
    }
}

}  // namespace host
