// Qt's own texts in the host's windows before any library is loaded: the session's language.
#include "host/app/plugin_host.h"

#include "ui/language_dispatcher.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The texts a person reads on a save dialog: its labels and its buttons.
QStringList textosDoDialogo(QFileDialog& dialogo) {
    QStringList textos;
    for (const QLabel* rotulo : dialogo.findChildren<QLabel*>())
        if (!rotulo->text().isEmpty())
            textos << rotulo->text();
    for (const QPushButton* botao : dialogo.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        textos << botao->text();
    return textos;
}

// The host follows the session rows from start-up, as the libraries read them after DBSync.
TEST(HostQtTexts, TheSaveDialogSpeaksTheSessionsLanguageBeforeAnyLibrary) {
    const QStringList portugues{QStringLiteral("Procurar em:"), QStringLiteral("&Nome do arquivo:"),
                                QStringLiteral("Arquivos do tipo:"), QStringLiteral("&Salvar"), QStringLiteral("Cancelar")};
    const QStringList espanhol{QStringLiteral("Ver en:"), QStringLiteral("&Nombre de fichero:"),
                               QStringLiteral("Ficheros de tipo:"), QStringLiteral("&Guardar"), QStringLiteral("Cancelar")};
    const QStringList ingles{QStringLiteral("Look in:"), QStringLiteral("File &name:"), QStringLiteral("Files of type:"),
                             QStringLiteral("&Save"), QStringLiteral("Cancel")};
    const struct {
        QStringList rows;  // as --session gives them; none: the host's own
        QStringList texts;
    } cases[] = {
        {{}, portugues},
        {{QStringLiteral("*BDE*LANGUAGE=2")}, espanhol},
        {{QStringLiteral("LANGUAGE=3")}, ingles},
        {{QStringLiteral("*BDE*USER NAME=TARVO"), QStringLiteral("*BDE*LANGUAGE= 1 ")}, portugues},
        {{QStringLiteral("*BDE*LANGUAGE=7")}, portugues},
        {{QStringLiteral("*BDE*LANGUAGE=abc")}, portugues},
    };
    for (const auto& c : cases) {
        platform::ui::QtTranslations qtTexts;
        qtTexts.follow(host::sessionLanguage(c.rows));
        QFileDialog dialogo(nullptr, QStringLiteral("Salvar conhecimentos em PDF"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_EQ(textosDoDialogo(dialogo), c.texts) << c.rows.join(u',').toStdString();
    }
}

}  // namespace
