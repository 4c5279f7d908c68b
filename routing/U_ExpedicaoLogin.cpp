/*
 * Asks the session's user for the password and proves it by opening a database connection. Showing
 * the dialog fills in the user and puts the focus on the password; OK, or leaving a filled
 * password field, starts the check in B_OKClick. Success sets Conectou, Current_User and
 * Codigo_User and closes the dialog, while a refusal keeps it open for another try. The caller
 * reads Conectou afterwards.
 */
#include "U_ExpedicaoLogin.h"

#include "U_Datamodule_Library.h"
#include "U_RotinasBanco.h"

#include "ui/dialogs.h"
#include "ui/handler_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

TF_ExpedicaoLogin::TF_ExpedicaoLogin(QWidget* parent) : TFilter(parent) {
    setObjectName(QStringLiteral("F_ExpedicaoLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Digite o nome do usuário e a senha"), this);
    Usuario = new QLineEdit(this);
    Usuario->setObjectName(QStringLiteral("Usuario"));
    // The dialog confirms the session's user: another account must not confirm in its place.
    Usuario->setReadOnly(true);
    Senha = new QLineEdit(this);
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    // Routes the field's events through eventFilter, which needs its FocusOut to start the check.
    Senha->installEventFilter(this);
    // textEdited does not fire for setText, so the handler does not call itself. setText moves the
    // cursor to the end, hence the restore: typing X in the middle of "abcd" gives "abxcd" with
    // the cursor still at 3.
    connect(Senha, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = Senha->cursorPosition();
        Senha->setText(texto.toLower());
        Senha->setCursorPosition(cursor);
    });
    connect(Usuario, &QLineEdit::editingFinished, this, platform::ui::guarded(this, [this] { UsuarioExit(); }));

    auto* campos = new QFormLayout;
    auto* rotuloUsuario = new QLabel(QStringLiteral("&Usuário"), this);
    rotuloUsuario->setBuddy(Usuario);
    auto* rotuloSenha = new QLabel(QStringLiteral("&Senha"), this);
    rotuloSenha->setBuddy(Senha);
    campos->addRow(rotuloUsuario, Usuario);
    campos->addRow(rotuloSenha, Senha);
    corpo()->addWidget(Label1);
    corpo()->addLayout(campos);
    setTabOrder(Usuario, Senha);
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin() = default;

void TF_ExpedicaoLogin::showEvent(QShowEvent* event) {
    TFilter::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // they must not reset a dialog already in use.
    if (!event->spontaneous())
        platform::ui::runGuarded(this, [this] { FormShow(); });
}

void TF_ExpedicaoLogin::FormShow() {
    Usuario->setText(UsuarioBanco());
    Senha->setFocus();
    Conectou = false;
}

// Changes the display alone, since B_OKClick takes the user from UsuarioBanco.
void TF_ExpedicaoLogin::UsuarioExit() { Usuario->setText(Usuario->text().toUpper()); }

void TF_ExpedicaoLogin::SenhaExit() {
    // An empty password starts no attempt, so the user can move through the dialog without an
    // error message.
    if (!Senha->text().isEmpty())
        B_OK->click();
}

bool TF_ExpedicaoLogin::FormKeyPress(QWidget* Sender, QKeyEvent* Key) {
    // The keypad flag is ignored; Escape with Shift, Ctrl or another modifier goes to the base
    // class.
    if (Key->key() == Qt::Key_Escape && !(Key->modifiers() & ~Qt::KeypadModifier)) {
        B_Cancela->click();
        return true;
    }
    return TFilter::FormKeyPress(Sender, Key);
}

bool TF_ExpedicaoLogin::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the password field for another control of the dialog; not a window or a popup
    // taking the focus (the error message of a failed check would try again at once).
    if (watched == Senha && event->type() == QEvent::FocusOut && isVisible()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Once the focus has moved: the check may put it back into the field.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                // By now the dialog may have closed, or the focus may have returned to the
                // password or left the dialog; in those cases no check is started.
                const QWidget* foco = QApplication::focusWidget();
                if (isVisible() && foco && foco != Senha && isAncestorOf(foco))
                    platform::ui::runGuarded(this, [this] { SenhaExit(); });
            });
        // Returning false lets the field still handle its own loss of focus.
        return false;
    }
    return TFilter::eventFilter(watched, event);
}

void TF_ExpedicaoLogin::B_OKClick() {
    // Only the session's user is checked, whatever the field shows.
    const QString usuario = UsuarioBanco();
    bool conectou = false;
    try {
        // The connection serves as proof and is dropped at the end of the block; what counts is
        // whether openLogin throws. The text is lowered again because the textEdited handler
        // covers typed changes, not text set by code.
        const auto Database_Login = DataBase().openLogin(usuario, Senha->text().toLower());
        conectou = true;
    } catch (const platform::Error&) {
        // A refused login is answered below.
    }
    if (conectou) {
        Conectou = true;
        Current_User = usuario;
        Codigo_User = CodigoUsuarioBanco();
        accept();
        return;
    }
    Conectou = false;
    platform::ui::dialogs().error(QStringLiteral("Senha e usuário não combinam !"));
    Current_User.clear();
    // The refused text stays in the field, so leaving it again repeats the check.
    Senha->setFocus();
}
