#include "app/AdminMenu.h"
#include "app/Session.h"

#include "forms/U_AuditLog.h"
#include "forms/U_EditOption.h"
#include "forms/U_SectionInfo.h"
#include "forms/U_SetParams.h"
#include "forms/U_UserInfo.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"

namespace kelvaro
{

void AdminMenu::N3Click()
{
    {
        TF_SectionInfo dialog(session_.DBConnect, session_.UserNumber, parentWidget());
        RunModal(dialog);
    }
    Q_EMIT SectionsClosed();
}

void AdminMenu::N4Click()
{
    TF_UserInfo dialog(session_.DBConnect, session_.UserNumber, parentWidget());
    RunModal(dialog);
}

// The start hour, printer and offsets apply at once; the backup settings only
// at the next start. The week is redrawn either way.
void AdminMenu::N10Click()
{
    {
        TF_SetParams dialog(session_.DBConnect, session_.UserNumber, parentWidget());
        if (RunModal(dialog) == QDialog::Accepted) {
            session_.StartHour = dialog.StartHour();
            session_.PrinterName = dialog.PrinterName();
            session_.Offset = dialog.Offset();
            session_.TitleOffset = dialog.TitleOffset();
            MessageBox::Information(parentWidget(),
                                    QStringLiteral("参数配置成功，重新登录后生效!"));
        }
    }
    Q_EMIT ParametersClosed();
}

// The next opening of the entry dialog reads the new switches.
void AdminMenu::N14Click()
{
    TF_EditOption dialog(session_.DBConnect, session_.UserNumber, parentWidget());
    RunModal(dialog);
}

void AdminMenu::N16Click()
{
    TF_AuditLog dialog(session_.DBConnect, session_.UserNumber, parentWidget());
    RunModal(dialog);
}

} // namespace kelvaro
