/*
 * Adds the ward-round batch entry to the chart page. A tool button and a window-wide F3 shortcut
 * both open the dialog, and when it closes, an open chart is read again and redrawn so that what
 * was entered shows at once.
 */
#include "app/ChartPage.h"
#include "app/Session.h"
#include "ui/MainControls.h"

#include "forms/U_WardRound.h"
#include "ui/DialogRunner.h"

#include <QAction>
#include <QToolButton>

namespace kelvaro
{

void ChartPage::AddWardRound(QHBoxLayout* row)
{
    using namespace main_controls;
    BtnWardRound = AddToolButton(row, "BtnWardRound", QStringLiteral("病区批量录入"),
                                 StandardIcon(QStyle::SP_FileDialogDetailedView));
    connect(BtnWardRound, &QToolButton::clicked, this, &ChartPage::BtnWardRoundClick);
    ActWardRound = Named(new QAction(this), "ActWardRound");
    ActWardRound->setShortcut(Qt::Key_F3);
    ActWardRound->setShortcutContext(Qt::WindowShortcut);
    connect(ActWardRound, &QAction::triggered, this, &ChartPage::BtnWardRoundClick);
}

void ChartPage::BtnWardRoundClick()
{
    // The administrator passes an empty section text; any other user passes their own UserSection.
    TF_WardRound dialog(session_.DBConnect,
                        session_.IsAdministrator() ? QString() : session_.UserSection, liveWatch_,
                        this);
    dialog.Operator = session_.UserNumber;
    dialog.StartHour = session_.StartHour;
    RunModal(dialog);
    if (session_.HasOpenPatient())
        ReloadAndDrawChart();
}

} // namespace kelvaro
