/*
 * Shows errors to the user and deals with those of the online accounting. Translate takes the
 * exception's text and picks the path: a message containing the accounting marker goes to
 * processaInconsistencias, which records, lists and clears the inconsistencies; the rest go to
 * mostraErro, which keeps the raw text and shows its translation. The raw text stays in
 * sMensagemTecnica so that the copy action can put both versions on the clipboard. The database
 * steps run on the session from DataBase(), so they need the data module.
 */
#include "U_Erro.h"

#include "U_Datamodule_Library.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "library_application.h"

#include "db/query.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr auto kTraducao = "select tarvo.pkg_erro.mensagem_erro(:1) mensagem from dual";
// The literals join without line breaks; the leading spaces are what separates BEGIN from the name
// that follows.
constexpr auto kGravaInconsistencia =
    "BEGIN"
    "  TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
    "END;";
constexpr auto kZeraInconsistencia =
    "BEGIN"
    "  TARVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
    "  DELETE TARVO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
    "END;";

// Searched as a case-sensitive part of the message, so it may stand at any position in the text.
const QString kContabilizacaoOnline = QStringLiteral("CTB_ONLINE");

const QColor kAzulMarinho(0, 0, 128);

void executa(const char* bloco) {
    platform::db::Query q(&DataBase(), QString::fromLatin1(bloco));
    q.ExecSQL();
}

// The host's translation of `mensagem`; the message itself when the translation cannot be had
// (a lost session must not hide the error the user is to see).
QString traducao(const QString& mensagem) {
    // The catch covers DataBase() as well, so an error raised before the data module exists is
    // still shown, untranslated.
    try {
        platform::db::Query q(&DataBase(), QString::fromLatin1(kTraducao));
        q.setParam(QStringLiteral("1"), mensagem);
        q.Open();
        return q.FieldByName(QStringLiteral("mensagem")).AsString();
    } catch (...) {
        return mensagem;
    }
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    // No picture of its own: a plain frame gives the borderless dialog its edge.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Takes the size fixed above, so the frame runs along the dialog's edge. It is created first
    // and therefore lies beneath the widgets that follow.
    Image1->setGeometry(rect());
    Image1->setFrameShape(QFrame::Box);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 16, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = new QAction(QStringLiteral("Copiar informações técnicas"), this);
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = new QAction(QStringLiteral("Fechar"), this);
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    // This context follows the widgets an action was added to. The menu is normally closed, so the
    // addAction on the dialog below is what makes the key work while the message is showing.
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    addAction(Fechar1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(87, 56, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    QPalette azul = Memo1->palette();
    azul.setColor(QPalette::Text, kAzulMarinho);
    Memo1->setPalette(azul);
    // Replaces the text edit's built-in menu by a signal. The signal carries a point local to the
    // widget, while popup wants screen coordinates, hence the mapping.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& ponto) { PopupMenu1->popup(Memo1->mapToGlobal(ponto)); });

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(363, 167, 100, 25);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont negrito = SpeedButton1->font();
    negrito.setBold(true);
    SpeedButton1->setFont(negrito);
    QPalette azulBotao = SpeedButton1->palette();
    azulBotao.setColor(QPalette::ButtonText, kAzulMarinho);
    SpeedButton1->setPalette(azulBotao);

    connect(SpeedButton1, &QToolButton::clicked, this, platform::ui::guarded(this, [this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, platform::ui::guarded(this, [this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            platform::ui::guarded(this, [this] { Copiarinformaestcnicas1Click(); }));
}

// The button, the menu item and the Enter key all end here. accept() hides the dialog without
// deleting it, so the same instance can show the next error.
void TF_Erro::SpeedButton1Click() { accept(); }

void TF_Erro::Translate(QObject*, const std::exception& E) {
    const QString mensagem = platform::ui::messageOf(E);
    // The marker is looked for in the untranslated message; translating first could lose it.
    if (mensagem.contains(kContabilizacaoOnline)) {
        processaInconsistencias();
        return;
    }
    mostraErro(mensagem);
}

// Five parts joined by line breaks: a heading, the text on display, a blank line, a second heading
// and the raw message. Where the translation failed, both texts are the same.
QString TF_Erro::informacoesTecnicas() const {
    return QStringList{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                       QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica}
        .join(QLatin1Char('\n'));
}

void TF_Erro::Copiarinformaestcnicas1Click() { QGuiApplication::clipboard()->setText(informacoesTecnicas()); }

// Also covers the keypad's Enter, a key code of its own that the Return shortcut does not include.
void TF_Erro::keyPressEvent(QKeyEvent* event) {
    // Enter closes the dialog also when the shortcut did not reach it (the window was not active).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Fechar1->trigger();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Erro::mostraErro(const QString& mensagem) {
    // sMensagemTecnica and Memo1 are left alone here, so a copy still describes the error on
    // screen and not the newer one.
    if (isVisible()) {
        // An error raised while the dialog is up: the message on its own, the dialog left as it is.
        platform::ui::dialogs().error(traducao(mensagem));
        return;
    }
    // Both texts must be in place before showModal, since the user can copy them as soon as the
    // dialog is up.
    sMensagemTecnica = mensagem;
    Memo1->setPlainText(traducao(mensagem));
    platform::ui::dialogs().showModal(*this);
}

void TF_Erro::processaInconsistencias() {
    // Stands outside the try block: if recording fails, the exception leaves at once, with nothing
    // listed and nothing cleared.
    executa(kGravaInconsistencia);
    // From here on the recorded inconsistencies are cleared whatever happens; a failure of the
    // list goes on after the clean-up.
    try {
        QPointer<TF_ProcessarContabilizacaoInconsistencia> lista = new TF_ProcessarContabilizacaoInconsistencia;
        // Deletes the list on leaving the try block, normally or by exception, and so before
        // either clean-up call runs. The QPointer turns null if the window was already destroyed,
        // which makes the delete harmless.
        const auto libera = qScopeGuard([&lista] { delete lista.data(); });
        if (Application)
            platform::ui::attachExceptionSink(lista, &Application->exceptions());
        // Closing first makes Open run the query again, so the list shows the rows just recorded.
        lista->Q_Inconsistencia.Close();
        lista->Q_Inconsistencia.Open();
        // With no rows the window is not shown, but the clean-up still follows.
        if (lista->Q_Inconsistencia.RecordCount() > 0)
            platform::ui::dialogs().showModal(*lista);
    } catch (...) {
        executa(kZeraInconsistencia);
        // Passes the original exception on to the caller once the clean-up is done.
        throw;
    }
    executa(kZeraInconsistencia);
}
