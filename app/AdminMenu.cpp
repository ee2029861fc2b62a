/*
 * Builds the administrator's drop-down menu. The constructor adds the items in display order, with
 * a separator before the database items, then ties each item to its click slot. The slot bodies
 * are in the admin and maintenance files. ChooseDatabaseKind is called separately and shows either
 * the server settings or the local-file tools.
 */
#include "app/AdminMenu.h"

#include "app/Session.h"
#include "ui/MainControls.h"

#include <QAction>

#include <utility>

namespace kelvaro
{

using namespace main_controls;

AdminMenu::AdminMenu(Session& session, QWidget* window) : QMenu(window), session_(session)
{
    setObjectName(QStringLiteral("AdvPopupMenu2"));
    N3 = AddItem(this, "N3", QStringLiteral("科室信息"));
    N4 = AddItem(this, "N4", QStringLiteral("用户管理"));
    N10 = AddItem(this, "N10", QStringLiteral("设置参数"));
    N14 = AddItem(this, "N14", QStringLiteral("选项设置"));
    N16 = AddItem(this, "N16", QStringLiteral("审计日志"));
    N6 = AddSeparator(this, "N6");
    N9 = AddItem(this, "N9", QStringLiteral("数据库配置"));
    N7 = AddItem(this, "N7", QStringLiteral("数据库压缩"));
    N5 = AddItem(this, "N5", QStringLiteral("数据库备份"));
    ConnectHandlers();
}

void AdminMenu::ConnectHandlers()
{
    using Handler = void (AdminMenu::*)();
    // The separator N6 has no handler. The pairs need not follow menu order, because each connect
    // stands alone.
    const std::pair<QAction*, Handler> items[] = {
        {N3, &AdminMenu::N3Click},   {N4, &AdminMenu::N4Click},   {N5, &AdminMenu::N5Click},
        {N7, &AdminMenu::N7Click},   {N9, &AdminMenu::N9Click},   {N10, &AdminMenu::N10Click},
        {N14, &AdminMenu::N14Click}, {N16, &AdminMenu::N16Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, handler);
}

void AdminMenu::ChooseDatabaseKind()
{
    // A server kind shows N9 and hides N7 and N5; a local file kind gives the reverse, so only one
    // group is ever visible.
    const bool server = IsServerKind(session_.DatabaseKind);
    N9->setVisible(server);
    N7->setVisible(!server);
    N5->setVisible(!server);
}

} // namespace kelvaro
