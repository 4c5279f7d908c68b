/*
 * Asks the dialog service to open a spreadsheet and, when the service reports failure, shows the
 * user a warning before telling the caller.
 */
#include "office/open_with_application.h"

#include "ui/dialogs.h"

namespace platform::office {

bool openSpreadsheet(const QString& path) {
    if (ui::dialogs().openWithApplication(path))
        return true;
    ui::dialogs().captionedMessage(
        ui::MessageKind::Warning, QStringLiteral(".:: Advertência ::."),
        QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                       "Verifique se algum destes softwares estão instalado!"));
    return false;
}

}  // namespace platform::office
