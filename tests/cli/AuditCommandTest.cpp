#include "interop/TestAdt.h"
#include "support/ShellFixture.h"

#include <QDate>
#include <QFile>

#include <pwd.h>
#include <unistd.h>

namespace kelvaro
{
namespace
{

using test::Outcome;

// As the shell fixture reads it: the byte-order mark is taken off.
const QString Titles = QStringLiteral("时间,用户,工作站,操作,住院号,详情\r\n");

// The access audit as a shell user reads it, after commands typed in the
// same shell.
class AuditCommandTest : public test::ShellTest
{
protected:
    void SetUp() override
    {
        const Outcome made =
            InHome({"init-db", "--admin-password", "Zq9-secret", "--kind", "Access"});
        ASSERT_EQ(made.exitCode, 0) << made;
    }

    Outcome InHome(const QStringList& args) { return Type(QStringList{"--home", "h"} + args); }

    // The lines of the CSV after the titles, newest first.
    QStringList Lines(const QStringList& options = {})
    {
        const Outcome listed = InHome(QStringList{"audit"} + options);
        EXPECT_EQ(listed.exitCode, 0) << listed;
        EXPECT_TRUE(listed.out.startsWith(Titles)) << listed;
        QStringList lines = listed.out.mid(Titles.size()).split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last line end
        return lines;
    }

    static QString CommandUser()
    {
        return QStringLiteral("命令行:") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    }
};

TEST_F(AuditCommandTest, EachCommandIsAuditedWithoutItsPassword)
{
    EXPECT_EQ(InHome({"backup"}).exitCode, 0);
    EXPECT_EQ(InHome({"export", "--serial", "S1", "--out", "s1.QDB"}).exitCode, 1);
    EXPECT_EQ(InHome({"init-db", "--admin-pasword", "Zq9-typo"}).exitCode, 1);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    const QString operations[] = {
        QStringLiteral(",init-db --admin-pasword ***,,失败（退出码 1）"),
        QStringLiteral(",export --serial S1 --out ") + Path(QStringLiteral("s1.QDB")) +
            QStringLiteral(",S1,失败（退出码 1）"),
        QStringLiteral(",backup,,完成"),
        QStringLiteral(",init-db --admin-password *** --kind Access,,完成")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].contains(u',' + CommandUser() + u',')) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith(operations[i])) << lines[i].toStdString();
    }
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Zq9-")));
    // The audit command is audited too, after it has listed.
    EXPECT_TRUE(Lines().first().contains(QStringLiteral(",audit,,完成")));
}

TEST_F(AuditCommandTest, TheFiltersChooseTheEntries)
{
    InHome({"export", "--serial", "S1", "--out", "s1.QDB"});
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(Lines({"--serial", "S1"}).size(), 1);
    EXPECT_EQ(Lines({"--user", "ADT"}).size(), 0);
    // init-db, export, and the two audit commands before this one.
    EXPECT_EQ(Lines({"--user", CommandUser(), "--from", today, "--to", today}).size(), 4);
    EXPECT_EQ(Lines({"--from", tomorrow}).size(), 0);
}

