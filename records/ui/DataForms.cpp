/*
 * Keeps the open person and family windows in a list of guarded pointers, so a window that is
 * destroyed simply drops out of forms(). Opening a record first looks for a window already showing
 * it. Otherwise it builds a new form, reloads every open window, and hands the form to adopt.
 * adopt connects the form's save and delete signals to chartChanged followed by refreshAll, so a
 * save in one window brings every other up to date. It then passes on any chart changes the form
 * made while creating its record, and places and shows it.
 */
#include "records/ui/DataForms.h"

#include "records/ui/TFamilyForm.h"
#include "records/ui/TPersonForm.h"

#include <QScreen>
#include <QStyle>

namespace tw {

DataForms::DataForms(DataFormContext context, QWidget* owner)
    : QObject(owner)
    , m_context(std::move(context))
    , m_owner(owner)
{
    // The stored context's openPerson and openFamily are replaced with this object's own. A form
    // that opens another record through its context therefore goes through find and reuses an open
    // window instead of making a second one.
    m_context.openPerson = [this](qint64 code, const PersonPresets& presets) {
        openPerson(code, presets);
    };
    m_context.openFamily = [this](qint64 code, const FamilyPresets& presets) {
        openFamily(code, presets);
    };
}

QList<TDataForm*> DataForms::forms() const
{
    // QPointer turns null once its form is destroyed, so closed windows are skipped here without
    // being removed from m_forms.
    QList<TDataForm*> open;
    for (const QPointer<TDataForm>& f : m_forms)
        if (f)
            open << f;
    return open;
}

TDataForm* DataForms::find(RecordKind kind, qint64 code) const
{
    for (TDataForm* f : forms())
        if (f->kind() == kind && f->code() == code)
            return f;
    return nullptr;
}

TDataForm* DataForms::adopt(TDataForm* form)
{
    // Dead pointers are pruned only here; everywhere else forms() filters them out.
    m_forms.removeIf([](const QPointer<TDataForm>& f) { return f.isNull(); });
    m_forms << form;
    connect(form, &TDataForm::recordSaved, this, [this](const ChartChanges& changes) {
        emit chartChanged(changes);
        refreshAll();
    });
    connect(form, &TDataForm::recordDeleted, this, [this] {
        emit chartChanged({});  // the chart's observer has already followed the delete
        refreshAll();
    });
    connect(form, &QObject::destroyed, this, &DataForms::formsChanged);
    connect(form, &TDataForm::helpRequested, this, &DataForms::helpRequested);
    // A form that created its record on construction reports those chart changes once; the signal
    // is sent only when at least one of the three lists has entries.
    const ChartChanges created = form->takeCreationChanges();
    if (!created.familiesToSketch.isEmpty() || !created.newFamilies.isEmpty() || !created.peopleLinksDropped.isEmpty())
        emit chartChanged(created);
    emit formsChanged();
    place(form);
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

void DataForms::place(TDataForm* form)
{
    // Below and right of the newest window that is not minimised, else at
    // the chart's corner; kept on the desktop.
    QPoint at = m_context.formBase ? m_context.formBase() : QPoint(0, 0);
    const QList<TDataForm*> open = forms();
    // Walks from the newest window back, skipping the form being placed, which adopt has already
    // appended.
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (*it != form && (*it)->isVisible() && !(*it)->isMinimized()) {
            // Cascades by the title-bar height across and title bar plus frame width down; e.g. a
            // bar of 20 and a frame of 2 move a window at (100, 50) to (120, 72).
            const int caption = form->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            at = (*it)->pos() + QPoint(caption, caption + form->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
            break;
        }
    // A 1024 by 768 area is assumed when the form has no screen.
    const QRect desktop = form->screen() ? form->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = form->sizeHint().expandedTo(form->size());
    // A window that would end within 10 pixels of the desktop's right edge starts again at its
    // left; one too tall for the space below is lifted so its bottom meets the desktop's bottom.
    if (at.x() + size.width() >= desktop.right() - 10)
        at.setX(desktop.left());
    if (at.y() + size.height() > desktop.bottom() - 10)
        at.setY(desktop.bottom() - size.height());
    form->move(at);
}

TDataForm* DataForms::openPerson(qint64 code, const PersonPresets& presets)
{
    // An open window is only brought forward; the presets are not applied to it.
    if (TDataForm* open = find(RecordKind::Person, code)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* form = new TPersonForm(m_context, code, presets, m_owner);
    // Creating the person may have changed the chart already.
    refreshAll();
    return adopt(form);
}

TDataForm* DataForms::openFamily(qint64 code, const FamilyPresets& presets)
{
    if (TDataForm* open = find(RecordKind::Family, code)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* form = new TFamilyForm(m_context, code, presets, m_owner);
    refreshAll();
    return adopt(form);
}

void DataForms::refreshAll()
{
    // deleteLater keeps the form alive until the event loop runs; its destroyed signal then emits
    // formsChanged.
    for (TDataForm* f : forms())
        if (!f->reload())
            f->deleteLater();  // its record is gone
}

bool DataForms::closeAll()
{
    // Stops at the first window that refuses to close; windows closed before it stay closed.
    for (TDataForm* f : forms())
        if (!f->close())
            return false;
    return true;
}

}  // namespace tw
