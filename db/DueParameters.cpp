/*
 * Maps the settings in DueParameters to named rows of the system configuration table and back.
 * DueParameterItems is the one table that drives every loop here: each entry pairs a stored name
 * with a kind and, for numeric kinds, a member pointer into DueParameters. DueParameterText turns
 * a field into its stored text, and TakeDueParameter checks text by kind and writes the field. The
 * read, write and default-row functions loop over the table using those two.
 */
#include "db/DueParameters.h"

#include "common/ReportError.h"
#include "db/SystemParameters.h"

namespace kelvaro
{

namespace
{

using Kind = DueParameterItem::Kind;

// Only these three routes are accepted, compared as the caller passes them (already trimmed).
bool IsRoute(const QString& text)
{
    return QStringList{QStringLiteral("腋表"), QStringLiteral("口表"), QStringLiteral("肛表")}
        .contains(text);
}

// A threshold the chart can plot; days of a week or two; times the slots can
// hold; a MEWS total (at most 14).
bool TakeNumber(DueParameters& parameters, const DueParameterItem& item, const QString& text,
                QString* error)
{
    bool ok = false;
    if (item.kind == Kind::Temperature) {
        const double value = text.trimmed().toDouble(&ok);
        // Bounds are inclusive: 34.0 and 42.0 are taken, 33.9 is not. Text that is not a number
        // fails through `ok`.
        if (!ok || value < 34.0 || value > 42.0)
            return ReportError(QStringLiteral("%1应为34.0至42.0之间的体温").arg(item.name), error);
        parameters.*item.temperature = value;
        return true;
    }
    const int value = text.trimmed().toInt(&ok);
    // Times must be one of the listed counts, so 3 is refused though it lies within 0 to 14. Days
    // and Score share the 0 to 14 check; " 5 " trims to 5 and is taken.
    const bool usable = item.kind == Kind::Times ? ok && QList<int>{0, 1, 2, 4, 6}.contains(value)
                                                 : ok && value >= 0 && value <= 14;
    // On refusal the field is left unchanged, which is what lets ReadDueParameters keep the
    // default.
    if (!usable)
        return ReportError(item.kind == Kind::Times
                               ? QStringLiteral("%1应为0、1、2、4或6").arg(item.name)
                               : QStringLiteral("%1应为0至14之间的整数").arg(item.name),
                           error);
    parameters.*item.number = value;
    return true;
}

} // namespace

const std::vector<DueParameterItem>& DueParameterItems()
{
    using P = DueParameters;
    // Temperature entries fill the `temperature` member, while Days, Times and Score entries fill
    // `number`. Route and Method entries carry no member pointer, since their string fields are
    // handled by kind.
    static const std::vector<DueParameterItem> items = {
        {QStringLiteral("高热体温阈值"), QStringLiteral("HighFever"), Kind::Temperature,
         &P::HighFever},
        {QStringLiteral("高热测量次数"), QStringLiteral("HighFeverTimes"), Kind::Times, nullptr,
         &P::HighFeverTimes},
        {QStringLiteral("发热体温阈值"), QStringLiteral("Fever"), Kind::Temperature, &P::Fever},
        {QStringLiteral("发热测量天数"), QStringLiteral("FeverDays"), Kind::Days, nullptr,
         &P::FeverDays},
        {QStringLiteral("发热测量次数"), QStringLiteral("FeverTimes"), Kind::Times, nullptr,
         &P::FeverTimes},
        {QStringLiteral("术后测量天数"), QStringLiteral("PostOpDays"), Kind::Days, nullptr,
         &P::PostOpDays},
        {QStringLiteral("术后测量次数"), QStringLiteral("PostOpTimes"), Kind::Times, nullptr,
         &P::PostOpTimes},
        {QStringLiteral("新入院测量天数"), QStringLiteral("NewAdmissionDays"), Kind::Days, nullptr,
         &P::NewAdmissionDays},
        {QStringLiteral("新入院测量次数"), QStringLiteral("NewAdmissionTimes"), Kind::Times,
         nullptr, &P::NewAdmissionTimes},
        {QStringLiteral("常规测量次数"), QStringLiteral("RoutineTimes"), Kind::Times, nullptr,
         &P::RoutineTimes},
        {QStringLiteral("默认测温方式"), QStringLiteral("DefaultRoute"), Kind::Route},
        {QStringLiteral("预警评分方法"), QStringLiteral("WarningMethod"), Kind::Method},
        {QStringLiteral("MEWS密切观察分值"), QStringLiteral("MewsWatch"), Kind::Score, nullptr,
         &P::MewsWatch},
        {QStringLiteral("MEWS通知医生分值"), QStringLiteral("MewsDoctor"), Kind::Score, nullptr,
         &P::MewsDoctor},
        {QStringLiteral("MEWS抢救分值"), QStringLiteral("MewsRescue"), Kind::Score, nullptr,
         &P::MewsRescue},
    };
    return items;
}

QString DueParameterText(const DueParameters& parameters, const DueParameterItem& item)
{
    switch (item.kind) {
    case Kind::Temperature:
        // One decimal, so 37.5 is stored as "37.5" and 39 as "39.0".
        return QString::number(parameters.*item.temperature, 'f', 1);
    case Kind::Days:
    case Kind::Times:
    case Kind::Score:
        return QString::number(parameters.*item.number);
    case Kind::Method:
        return parameters.WarningMethod;
    // Route leaves the switch and reaches the return below.
    case Kind::Route:
        break;
    }
    return parameters.DefaultRoute;
}

QStringList WarningMethodNames()
{
    return {QStringLiteral("MEWS"), QStringLiteral("NEWS2"), QStringLiteral("不使用")};
}

bool TakeDueParameter(DueParameters& parameters, const DueParameterItem& item, const QString& text,
                      QString* error)
{
    // Method and Route are checked against fixed lists of text; every other kind goes to
    // TakeNumber.
    if (item.kind == Kind::Method) {
        if (!WarningMethodNames().contains(text.trimmed()))
            return ReportError(QStringLiteral("%1应为MEWS、NEWS2或不使用").arg(item.name), error);
        parameters.WarningMethod = text.trimmed();
        return true;
    }
    if (item.kind != Kind::Route)
        return TakeNumber(parameters, item, text, error);
    if (!IsRoute(text.trimmed()))
        return ReportError(QStringLiteral("%1应为腋表、口表或肛表").arg(item.name), error);
    parameters.DefaultRoute = text.trimmed();
    return true;
}

bool ReadDueParameters(Database& db, DueParameters& parameters, QString* error)
{
    QStringList names;
    for (const DueParameterItem& item : DueParameterItems())
        names << item.name;
    std::map<QString, QString> stored;
    if (!ReadParameterTexts(db, names, stored, error))
        return false;
    // Reset first, so items with no row, or with a value TakeDueParameter refuses, keep their
    // defaults rather than what the caller passed in. The per-item result is not checked.
    parameters = DueParameters();
    for (const DueParameterItem& item : DueParameterItems()) {
        const auto found = stored.find(item.name);
        if (found != stored.end())
            TakeDueParameter(parameters, item, found->second);
    }
    return true;
}

bool WriteDueParameters(Database& db, const DueParameters& parameters, QString* error)
{
    // A transaction is opened only when none is open. Inside the caller's transaction, a failure
    // returns without rollback and leaves that transaction to the caller.
    const bool own = !db.InTransaction();
    if (own && !db.Transaction(error))
        return false;
    for (const DueParameterItem& item : DueParameterItems()) {
        if (!WriteParameter(db, item.name, DueParameterText(parameters, item), error)) {
            if (own)
                db.Rollback();
            return false;
        }
    }
    // Commits only a transaction this function opened; inside the caller's it returns true once
    // every item is written.
    return !own || db.Commit(error);
}

QStringList DueParameterRows()
{
    // One literal insert per item with its default text, so a fresh table holds every item, e.g.
    // the 高热体温阈值 row with 39.0.
    QStringList rows;
    const DueParameters defaults;
    for (const DueParameterItem& item : DueParameterItems())
        rows << QStringLiteral(
                    "insert into tblSystemConfig (ItemName, ItemValue) values ('%1', '%2')")
                    .arg(item.name, DueParameterText(defaults, item));
    return rows;
}

} // namespace kelvaro