TEST_F(AuditCommandTest, TheCsvGoesToAFileNamedFromTheShell)
{
    const Outcome written = InHome({"audit", "--out", "audit.csv"});
    EXPECT_EQ(written.exitCode, 0) << written;
    EXPECT_TRUE(written.out.isEmpty()) << written;
    QFile file(Path(QStringLiteral("audit.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF" + Titles.toUtf8())) << csv.toStdString();
    EXPECT_TRUE(csv.contains("init-db --admin-password ***")) << csv.toStdString();
}

TEST_F(AuditCommandTest, BadOptionsAreRefusedWithTheReason)
{
    const struct {
        QStringList options;
        const char* says;
    } cases[] = {
        {{"--from", "2024-13-01"}, "--from 2024-13-01 不是 yyyy-MM-dd 格式的日期"},
        {{"--to", "yesterday"}, "--to yesterday 不是 yyyy-MM-dd 格式的日期"},
        {{"--from", "2024-02-02", "--to", "2024-02-01"}, "--from 2024-02-02 晚于 --to 2024-02-01"},
        {{"--user"}, "--user 缺少取值"},
        {{"--week", "1"}, "无法识别的参数 --week"},
    };
    for (const auto& c : cases) {
        const Outcome refused = InHome(QStringList{"audit"} + c.options);
        EXPECT_EQ(refused.exitCode, 1) << refused;
        EXPECT_TRUE(refused.out.isEmpty()) << refused;
        EXPECT_EQ(refused.err,
                  QStringLiteral("kelvaro: audit: ") + QString::fromUtf8(c.says) + u'\n')
            << refused;
    }
    const Outcome help = InHome({"audit", "--help"});
    EXPECT_EQ(help.exitCode, 0) << help;
    EXPECT_TRUE(help.out.contains(QStringLiteral("--from yyyy-MM-dd"))) << help;
    EXPECT_TRUE(help.out.contains(QStringLiteral("时间,用户,工作站,操作,住院号,详情"))) << help;
}

// Messages of a file are audited under "ADT", each with its sender and the
// file; the one applied with its patient.
TEST_F(AuditCommandTest, AdtMessagesAreAuditedWithTheirSender)
{
    test::TestAdt admission;
    admission.serial = QStringLiteral("Z7");
    QFile file(Path(QStringLiteral("in.hl7")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(admission.Bytes() + "\r\n" +
               "MSH|^~\\&|LAB|HOSP2|KELVARO|WARD|20150307||ORU^R01|C2|P|2.5\r");
    file.close();
    EXPECT_EQ(InHome({"adt", "--in", "in.hl7"}).exitCode, 1);
    const QStringList lines = Lines({"--user", "ADT"});
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    const QString from = QStringLiteral("；来自 文件 ") + Path(QStringLiteral("in.hl7"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",ADT,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",ADT消息,Z7,A01 C1 AA ")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("；发送方 HIS/HOSP") + from))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(",ADT消息,,R01 C2 AR ")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("；发送方 LAB/HOSP2") + from))
        << lines[0].toStdString();
    // What the message did to the ward, in its transaction, also under "ADT".
    EXPECT_TRUE(lines[2].contains(QStringLiteral(",ADT,"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(",添加病人,Z7,姓名：张三，科室：内科，床号：12")))
        << lines[2].toStdString();
}

// A chart file, a FHIR Bundle and a drawn page written or read by a command
// are audited with the patient besides the command itself: the chart opened,
// then what was done with it. No administrator logged in: the chart was opened
// and the Bundle written by the command's own user.
TEST_F(AuditCommandTest, ChartFilesAndBundlesAreAuditedWithThePatient)
{
    test::TestAdt admission;
    admission.serial = QStringLiteral("Z7");
    QFile file(Path(QStringLiteral("in.hl7")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(admission.Bytes());
    file.close();
    ASSERT_EQ(InHome({"adt", "--in", "in.hl7"}).exitCode, 0);
    for (const QStringList& command :
         {QStringList{"export", "--serial", "Z7", "--out", "z7.QDB"},
          QStringList{"import", "--serial", "Z7", "--in", "z7.QDB"},
          QStringList{"fhir", "--serial", "Z7", "--out", "z7.json"},
          QStringList{"render", "--serial", "Z7", "--week", "1", "--out", "z7.png"}}) {
        const Outcome done = InHome(command);
        EXPECT_EQ(done.exitCode, 0) << done;
    }

    QStringList done;  // oldest first: who did what (a command by its name)
    QStringList files; // the details that name a file, oldest first
    for (const QString& line : Lines({"--serial", "Z7"})) {
        const QStringList fields = line.split(u',');
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        const bool command = fields[1] == CommandUser();
        done.prepend((command ? QStringLiteral("命令行") : fields[1]) + u' ' +
                     fields[3].section(u' ', 0, 0));
        if (fields[5].startsWith(QStringLiteral("文件 ")))
            files.prepend(fields[5]);
    }
    EXPECT_EQ(done, QStringList({"ADT 添加病人", "ADT ADT消息", "命令行 打开体温单",
                                 "admin 导出体温单数据", "命令行 export", "命令行 打开体温单",
                                 "admin 导入体温单数据", "命令行 import", "命令行 打开体温单",
                                 "命令行 导出FHIR数据", "命令行 fhir", "命令行 打开体温单",
                                 "命令行 render"}))
        << done.join(u'\n').toStdString();
    const QString qdb = QStringLiteral("文件 ") + Path(QStringLiteral("z7.QDB"));
    EXPECT_EQ(files, QStringList({qdb, qdb + QStringLiteral("，0天有变化"),
                                  QStringLiteral("文件 ") + Path(QStringLiteral("z7.json"))}));
}

} // namespace
} // namespace kelvaro
