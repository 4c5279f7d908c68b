/*
 * Opens and prepares the database session the forms work on, range-checks values written to
 * datasets and appends to a daily text log. Opening builds the session in a local pointer, runs
 * the role, NLS and company statements on it, and stores it in the member after they succeed, so
 * the accessor returns a prepared session or throws. The company can be set again later through
 * the same PL/SQL call used at connect time. The type map is independent of the connection: it
 * reads a column's declared type and gives the limits the dataset check enforces.
 */
#include "U_Global_Library.h"

#include "RotinasXE.h"

#include "U_Datamodule_Library.h"

#include "core/clock.h"
#include "core/file_output.h"
#include "db/query.h"
#include "text/number_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>

TGlobal_Library* Global_Library = nullptr;

TipoCampoXE tipoCampoXE(const QString& tipoDeclarado) {
    // Spaces and case are evened out first, so " number(5,0) " is read as NUMBER(5,0).
    const QString tipo = tipoDeclarado.trimmed().toUpper();
    if (tipo.startsWith(QLatin1String("DATE")) || tipo.startsWith(QLatin1String("TIMESTAMP")))
        return TipoCampoXE::DateTime;
    // The scale is optional and takes digits alone: NUMBER(10) and NUMBER(10,2) match, while
    // NUMBER(5,-2) does not and ends as Outro.
    static const QRegularExpression numero(QStringLiteral(R"(^NUMBER\s*\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\)$)"));
    const auto m = numero.match(tipo);
    if (!m.hasMatch())
        return tipo == QLatin1String("NUMBER") ? TipoCampoXE::Double : TipoCampoXE::Outro;
    const int precisao = m.captured(1).toInt();
    const int escala = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    // Scale is tested before precision, so NUMBER(2,1) is a Double and not an Int8.
    if (escala > 0)
        return TipoCampoXE::Double;
    // The largest value of each digit count fits the chosen width: 99 in 8 bits, 9999 in 16,
    // 99999999 in 32.
    if (precisao <= 2)
        return TipoCampoXE::Int8;
    if (precisao <= 4)
        return TipoCampoXE::Int16;
    if (precisao <= 8)
        return TipoCampoXE::Int32;
    return TipoCampoXE::Int64;
}

void usaTiposXE(platform::db::Query& dataset) {
    dataset.ValueCheck = [](const platform::db::Field& campo, const QVariant& valor) {
        // Null passes, so a column can be cleared whatever its type.
        if (!valor.isValid() || valor.isNull())
            return;
        qint64 limite = 0;
        switch (tipoCampoXE(campo.DeclaredType())) {
        case TipoCampoXE::Int8:
            limite = 127;
            break;
        case TipoCampoXE::Int16:
            limite = 32767;
            break;
        case TipoCampoXE::Int32:
            limite = 2147483647;
            break;
        default:
            return;
        }
        // The lower bound is one further from zero than the upper: a NUMBER(2) field takes -128 to
        // 127, so 100 passes and 128 throws.
        const double n = valor.toDouble();
        if (n > double(limite) || n < -double(limite) - 1)
            throw platform::Error(QStringLiteral("Valor %1 fora dos limites do campo %2 (%3 a %4).")
                                      .arg(platform::text::formatFloatPlain(n), campo.FieldName())
                                      .arg(-limite - 1)
                                      .arg(limite));
    };
}

