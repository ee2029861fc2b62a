#include "forms/U_WardRound.h"

#include "db/AuditLog.h"
#include "forms/ImplausibleQuestion.h"
#include "forms/U_SaveConflict.h"
#include "forms/WardRoundGrid.h"
#include "model/EntryFields.h"
#include "ui/DialogRunner.h"
#include "ui/MessageBox.h"
#include "ui/SaveQuestion.h"

#include <QLabel>

namespace kelvaro
{

namespace
{

// Why a row was not stored, as the row's mark says it.
QString NotStoredText(const ChartStoreResult& result)
{
    if (result.refused || !result.reason.isEmpty())
        return QStringLiteral("保存失败：") + result.reason;
    return QStringLiteral("保存失败");
}

} // namespace

void TF_WardRound::BtnSaveClick()
{
    SaveRows();
}

void TF_WardRound::reject()
{
    if (SettleTyped())
        QDialog::reject();
}

bool TF_WardRound::HasUnsavedInput() const
{
    return model_.AnyTouched() || Grid->Editing();
}

bool TF_WardRound::SettleTyped()
{
    Grid->CommitEdit();
    return !model_.AnyTouched() || SaveBeforeLeaving(this, [this] { return SaveRows(); });
}

// Each changed row is one save of that patient's day; a row that fails or
// meets a day changed elsewhere keeps what was typed, marked, while the
// others are stored.
bool TF_WardRound::SaveRows()
{
    Grid->CommitEdit();
    if (!ConfirmDoubtful())
        return false;
    std::vector<int> saved;
    int failed = 0;
    for (int row = 0; row < model_.rowCount(); ++row) {
        if (!model_.Touched(row))
            continue;
        const RowSaved outcome = SaveRow(row);
        if (outcome == RowSaved::Stored)
            saved.push_back(row);
        failed += outcome == RowSaved::NotStored;
    }
    const auto count = qsizetype(saved.size());
    LbSaved->setText(failed ? QStringLiteral("已保存 %1 人，%2 人未保存").arg(count).arg(failed)
                            : QStringLiteral("已保存 %1 人").arg(count));
    ShowCounts();
    WarnOfScores(saved);
    return failed == 0;
}

// The patients just stored whose score calls for the doctor (通知医生 by
// MEWS, 中危 by NEWS2, or above), in one message; that it was shown is audited.
void TF_WardRound::WarnOfScores(const std::vector<int>& savedRows)
{
    QStringList lines;
    for (const int row : savedRows) {
        const EarlyWarningScore& score = model_.Score(row);
        if (!score.Complete() || score.level < WarningLevel::Doctor)
            continue;
        const WardPatient& p = model_.Patient(row).patient;
        const QString line = QStringLiteral("%1床 %2 %3").arg(p.BedNo, p.Name, score.Summary());
        lines << line;
        const WardRoundModel::Round& round = model_.round();
        AppendAuditOrLog(db_, {Operator, audit::WarningShown,
                               round.day.toString(Qt::ISODate) + u' ' +
                                   SlotItemName(StartHour, round.slot, score.Summary()),
                               p.ContentID, p.SerialNumber});
    }
    if (!lines.isEmpty())
        MessageBox::Warning(this, QStringLiteral("以下病人预警评分达到通知医生标准：\n") +
                                      lines.join(u'\n'));
}

// Asked once for all rows; No goes back to the first doubtful cell.
bool TF_WardRound::ConfirmDoubtful()
{
    const std::vector<WardRoundModel::DoubtfulCell> doubtful = model_.DoubtfulTyped();
    if (doubtful.empty())
        return true;
    QStringList lines;
    for (const auto& cell : doubtful)
        lines << cell.line;
    if (ConfirmImplausible(this, lines))
        return true;
    Grid->setCurrentIndex(doubtful.front().index);
    Grid->setFocus();
    return false;
}

TF_WardRound::RowSaved TF_WardRound::SaveRow(int row)
{
    RoundPatient& patient = model_.Patient(row);
    patient.chart.Operator = Operator;
    const TemperatureData typed = model_.DayToSave(row, ShownDaily());
    std::optional<DayConflict> conflict;
    // The history tells the round's saves from the entry dialog's.
    const auto save = [&](const DayMark& seen) {
        return SaveSeenDay(db_, patient.chart, typed, Operator, seen, conflict,
                           QDateTime::currentDateTime(), ChartChangeKind::WardRound);
    };
    ChartStoreResult result = save(model_.Seen(row));
    while (conflict) {
        TF_SaveConflict question(*conflict, typed, StartHour, this);
        const int choice = RunModal(question);
        if (choice == TF_SaveConflict::TakeStored) {
            patient.chart.EditDays()[conflict->stored.Date] = conflict->stored;
            if (!conflict->recorded)
                patient.chart.EditDays().erase(conflict->stored.Date);
            model_.Refill(row, QStringLiteral("已取用他人保存的数据"));
            return RowSaved::TakenFromOthers;
        }
        if (choice != TF_SaveConflict::KeepMine) {
            model_.Fail(row, QStringLiteral("未保存：此日数据已被他人修改"));
            return RowSaved::NotStored;
        }
        const DayMark stored = conflict->mark;
        result = save(stored);
    }
    if (!result.stored) {
        model_.Fail(row, NotStoredText(result));
        return RowSaved::NotStored;
    }
    model_.Refill(row, QStringLiteral("已保存"));
    return RowSaved::Stored;
}

// Rows the nurse has not typed into take what others stored; `patientId`
// empty: any of them may have changed.
void TF_WardRound::FollowOthers(const QString& patientId)
{
    std::map<QString, QByteArray> stored;
    if (!ReadSectionChartDocuments(db_, shownSection_, stored))
        return;
    for (int row = 0; row < model_.rowCount(); ++row) {
        RoundPatient& patient = model_.Patient(row);
        const auto found = stored.find(patient.patient.ContentID);
        if (model_.Touched(row) || found == stored.end() ||
            (!patientId.isEmpty() && patientId != patient.patient.ContentID) ||
            found->second == patient.chart.GetDocumentText())
            continue;
        TakeRoundChart(patient.chart, patient.patient, found->second);
        model_.Refill(row);
    }
    ShowCounts();
}

} // namespace kelvaro
