/*
 * Checks that the administrator's menu gains the audit log item, and that logins are written to
 * the audit. The admin's dialog lists the session's records, and a nurse's login record names her
 * section.
 */
#include "StartupFixture.h"

#include "support/AuditLines.h"

#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

namespace kelvaro::test
{
namespace
{

class AuditWindowTest : public StartupFixture
{
};

// 审计日志 joins the administrator's menu, the other items as they were, and
// shows the session so far.
TEST_P(AuditWindowTest, TheAdministratorsMenuOpensTheAuditWithTheLogin)
{
    Start();
    ASSERT_TRUE(Ready());
    QStringList items;
    for (const QAction* item : Find<QMenu>("AdvPopupMenu2")->actions())
        items << item->text();
    // The empty text is the menu's separator.
    EXPECT_EQ(items, QStringList({"科室信息", "用户管理", "设置参数", "选项设置", "审计日志", "",
                                  "数据库配置", "数据库压缩", "数据库备份"}));
    QStringList shown;
    screen.onModal = [&shown](QDialog& dialog) {
        dialog.show();
        const auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("AuditList"));
        for (int row = 0; list && row < list->rowCount(); ++row)
            shown << list->item(row, 1)->text() + u' ' + list->item(row, 3)->text();
        return int(QDialog::Rejected);
    };
    Find<QAction>("N16")->trigger();
    // modalDialogs holds the object names of the dialogs opened, so the last one is the audit
    // dialog.
    EXPECT_EQ(screen.modalDialogs.last(), QStringLiteral("F_AuditLog"));
    // The start replaced the accounts' old scrambled passwords by hashes.
    EXPECT_EQ(shown, (QStringList{"admin 登录", "系统 旧式密码改为散列"}));
}

TEST_P(AuditWindowTest, ANursesLoginIsAuditedWithHerSection)
{
    Start(QStringLiteral("nurse1"), QStringLiteral("123456"));
    ASSERT_TRUE(Ready());
    // The nurse's toolbar lacks BtnBaseInfo.
    EXPECT_FALSE(Find<QToolButton>("BtnBaseInfo")->isVisible());
    EXPECT_EQ(AuditLines(db, QStringLiteral("nurse1")), QStringList{"登录 科室：内科"});
}

INSTANTIATE_TEST_SUITE_P(Engines, AuditWindowTest, AllEngines(), EngineName);

} // namespace
} // namespace kelvaro::test
