#pragma once
// The tab "Faturamento" under test: the company-1 row as the list reads it, in edit, with its save
// checks run without a screen, and the editor shown over it.

#include "quarnet_fixture.h"
#include "platform/text/printers.h"

#include "U_Global_Library.h"
#include "U_ParametrosVendaDetalhe.h"
#include "U_RotinasBancoXE.h"
#include "catalogo_parametros.h"
#include "gravacao_parametros.h"

#include "core/error.h"
#include "support/parametros.h"
#include "ui/data_controls.h"
#include "ui/property_grid.h"

#include <QAbstractButton>

namespace testsupport {

using namespace Qt::StringLiterals;
using platform::db::Query;

struct AbaFaturamento : LinhaEmEdicao {
    void SetUp() override {
        conectaAna();
        testsupport::gravaParametros(*host, 1);
    }

    using LinhaEmEdicao::abre;
    Query& abre(const Valores& valores = {}) { return abre(1, valores); }

    void metodoFaturamento(const QString& metodo) {
        host->execute(u"UPDATE TARVO.CONFIG_TARVO SET CALCULO_FATURAMENTO = :M"_s, {{u"M"_s, metodo}});
    }
};

struct AbaFaturamentoTela : AbaFaturamento {
    TF_ParametrosVendaDetalhe& mostra(const QMap<QString, QVariant>& valores = {}) {
        testsupport::gravaParametros(*host, 1, valores);
        return mostraEditor(1);
    }
    platform::ui::PropertyGrid* grade() { return ed->controle<platform::ui::PropertyGrid>(u"DBVerticalGrid_Faturamento"_s); }
    QString linhaGrade(const QString& coluna) { return u"DBVerticalGrid_Faturamento"_s + coluna; }
    // The user clicks a grid row: a radio item or the toggle; the messages shown.
    QString clica(const QString& nomeLinha, int item = 0) {
        dialogos.clearShown();
        QWidget* w = grade()->editor(nomeLinha);
        if (auto* g = qobject_cast<platform::ui::DataRadioGroup*>(w))
            g->chooseItem(item);
        else
            qobject_cast<QAbstractButton*>(w)->click();
        return dialogos.logLines().join(u'\n');
    }
};

}  // namespace testsupport
