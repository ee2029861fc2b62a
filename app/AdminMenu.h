#pragma once
#include <QMenu>

class QAction;

namespace kelvaro
{

class Session;

// The administrator's menu "基础信息" (AdvPopupMenu2), dropped down by the
// patient page's BtnBaseInfo: sections, users, parameters, entry options, the
// access audit and the database. Its dialogs and messages open over the window it belongs to.
class AdminMenu : public QMenu
{
    Q_OBJECT

public:
    AdminMenu(Session& session, QWidget* window);

    // The server settings for a server kind; compaction and backup for the
    // local file.
    void ChooseDatabaseKind();

Q_SIGNALS:
    // The parameters dialog closed, saved or not: the week on view is drawn
    // again with the settings as they are now.
    void ParametersClosed();
    // The sections dialog closed: the patient list's filter takes its sections.
    void SectionsClosed();
    // The database was compacted (or tried): the patient list is read again.
    void DatabaseCompacted();

private Q_SLOTS:
    void N3Click();
    void N4Click();
    void N5Click();
    void N7Click();
    void N9Click();
    void N10Click();
    void N14Click();
    void N16Click();

private:
    void ConnectHandlers();

    Session& session_;
    QAction* N3 = nullptr;  // "科室信息": the sections dialog
    QAction* N4 = nullptr;  // "用户管理": the user accounts dialog
    QAction* N10 = nullptr; // "设置参数": the system parameters dialog
    QAction* N14 = nullptr; // "选项设置": the entry options dialog
    QAction* N16 = nullptr; // "审计日志": the access audit
    QAction* N6 = nullptr;  // separator before the database items
    QAction* N9 = nullptr;  // "数据库配置": server connection settings
    QAction* N7 = nullptr;  // "数据库压缩": compact the local database
    QAction* N5 = nullptr;  // "数据库备份": back up the local database
};

} // namespace kelvaro
