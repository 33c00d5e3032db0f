/*
 * Connects the data module's user question set table to the Sampler window. The constructor
 * configures the table and routes the data source's state and data change signals, each through
 * app::guard, to two handlers. Those handlers rewrite the Sampler's header, status panels, Save
 * and Cancel buttons and type and section controls. Both handlers look up SamplerForm on every
 * call and return at once while no window or Save button exists. The destructor disconnects before
 * closing the table, so the closing state change never reaches them.
 */
#include "authoring/dm.h"

#include "app/dialogs.h"
#include "authoring/sampler_form.h"
#include "data/exam_tables.h"
#include "ui/forms.h"
#include "widgets/outlined_label.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

using store::State;

TDM::TDM(QObject* parent) : QObject(parent), session(data::SessionName) {
    setObjectName(QStringLiteral("DM"));
    data::configureUserSet(dtUserSet);
    // Each handler runs inside app::guard instead of directly in the signal's emission; the data
    // change handler is passed the field name the source reports.
    connect(&dsUserSet, &store::DataSource::stateChange, this,
            [this] { app::guard([this] { dsUserSetStateChange(); }); });
    connect(&dsUserSet, &store::DataSource::dataChange, this,
            [this](const QString& field) { app::guard([&] { dsUserSetDataChange(field); }); });
}

TDM::~TDM() {
    // Closing reports a state change; the Sampler window it would update may be gone already.
    disconnect(&dsUserSet, nullptr, this, nullptr);
    dtUserSet.close();
}

// Browse disables Save and Cancel, shows "Browsing" in panel 2 and returns before the shared tail.
// Edit and Insert set their header and panel 2, then fall through to enable both buttons and mark
// panel 3 " Modified". Inactive changes nothing.
void TDM::dsUserSetStateChange() {
    TSamplerForm* f = SamplerForm;
    if (!f || !f->BitBtn1)
        return;
    switch (dtUserSet.state()) {
    case State::Browse:
        f->BitBtn1->setEnabled(false);
        f->BitBtn2->setEnabled(false);
        f->setPanelText(2, QStringLiteral("  Browsing"));
        return;
    case State::Edit:
        f->setPanelText(2, QStringLiteral(" Edit Item"));
        f->fcLabel4->setText(QStringLiteral("Edit Item"));
        break;
    case State::Insert:
        f->fcLabel4->setText(QStringLiteral("Add new item"));
        f->setPanelText(2, QStringLiteral(" Add new item"));
        break;
    case State::Inactive:
        return;
    }
    f->BitBtn1->setEnabled(true);
    f->BitBtn2->setEnabled(true);
    f->setPanelText(3, QStringLiteral(" Modified"));
}

// Panel 0 holds the item ID, panel 1 the record count. The section is 1-based: a stored section 3
// selects row 2, while 0 or a number past the list's length selects no row. A true type shows
// index 1, "Multiple responces".
void TDM::dsUserSetDataChange(const QString& field) {
    TSamplerForm* f = SamplerForm;
    if (!f || !f->BitBtn1 || !dtUserSet.isOpen())
        return;
    if (dtUserSet.state() == State::Browse) {
        const QString id = QString::number(dtUserSet.asInteger(data::Q_ID));
        f->fcLabel4->setText(QStringLiteral("Item ID: ") + id);
        f->setPanelText(0, QStringLiteral(" Item ID: ") + id);
        f->setPanelText(1, QStringLiteral(" Items: ") + QString::number(dtUserSet.recordCount()));
        // Showing the stored type and section is not a choice of the user's.
        const QSignalBlocker quietList(f->ListBox1);
        const QSignalBlocker quietType(f->ComboBox1);
        const int sect = dtUserSet.asInteger(data::Q_SECT);
        if (sect >= 1 && sect <= f->ListBox1->count())
            f->ListBox1->setCurrentRow(sect - 1);
        else
            f->ListBox1->setCurrentRow(-1);
        f->ComboBox1->setCurrentIndex(dtUserSet.asBoolean(data::Q_TYPE) ? 1 : 0);
    }
    // A new item being added is not an empty set: the header keeps saying so.
    if (dtUserSet.isEmpty() && dtUserSet.state() != State::Insert) {
        f->EditAct->setEnabled(false);
        f->DelAct->setEnabled(false);
        f->fcLabel4->setText(QStringLiteral("The question set is empty"));
        f->setPanelText(0, QStringLiteral(" Empty"));
    }
}
