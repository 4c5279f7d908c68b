/*
 * Holds the library's one Oracle connection and the set-up each new session goes through. The
 * TDataModule_Library constructor fills the connection parameters and hooks Database1AfterConnect,
 * which enables the role, sets the NLS parameters and selects the company, in that order. Other
 * code reaches the session through DataBase(), which needs the global DataModule_Library to be set
 * first. The two grid style sheets are built once in the constructor and handed out by
 * aplicaEstiloGrade.
 */
#include "U_Datamodule_Library.h"

#include "core/settings.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

TDataModule_Library* DataModule_Library = nullptr;

// Both sheets share the same caption and base styles; name tells them apart and banded adds one
// style more.
platform::ui::GridStyleSheet folhaDeEstiloGrade(const QString& name, bool banded) {
    const QFont verdana(QStringLiteral("Verdana"), 8);
    const QColor navy(0x0A, 0x24, 0x6A);
    const QColor face(0xD4, 0xD0, 0xC8);
    platform::ui::GridStyleSheet sheet;
    sheet.name = name;
    sheet.caption = QStringLiteral("Windows Standard");
    sheet.styles = {
        {QStringLiteral("Content"), {Qt::white, Qt::black, verdana}},
        {QStringLiteral("ContentEven"), {QColor(0xF1, 0xF0, 0xED), Qt::black, verdana}},
        {QStringLiteral("ContentOdd"), {Qt::white, Qt::black, verdana}},
        {QStringLiteral("Inactive"), {navy, Qt::white, verdana}},
        {QStringLiteral("Selection"), {navy, Qt::white, verdana}},
        {QStringLiteral("Footer"), {face, Qt::black, verdana}},
        {QStringLiteral("Group"), {Qt::gray, face, verdana}},
        {QStringLiteral("GroupByBox"), {QColor(0x3A, 0x6E, 0xA5), Qt::white, verdana}},
        {QStringLiteral("Header"), {QColor(0xDE, 0xDE, 0xBC), QColor(Qt::black), verdana}},
        {QStringLiteral("Indicator"), {face, Qt::black, verdana}},
        {QStringLiteral("Preview"), {Qt::white, navy, verdana}},
    };
    // Only banded views have a band header, so "Default" goes without this key. Its font is Tahoma
    // 10 against Verdana 8 elsewhere.
    if (banded)
        sheet.styles.insert(QStringLiteral("BandHeader"), {face, Qt::black, QFont(QStringLiteral("Tahoma"), 10)});
    return sheet;
}

// The role password enters the statement text unquoted (Oracle takes no bind there), where Oracle
// reads only a word: a letter, then letters and digits. Checked before anything reaches the
// database; the message never shows the value.
QString senhaDoPapelTarvoUser() {
    const QString senha = platform::deploymentSetting(QStringLiteral("ROLE_PASSWORD"));
    // Tested apart from the pattern so that an unset password gets its own message and not the one
    // about letters and digits.
    if (senha.isEmpty())
        throw platform::Error(
            QStringLiteral("A senha do papel TARVO_USER não está configurada (TARVO_ROLE_PASSWORD)."));
    // One letter plus at most 127 further characters gives the 128 the message speaks of; change
    // both together. Being static, the expression is built on the first call only.
    static const QRegularExpression palavra(QStringLiteral("^[A-Za-z][A-Za-z0-9]{0,127}$"));
    if (!palavra.match(senha).hasMatch())
        throw platform::Error(QStringLiteral("A senha do papel TARVO_USER (ROLE_PASSWORD) deve começar com uma letra "
                                             "e ter só letras e dígitos, até 128."));
    return senha;
}

