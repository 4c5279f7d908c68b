// The parameter editor on a 1366 x 768 screen: the window fits, and on every tab each control can
// be reached, scrolling inside the tab where needed.
#include "quarnet_fixture.h"

#include "U_ParametrosVendaDetalhe.h"

#include "ui/data_controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kTela{1366, 768};
// What a title bar and a task bar may take of the screen's height.
constexpr int kMoldura = 60;

struct EditorNaTela : testsupport::LinhaEmEdicao {
    void SetUp() override { conectaAna(); }

    // The controls a user works with: data controls, buttons, grids, named. A control inside a
    // grid of its own (a vertical grid's row editor) is reached by scrolling that grid: the grid
    // stands for it.
    static QList<QWidget*> controles(QWidget* aba, QScrollArea* rolagem) {
        QList<QWidget*> lista;
        for (QWidget* w : aba->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            const bool itemDeGrupo = qobject_cast<platform::ui::DataRadioGroup*>(w->parentWidget());
            if (!(platform::ui::dataControlOf(w) && !qobject_cast<platform::ui::DataLabel*>(w)) &&
                !(qobject_cast<QAbstractButton*>(w) && !itemDeGrupo) && !qobject_cast<QAbstractItemView*>(w))
                continue;
            QWidget* alcancado = w;
            for (QWidget* p = w->parentWidget(); p && p != rolagem; p = p->parentWidget())
                if (qobject_cast<QAbstractScrollArea*>(p))
                    alcancado = p;
            if (!lista.contains(alcancado))
                lista << alcancado;
        }
        return lista;
    }

    // The pages above `w`, from the outermost, made current.
    static void mostraPaginas(QWidget* w) {
        QList<std::pair<QTabWidget*, QWidget*>> paginas;
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget()))
                if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                    paginas.prepend({abas, p});
        for (const auto& [abas, pagina] : paginas)
            abas->setCurrentWidget(pagina);
    }
};

TEST_F(EditorNaTela, FitsTheScreenAndEveryControlOfEveryTabCanBeReached) {
    TF_ParametrosVendaDetalhe& tela = mostraEditor(1);
    const QSize minimo = tela.minimumSizeHint().expandedTo(tela.minimumSize());
    EXPECT_LE(minimo.width(), kTela.width());
    EXPECT_LE(minimo.height(), kTela.height() - kMoldura);
    tela.resize(kTela.width(), kTela.height() - kMoldura);
    QApplication::processEvents();
    ASSERT_EQ(tela.size(), QSize(kTela.width(), kTela.height() - kMoldura));
    const QRect janela = tela.rect();

    int rolaveis = 0;
    for (int i = 0; i < tela.PageControl1->count(); ++i) {
        QWidget* aba = tela.PageControl1->widget(i);
        SCOPED_TRACE(aba->objectName().toStdString());
        tela.PageControl1->setCurrentIndex(i);
        auto* rolagem = aba->findChild<QScrollArea*>();
        ASSERT_NE(rolagem, nullptr);
        const QList<QWidget*> lista = controles(aba, rolagem);
        EXPECT_FALSE(lista.isEmpty());
        for (QWidget* w : lista) {
            mostraPaginas(w);
            QApplication::processEvents();
            if (!w->isVisible())  // hidden by the row's state, as the screen hides it
                continue;
            // Shown again once the layout settled (a page change resizes the tab's contents).
            for (int vez = 0; vez < 2; ++vez) {
                rolagem->ensureWidgetVisible(w, 0, 0);
                QApplication::processEvents();
            }
            const QRect visivel = rolagem->viewport()->rect();
            const QRect r(w->mapTo(rolagem->viewport(), QPoint(0, 0)), w->size());
            // Shown: at least half of it (a text edit is scrolled to its cursor, one taller than
            // the tab scrolls within itself).
            const QRect visto = visivel.intersected(r);
            EXPECT_TRUE(visto.height() >= std::min(r.height(), visivel.height()) / 2 &&
                        visto.width() >= std::min(r.width(), visivel.width()) / 2)
                << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                << r.height() << " in " << visivel.width() << "x" << visivel.height();
            EXPECT_TRUE(janela.intersects(QRect(w->mapTo(&tela, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
        }
        rolaveis += rolagem->verticalScrollBar()->maximum() > 0;
        EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0) << "scrolls sideways";
    }
    // Side by side, most tabs need no scrolling at all.
    EXPECT_LT(rolaveis, tela.PageControl1->count() / 2);
}

// Narrow, a tab's group boxes stand one under another; wide, side by side.
TEST_F(EditorNaTela, GroupBoxesStandSideBySideWhereTheWidthHoldsThem) {
    TF_ParametrosVendaDetalhe& tela = mostraEditor(1);
    QWidget* corpo = tela.controle(u"TabSheet24_corpo"_s);
    const auto colunas = [&](int largura) {
        tela.resize(largura, kTela.height() - kMoldura);
        QApplication::processEvents();
        QSet<int> xs;
        for (QGroupBox* g : corpo->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            if (g->isVisibleTo(corpo))
                xs.insert(g->x());
        return xs.size();
    };
    tela.PageControl1->setCurrentWidget(tela.controle(u"TabSheet24"_s));
    EXPECT_EQ(colunas(tela.minimumSizeHint().width()), 1);
    EXPECT_GT(colunas(kTela.width()), 1);
}

}  // namespace
