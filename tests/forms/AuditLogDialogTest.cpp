/*
 * Tests the audit log dialog TF_AuditLog over seeded entries. SetUp inserts one entry from 60 days
 * ago and four from today, and installs a file dialog handler that records each request and
 * returns chosen; TearDown puts the previous handler back. The tests check the default listing and
 * its order, filtering by user, serial number and start date, and CSV export, whose file must
 * equal AuditCsv over the same records and which writes one audit line.
 */
#include "forms/AdminDialogFixture.h"

#include "forms/U_AuditLog.h"
#include "ui/FileDialog.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace kelvaro
{
namespace
{

// 审计日志 over entries of today and of two months ago.
class AuditLogDialogTest : public test::AdminDialogTest
{
protected:
    void SetUp() override
    {
        AdminDialogTest::SetUp();
        // If the base setup was skipped or failed, nothing is seeded and no handler is installed.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QDate today = QDate::currentDate();
        // Outside the dialog's default window; it appears only once the start date is moved back.
        Add(today.addDays(-60), "08:00:00", "nurse1", "登录", "");
        Add(today, "00:00:01", "nurse1", "登录", "");
        Add(today, "00:00:02", "ADT", "ADT消息", "S1");
        Add(today, "00:00:03", "nurse1", "打开体温单", "S1");
        Add(today, "00:00:04", "nurse2", "打开体温单", "S2");
        // An empty chosen stands for a cancelled dialog, as at the first export click.
        previous_ = SetFileDialogHandler([this](const FileRequest& request) {
            requests.push_back(request);
            return chosen;
        });
    }
    void TearDown() override { SetFileDialogHandler(previous_); }

    void Add(const QDate& day, const char* time, const char* user, const char* operation,
             const char* serialNumber)
    {
        // The detail holds a comma and double quotes, characters the CSV export must carry through
        // intact.
        Exec(QStringLiteral("insert into tblAuditLog (LogTime,Operator,Workstation,Operation,"
                            "SerialNumber,Detail) values ('%1 %2','%3','ws1','%4','%5','d,\"%3\"')")
                 .arg(day.toString(QStringLiteral("yyyy-MM-dd")), QLatin1String(time),
                      QString::fromUtf8(user), QString::fromUtf8(operation),
                      QString::fromUtf8(serialNumber)));
    }

    std::unique_ptr<TF_AuditLog> Open()
    {
        auto dialog = std::make_unique<TF_AuditLog>(db(), QStringLiteral("admin"));
        dialog->show();
        return dialog;
    }

    // The column 操作 and 用户 of every row shown, top to bottom.
    static QStringList Shown(const QWidget& dialog)
    {
        const auto* list = Find<QTableWidget>(dialog, "AuditList");
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row)
            rows << list->item(row, 1)->text() + u' ' + list->item(row, 3)->text();
        return rows;
    }

    static void Type(const QWidget& dialog, const char* edit, const QString& text)
    {
        auto* field = Find<QLineEdit>(dialog, edit);
        // Clears the field, then types key by key, so the text arrives as it would from a user.
        field->clear();
        QTest::keyClicks(field, text);
    }

    std::vector<FileRequest> requests;
    QString chosen;

private:
    FileDialogHandler previous_;
};

TEST_P(AuditLogDialogTest, ShowsTheLastMonthNewestFirstAndFilters)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("审计日志"));
    const auto* list = Find<QTableWidget>(*dialog, "AuditList");
    QStringList titles;
    for (int column = 0; column < list->columnCount(); ++column)
        titles << list->horizontalHeaderItem(column)->text();
    EXPECT_EQ(titles, QStringList({"时间", "用户", "工作站", "操作", "住院号", "详情"}));
    // Today's four entries, newest time first; the old login is left out.
    EXPECT_EQ(Shown(*dialog), QStringList({"nurse2 打开体温单", "nurse1 打开体温单", "ADT ADT消息",
                                           "nurse1 登录"}));
    EXPECT_EQ(Find<QLabel>(*dialog, "LbCount")->text(), QStringLiteral("共 4 条"));
    EXPECT_EQ(list->item(0, 5)->text(), QStringLiteral("d,\"nurse2\""));

    // Upper-case NURSE1 still matches nurse1.
    Type(*dialog, "TxtUser", QStringLiteral("NURSE1"));
    QTest::mouseClick(Find<QPushButton>(*dialog, "BtnQuery"), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog), QStringList({"nurse1 打开体温单", "nurse1 登录"}));

    // Enter in the last field asks again.
    Type(*dialog, "TxtSN", QStringLiteral("S1"));
    QTest::keyClick(Find<QLineEdit>(*dialog, "TxtSN"), Qt::Key_Return);
    EXPECT_EQ(Shown(*dialog), QStringList{"nurse1 打开体温单"});

    Type(*dialog, "TxtSN", {});
    // Filters on NURSE1 from 90 days back with no number given, so the old login appears too.
    Find<QDateEdit>(*dialog, "DTBegin")->setDate(QDate::currentDate().addDays(-90));
    QTest::mouseClick(Find<QPushButton>(*dialog, "BtnQuery"), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog), QStringList({"nurse1 打开体温单", "nurse1 登录", "nurse1 登录"}));
    // No query above showed any message box.
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());
}

TEST_P(AuditLogDialogTest, ExportsWhatIsShownAsCsvAndAuditsTheExport)
{
    QTemporaryDir dir;
    auto dialog = Open();
    Type(*dialog, "TxtSN", QStringLiteral("S1"));
    QTest::mouseClick(Find<QPushButton>(*dialog, "BtnQuery"), Qt::LeftButton);

    auto* exportButton = Find<QPushButton>(*dialog, "BtnExport");
    QTest::mouseClick(exportButton, Qt::LeftButton); // cancelled: nothing written
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().mode, FileRequest::Mode::Save);
    EXPECT_EQ(requests.front().defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(MessageBox::ShownTexts().isEmpty());

    // The folder does not exist, so writing fails and only the failure message appears.
    chosen = dir.filePath(QStringLiteral("missing/a.csv"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_EQ(MessageBox::ShownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::ShownTexts().front().startsWith(
        QStringLiteral("导出审计日志失败，错误原因：")));

    MessageBox::ClearShown();
    chosen = dir.filePath(QStringLiteral("审计.csv"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(MessageBox::ShownTexts(), QStringList{QStringLiteral("导出审计日志成功!")});
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<AuditRecord> shown;
    // Reads again with only the serial number filter S1 and builds the expected CSV from that; the
    // two matching entries give the "2 条" in the audit line.
    ASSERT_TRUE(ReadAuditLog(db(), {{}, {}, {}, QStringLiteral("S1")}, shown));
    EXPECT_EQ(file.readAll(), AuditCsv(shown));
    // Exactly one line for admin: the cancelled and failed attempts added none, and the path is
    // written with native separators.
    EXPECT_EQ(Audited(), QStringList{QStringLiteral("导出审计日志 2 条，") +
                                     QDir::toNativeSeparators(chosen)});
}

INSTANTIATE_TEST_SUITE_P(Engines, AuditLogDialogTest, test::AllEngines(), test::EngineName);

} // namespace
} // namespace kelvaro
