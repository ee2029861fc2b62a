/*
 * Adds the ward round entry point to the main window: a tool button on the given row and an F3
 * action, both calling BtnWardRoundClick, which runs the ward round dialog modally and then
 * redraws the open chart.
 */
#include "app/U_Main_WardRound.h"

#include "app/U_Main.h"
#include "app/U_Main_Controls.h"
#include "db/DatabaseWatch.h"
#include "forms/U_WardRound.h"
#include "ui/DialogRunner.h"
#include "ui/Named.h"

#include <QAction>
#include <QToolButton>

namespace kelvaro
{

void AddWardRound(TF_Main& main, QHBoxLayout* row)
{
    using namespace main_controls;
    QToolButton* button = AddToolButton(row, "BtnWardRound", QStringLiteral("病区批量录入"),
                                        StandardIcon(QStyle::SP_FileDialogDetailedView));
    QObject::connect(button, &QToolButton::clicked, &main, [&main] { BtnWardRoundClick(main); });
    auto* shortcut = Named(new QAction(&main), QStringLiteral("ActWardRound"));
    shortcut->setShortcut(Qt::Key_F3);
    // With a window-wide context, F3 fires whichever child widget of the main window has focus.
    shortcut->setShortcutContext(Qt::WindowShortcut);
    main.addAction(shortcut);
    QObject::connect(shortcut, &QAction::triggered, &main, [&main] { BtnWardRoundClick(main); });
}

void BtnWardRoundClick(TF_Main& main)
{
    // A user code equal to admin in any letter case passes an empty section instead of the user's
    // own.
    const bool admin = main.UserNumber.toLower() == QLatin1String("admin");
    TF_WardRound dialog(main.DBConnect, admin ? QString() : main.UserSection,
                        main.findChild<DatabaseWatch*>(), &main);
    dialog.Operator = main.UserNumber;
    dialog.StartHour = main.StartHour;
    RunModal(dialog);
    // Only reloads when a patient is open; with no chart data or an empty patient ID there is
    // nothing to redraw.
    if (main.ChartData && !main.ChartData->PatientID.isEmpty())
        main.ReloadAndDrawChart();
}

} // namespace kelvaro
