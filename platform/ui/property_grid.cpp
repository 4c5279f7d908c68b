#include "grade_vertical.h"

#include "ui/handler_guard.h"

#include <QButtonGroup>
#include <QDynamicPropertyChangeEvent>
#include <QHeaderView>
#include <memory>

using platform::ui::DataCheckBox;
using platform::ui::DataEdit;
using platform::ui::DataLookupCombo;
using platform::ui::DataRadioGroup;

namespace {

const QColor kCinza(0xA0, 0xA0, 0xA4);  // clMedGray

}  // namespace

GradeVertical::GradeVertical(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setColumnWidth(0, 460);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) {
        setProperty("focusedRow", nomes_.value(atual));
    });
}

void GradeVertical::categoria(const QString& nome, const QString& caption, const QString& pai, bool recolhida) {
    QTreeWidgetItem* item = pai.isEmpty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(itens_.value(pai));
    item->setText(0, caption);
    QFont negrito = item->font(0);
    negrito.setBold(true);
    item->setFont(0, negrito);
    item->setFirstColumnSpanned(true);
    item->setExpanded(!recolhida);
    itens_.insert(nome, item);
    nomes_.insert(item, nome);
}

void GradeVertical::linha(const QString& nome, const QString& pai, const QString& caption, QWidget* editor) {
    auto* item = new QTreeWidgetItem(itens_.value(pai));
    item->setText(0, caption);
    editor->setObjectName(nome);
    setItemWidget(item, 1, editor);
    itens_.insert(nome, item);
    nomes_.insert(item, nome);
}

DataCheckBox* GradeVertical::alternancia(platform::db::Query* dados, const QString& coluna) {
    auto* c = new DataCheckBox;
    const auto rotulo = [c] { c->setText(c->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não")); };
    connect(c, &QCheckBox::toggled, c, rotulo);
    c->setDataSource(dados, coluna);
    rotulo();
    return c;
}

DataRadioGroup* GradeVertical::opcoes(platform::db::Query* dados, const QString& coluna, const QStringList& itens,
                                      const QVariantList& valores) {
    auto* g = new DataRadioGroup;
    g->setFlat(true);
    g->setItems(itens, valores);
    g->setDataSource(dados, coluna);
    return g;
}

DataEdit* GradeVertical::texto(platform::db::Query* dados, const QString& coluna) {
    auto* e = new DataEdit;
    e->setDataSource(dados, coluna);
    return e;
}

DataLookupCombo* GradeVertical::lista(platform::db::Query* dados, const QString& coluna, platform::db::Query* fonte) {
    auto* c = new DataLookupCombo;
    c->setListSource(fonte, QStringLiteral("Código"), QStringLiteral("Descrição"));
    c->setDataSource(dados, coluna);
    return c;
}

void GradeVertical::aoMudar(const QString& nome, std::function<void()> aoMudar) {
    QWidget* w = editor(nome);
    auto feito = platform::ui::guarded(this, std::move(aoMudar));
    if (auto* c = qobject_cast<DataCheckBox*>(w)) {
        connect(c, &QCheckBox::clicked, this, feito);
    } else if (auto* g = qobject_cast<DataRadioGroup*>(w)) {
        connect(g->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this, feito);
    } else if (auto* l = qobject_cast<DataLookupCombo*>(w)) {
        connect(l, &QComboBox::activated, this, feito);
    } else if (auto* e = qobject_cast<DataEdit*>(w)) {
        // The edit's own link may post the value before this runs: what counts is a typed change.
        auto alterado = std::make_shared<bool>(false);
        connect(e, &QLineEdit::textEdited, this, [alterado] { *alterado = true; });
        connect(e, &QLineEdit::editingFinished, this, [e, feito, alterado]() mutable {
            if (!*alterado && !e->dataLink().isDirty())
                return;
            *alterado = false;
            if (e->dataLink().isDirty())
                e->dataLink().updateRecord();
            feito();
        });
    }
}

QWidget* GradeVertical::editor(const QString& nome) const {
    QTreeWidgetItem* item = itens_.value(nome);
    return item ? itemWidget(item, 1) : nullptr;
}

void GradeVertical::liga(const QString& nome, bool ligada) {
    QTreeWidgetItem* item = itens_.value(nome);
    QWidget* w = editor(nome);
    if (!item || !w)
        return;
    if (auto* dc = platform::ui::dataControlOf(w))
        dc->setDataReadOnly(!ligada);
    w->setProperty("ligada", ligada);
    item->setForeground(0, ligada ? palette().text() : QBrush(kCinza));
    QPalette p = w->palette();
    p.setColor(QPalette::Text, ligada ? palette().color(QPalette::Text) : kCinza);
    p.setColor(QPalette::WindowText, ligada ? palette().color(QPalette::WindowText) : kCinza);
    w->setPalette(p);
}

bool GradeVertical::ligada(const QString& nome) const {
    QWidget* w = editor(nome);
    return w && (!w->property("ligada").isValid() || w->property("ligada").toBool());
}

void GradeVertical::mostra(const QString& nome, bool visivel) {
    if (QTreeWidgetItem* item = itens_.value(nome))
        item->setHidden(!visivel);
}

void GradeVertical::focaLinha(const QString& nome) { setProperty("focusedRow", nome); }

bool GradeVertical::event(QEvent* e) {
    // "focusedRow" set from outside makes that row the current one.
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "focusedRow")
        if (QTreeWidgetItem* item = itens_.value(property("focusedRow").toString()); item && item != currentItem())
            setCurrentItem(item);
    return QTreeWidget::event(e);
}

QString GradeVertical::linhaFocada() const { return property("focusedRow").toString(); }

void GradeVertical::expandeTudo() { expandAll(); }

void GradeVertical::recolheTudo() { collapseAll(); }