void defineEmpresaXE(platform::db::Session& session, double empresa) {
    // The session comes as an argument because the first call happens before conexao_ is filled.
    platform::db::Query q(&session);
    q.SQL().setText(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;"));
    q.setParam(QStringLiteral("empresa"), empresa);
    q.ExecSQL();
}

TGlobal_Library::TGlobal_Library()
    : Default(folhaDeEstiloGrade(QStringLiteral("Default"), false)),
      Default2(folhaDeEstiloGrade(QStringLiteral("Default2"), true)) {
    setObjectName(QStringLiteral("Global_Library"));
    setWindowTitle(QStringLiteral("Global_Library"));
}

TGlobal_Library::~TGlobal_Library() = default;

platform::db::Session& TGlobal_Library::DBXConnection() {
    if (!conexao_)
        throw platform::Error(QStringLiteral("A conexão da biblioteca com o banco de dados não está aberta."));
    return *conexao_;
}

void TGlobal_Library::abreConexao(DadosConexao& dados) {
    // Declared before the checks below, so the password is wiped on their exceptions too.
    const auto limpa = qScopeGuard([&dados] { dados.limpaSenha(); });
    // The old session goes first: a failed reopening leaves no connection, not the previous one.
    conexao_.reset();
    if (dados.servidor.isEmpty())
        throw platform::Error(QStringLiteral("Banco de dados não informado (SERVER NAME)."));
    // Opening a file that is not there would make an empty database.
    if (!QFileInfo(dados.servidor).isFile())
        throw platform::Error(QStringLiteral("Banco de dados não encontrado: %1").arg(dados.servidor));
    platform::db::Session::Options opcoes;
    opcoes.file = dados.servidor;
    opcoes.user = dados.usuario;
    opcoes.password = dados.senha;
    std::unique_ptr<platform::db::Session> sessao;
    {
        // The options hold a second copy of the password, cleared as soon as the session
        // constructor returns or throws.
        const auto soltaCopia = qScopeGuard([&opcoes] { opcoes.password.reset(); });
        sessao = std::make_unique<platform::db::Session>(opcoes);
    }
    // Must be set before the after-connect steps, which parse it.
    empresaPadrao_ = dados.empresaPadrao;
    // If a step throws, the local pointer destroys the session and Connected() stays false.
    DBXConnectionAfterConnect(*sessao);
    conexao_ = std::move(sessao);
}

void TGlobal_Library::DBXConnectionAfterConnect(platform::db::Session& Sender) {
    // The password is checked before the first statement: nothing reaches the database otherwise.
    const QString papel = QStringLiteral("SET ROLE TARVO_USER IDENTIFIED BY ") + senhaDoPapelTarvoUser();
    platform::db::Query q(&Sender);
    q.SQL().setText(papel);
    q.ExecSQL();
    q.SQL().setText(QStringLiteral("BEGIN TARVO.SET_NLS_PARAMETERS; END;"));
    q.ExecSQL();
    bool ok = false;
    // A default company that does not parse as a number becomes 0 instead of failing the
    // connection.
    double empresa = platform::text::parseNumber(empresaPadrao_, &ok, FormatoBiblioteca);
    if (!ok)
        empresa = 0;
    defineEmpresaXE(Sender, empresa);
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) { defineEmpresaXE(DBXConnection(), codigo_empresa); }

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome) {
    // One clock reading serves both the file name and the line's stamp, so they agree around
    // midnight.
    const QDateTime agora = platform::Clock::now();
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("LogPDV"));
    if (!QDir().mkpath(pasta))
        return;
    const QString dia = agora.toString(QStringLiteral("yyMMdd"));
    const QString nome = Nome.isEmpty() ? QStringLiteral("Notificacoes_") + dia : Nome + dia;
    const QString arquivo = QDir(pasta).filePath(nome + QStringLiteral(".txt"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw platform::fileWriteError(arquivo, f.errorString());
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    // Messages with INICIO or FIM go out without a time stamp, and FIM adds a blank line to part
    // one block from the next. The match is case-sensitive, and INICIO wins when both words occur.
    if (msg.contains(QLatin1String("INICIO")))
        out << msg << '\n';
    else if (msg.contains(QLatin1String("FIM")))
        out << msg << '\n' << '\n';
    else
        out << agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << " - " << msg << '\n';
    // Text is buffered until here, so a full disk may show only after both flushes; the status is
    // tested after them.
    out.flush();
    if (out.status() != QTextStream::Ok || !f.flush())
        throw platform::fileWriteError(arquivo, f.errorString());
}
