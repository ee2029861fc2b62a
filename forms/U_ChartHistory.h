#pragma once
#include "model/HistoryLine.h"

#include "ui/UnsavedInput.h"
#include <QDate>

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace kelvaro
{

class ChartContent;
class Database;
class HistoryTableModel;

// How a list leaves the dialog for the patient's file; the window prints it on
// its printer and writes the PDF, both with the one page drawing.
struct HistoryOutput {
    std::function<void(QWidget* parent, const HistoryReport& report)> print;
    std::function<void(QWidget* parent, const HistoryReport& report)> pdf;
};

// "修改记录": every change of the open chart's days, newest first, one line per
// changed item: when, who, what happened, the item, before and after. For
// one day (RdoDay, DTDate) or the days of a period (RdoPeriod, DTBegin to
// DTEnd); a change of either lists again at once.
class TF_ChartHistory : public QDialog, public UnsavedInput
{
public:
    // It shows what is stored; closing it loses nothing.
    bool HasUnsavedInput() const override { return false; }
    TF_ChartHistory(Database& db, const ChartContent& chart, int startHour, HistoryOutput output,
                    QWidget* parent = nullptr);
    ~TF_ChartHistory() override;

    // What is listed first: one day, or the days of a period.
    void ShowDay(const QDate& day);
    void ShowPeriod(const QDate& first, const QDate& last);

    void RefreshList();
    void BtnPrintClick();
    void BtnPdfClick();

private:
    void BuildControls();
    QWidget* BuildFilters();
    void SetFilters(const std::function<void()>& set);
    HistoryReport Report() const;

    Database& db_;
    QString patientId_;
    QString patient_; // as the list's print names him
    int startHour_;
    HistoryOutput output_;
    HistoryTableModel* model_ = nullptr;

    QRadioButton* RdoDay = nullptr;
    QDateEdit* DTDate = nullptr;
    QRadioButton* RdoPeriod = nullptr;
    QDateEdit* DTBegin = nullptr;
    QDateEdit* DTEnd = nullptr;
    QTableView* GridHistory = nullptr;
    QLabel* LbCount = nullptr;
    QPushButton* BtnPrint = nullptr;
    QPushButton* BtnPdf = nullptr;
    QPushButton* BtnClose = nullptr;
};

} // namespace kelvaro
