#include "U_Erro.h"

#include "core/error.h"
#include "ui/dialogs.h"

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    const auto* erro = dynamic_cast<const platform::Error*>(&E);
    platform::ui::dialogs().error(erro ? erro->message() : QString::fromUtf8(E.what()));
}