namespace {

// Each entry is one NAME=value line. DEFAULT COMPANY is read back by Database1AfterConnect, so its
// spelling must match there.
const char* const kConexaoPadrao[] = {
    "SERVER NAME=",
    "USER NAME=",
    "NET PROTOCOL=TNS",
    "OPEN MODE=READ/WRITE",
    "SCHEMA CACHE SIZE=8",
    "LANGDRIVER=BLLT1PT0",
    "SQLQRYMODE=SERVER",
    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
    "SCHEMA CACHE TIME=-1",
    "MAX ROWS=-1",
    "BATCH COUNT=200",
    "ENABLE SCHEMA CACHE=FALSE",
    "SCHEMA CACHE DIR=",
    "ENABLE BCD=FALSE",
    "ENABLE INTEGERS=FALSE",
    "LIST SYNONYMS=NONE",
    "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144",
    "BLOB SIZE=8192",
    "DEFAULT COMPANY=1",
    "PASSWORD=",
};

// Whole company codes travel as integers.
QVariant codigo(double valor) {
    // The round trip through qint64 shows whether there is a fraction: 3.0 comes back equal and is
    // bound as the integer 3, while 3.5 comes back as 3.0 and stays a double.
    return valor == double(qint64(valor)) ? QVariant(qint64(valor)) : QVariant(valor);
}

}  // namespace

TDataModule_Library::TDataModule_Library()
    : siLangDispatcher_Main(platform::ui::sessionLanguages()),
      Database1(QStringLiteral("Data_Base")),
      Default(folhaDeEstiloGrade(QStringLiteral("Default"), false)),
      Default2(folhaDeEstiloGrade(QStringLiteral("Default2"), true)) {
    Database1.DriverName = QStringLiteral("ORACLE");
    for (const char* linha : kConexaoPadrao)
        Database1.Params.append(QString::fromLatin1(linha));
    // The hook captures this, so the module must stay at the same address for as long as Database1
    // can connect.
    Database1.AfterConnect = [this](platform::db::Database& db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

// Starts from the folder of the running executable, so the current working directory has no
// influence.
QString TDataModule_Library::localizerFile() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate() {
    const QString arquivo = localizerFile();
    // The translation file is optional: without it the localizer is neither loaded nor activated,
    // and no error is raised.
    if (!QFileInfo::exists(arquivo))
        return;
    cxLocalizer.loadFromFile(arquivo);
    cxLocalizer.selectLanguage(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database& Sender) {
    platform::db::Session& db = Sender.session();
    platform::db::Query q(&db);
    // The password is checked while the text is being built, so a bad setting throws before this
    // statement is executed.
    q.SQL().setText(QStringLiteral("SET ROLE TARVO_USER IDENTIFIED BY ") + senhaDoPapelTarvoUser());
    q.ExecSQL();
    q.SQL().setText(QStringLiteral("BEGIN TARVO.SET_NLS_PARAMETERS; END;"));
    q.ExecSQL();
    bool ok = false;
    // The company comes from the parameter list as text: " 12 " is trimmed, read as 12.0 and bound
    // as the integer 12. Text that is no number falls back to company 1.
    double empresa = Sender.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    if (!ok)
        empresa = 1;
    q.SQL().setText(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;"));
    q.setParam(QStringLiteral("empresa"), codigo(empresa));
    q.ExecSQL();
}

// Switches the company of the current session. The DEFAULT COMPANY parameter keeps its value, so a
// later connection starts from that parameter again.
void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    platform::db::Query q(&session());
    q.SQL().setText(QStringLiteral("BEGIN TARVO.PKG_TARVO.SET_EMPRESA(:empresa); END;"));
    q.setParam(QStringLiteral("empresa"), codigo(codigo_empresa));
    q.ExecSQL();
}

platform::db::Session& DataBase() {
    // Fails with a readable message where the next line would otherwise go through a null pointer;
    // aplicaEstiloGrade, by contrast, quietly skips its work.
    if (!DataModule_Library)
        throw platform::Error(QStringLiteral("O módulo de dados da biblioteca não foi criado."));
    return DataModule_Library->session();
}

void aplicaEstiloGrade(QTableView& view, bool banded) {
    if (DataModule_Library)
        platform::ui::applyGridStyle(view, banded ? DataModule_Library->Default2 : DataModule_Library->Default);
}
