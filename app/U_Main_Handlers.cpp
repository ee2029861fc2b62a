/*
 * Connects the main window's controls to their handler methods. Buttons and menu items are paired
 * in tables with pointer-to-member handlers, so each connection is one line. It must run after the
 * pages and menus exist, because a null sender at connect time leaves that signal unconnected. It
 * also binds Enter in the patient tree to the double-click handler and connects the backup timer.
 */
#include "app/U_Main.h"

#include "ui/EventHook.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <utility>

namespace kelvaro
{

namespace
{
using Handler = void (TF_Main::*)();
} // namespace

// Combo boxes answer the user's choice only (activated), so that filling or
// presetting them in code runs no handler; date pickers and the week box
// answer every change, as their handlers expect.
void TF_Main::ConnectHandlers()
{
    // `QToolButton::clicked` carries a bool, but Qt accepts the handlers' shorter parameter list.
    // Adding a button means adding one pair here.
    const std::pair<QToolButton*, Handler> buttons[] = {
        {BtnRefreshPatientList, &TF_Main::BtnRefreshPatientListClick},
        {BtnRefreshList, &TF_Main::BtnRefreshListClick},
        {BtnCheckAdvice, &TF_Main::BtnCheckAdviceClick},
        {BtnCalcPrice, &TF_Main::BtnCalcPriceClick},
        {BtnOutHos, &TF_Main::BtnOutHosClick},
        {BtnOutHosReturn, &TF_Main::BtnOutHosReturnClick},
        {BtnExit, &TF_Main::BtnExitClick},
        {BtnRefreshTree, &TF_Main::BtnRefreshTreeClick},
        {BtnInputData, &TF_Main::BtnInputDataClick},
        {BtnHistory, &TF_Main::BtnHistoryClick},
        {BtnRefresh, &TF_Main::BtnRefreshClick},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);

    // `N6` and `N11` are separators and have no handler, so the list skips them.
    const std::pair<QAction*, Handler> items[] = {
        {N1, &TF_Main::N1Click},   {N2, &TF_Main::N2Click},   {N3, &TF_Main::N3Click},
        {N4, &TF_Main::N4Click},   {N5, &TF_Main::N5Click},   {N7, &TF_Main::N7Click},
        {N8, &TF_Main::N8Click},   {N9, &TF_Main::N9Click},   {N10, &TF_Main::N10Click},
        {N12, &TF_Main::N12Click}, {N13, &TF_Main::N13Click}, {N14, &TF_Main::N14Click},
        {N15, &TF_Main::N15Click}, {N16, &TF_Main::N16Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, handler);

    connect(CBoxStatus, &QComboBox::activated, this, &TF_Main::CBoxStatusChange);
    connect(CBoxSectionList, &QComboBox::activated, this, &TF_Main::CBoxSectionListChange);
    // Either end of the date range runs the same handler, so moving either date refilters.
    for (QDateEdit* picker : {DTBegin, DTEnd})
        connect(picker, &QDateEdit::dateChanged, this, &TF_Main::DTBeginChange);
    for (QDateEdit* picker : {DTBegin2, DTEnd2})
        connect(picker, &QDateEdit::dateChanged, this, &TF_Main::DTBegin2Change);
    // `textChanged` fires on each keystroke, while `editingFinished` fires on Enter or when the
    // box loses focus, so the two handlers see different moments.
    connect(TxtWeek, &QSpinBox::textChanged, this, &TF_Main::TxtWeekChange);
    connect(TxtWeek, &QSpinBox::editingFinished, this, &TF_Main::TxtWeekExit);
    connect(PatientTreeView, &QTreeWidget::itemDoubleClicked, this,
            &TF_Main::PatientTreeViewDblClick);
    // Enter on a patient opens his chart as a double-click does.
    OnEvent(PatientTreeView, QEvent::KeyPress, [this](QEvent* event) {
        // The cast relies on the hook being registered for KeyPress only.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return or Enter with a patient selected is taken; the lambda returns true just in
        // that case.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !SelectedPatient())
            return false;
        PatientTreeViewDblClick();
        return true;
    });
    // Each timeout runs the backup check.
    connect(&BackDBTime, &QTimer::timeout, this, &TF_Main::BackDBTimeTimer);
}

} // namespace kelvaro
